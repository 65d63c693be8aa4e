; The Windows installer, cascata-setup.exe: the programs into Program Files, Start-menu entries,
; a shortcut that starts assina in MMSSTV's folder, and an uninstaller that takes away all it
; put there. pack.sh gives it the staged files (STAGE), their list (FILES, UNFILES), the
; version (VERSION) and the output (OUTFILE).
; Silent: cascata-setup.exe /S [/MMSSTV=folder] [/D=folder]; uninstall.exe /S.
; A 64-bit installer for 64-bit programs: it runs where they run, Wine without its 32-bit part too.
Target amd64-unicode
SetCompressor /SOLID lzma
!include "MUI2.nsh"
!include "FileFunc.nsh"

Name "Cascata"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Cascata"
InstallDirRegKey HKLM "Software\Cascata" "InstallDir"
RequestExecutionLevel admin
BrandingText "Cascata ${VERSION}"
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey "ProductName" "Cascata"
VIAddVersionKey "FileDescription" "Cascata installer"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "Equipe do Cascata"
VIAddVersionKey "LegalCopyright" "Equipe do Cascata"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Cascata"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
Var MmsstvFolder

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!define MUI_PAGE_HEADER_TEXT "MMSSTV's folder"
!define MUI_PAGE_HEADER_SUBTEXT "assina writes MMSSTV's call-sign sound and settings there."
!define MUI_DIRECTORYPAGE_TEXT_TOP "The shortcut $\"assina (MMSSTV)$\" starts assina in this folder, the one that holds MMSSTV.EXE and mmsstv.ini. Nothing is written there until you run assina."
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "MMSSTV's folder"
!define MUI_DIRECTORYPAGE_VARIABLE $MmsstvFolder
!define MUI_DIRECTORYPAGE_VERIFYONLEAVE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\README.txt"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; MMSSTV's folder: the one given with /MMSSTV=, else where MMSSTV's own installer puts it.
Function .onInit
  SetRegView 64
  StrCpy $MmsstvFolder "C:\Ham\MMSSTV"
  IfFileExists "$PROGRAMFILES32\MMSSTV\MMSSTV.EXE" 0 +2
    StrCpy $MmsstvFolder "$PROGRAMFILES32\MMSSTV"
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/MMSSTV=" $1
  IfErrors +2
    StrCpy $MmsstvFolder $1
FunctionEnd

!macro Shortcut NAME PROGRAM FOLDER
  SetOutPath "${FOLDER}"
  CreateShortCut "$SMPROGRAMS\Cascata\${NAME}.lnk" "$INSTDIR\${PROGRAM}.exe" "" "$INSTDIR\${PROGRAM}.exe" 0
!macroend

Section "Cascata"
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  !include "${FILES}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateDirectory "$SMPROGRAMS\Cascata"
  ; The programs work in the folder they start in: the shared Documents, which every user may
  ; write in.
  !insertmacro Shortcut "fotosom" fotosom "$DOCUMENTS"
  !insertmacro Shortcut "politon" politon "$DOCUMENTS"
  !insertmacro Shortcut "riscotom" riscotom "$DOCUMENTS"
  !insertmacro Shortcut "politon-live" politon-live "$DOCUMENTS"
  !insertmacro Shortcut "pinoscom" pinoscom "$DOCUMENTS"
  ; MMSSTV's folder is the station's own; made only where MMSSTV is not installed yet, and then
  ; taken away again by the uninstaller if it is still empty.
  StrCpy $0 0
  IfFileExists "$MmsstvFolder\*.*" +2 0
    StrCpy $0 1
  WriteRegDWORD HKLM "Software\Cascata" "MmsstvFolderMade" $0
  !insertmacro Shortcut "assina (MMSSTV)" assina "$MmsstvFolder"
  SetOutPath "$INSTDIR"
  CreateShortCut "$SMPROGRAMS\Cascata\Read me.lnk" "$INSTDIR\README.txt"
  CreateShortCut "$SMPROGRAMS\Cascata\Uninstall Cascata.lnk" "$INSTDIR\uninstall.exe"

  WriteRegStr HKLM "Software\Cascata" "InstallDir" "$INSTDIR"
  WriteRegStr HKLM "Software\Cascata" "MmsstvFolder" "$MmsstvFolder"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Cascata"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Equipe do Cascata"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\fotosom.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" "$\"$INSTDIR\uninstall.exe$\""
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" "$\"$INSTDIR\uninstall.exe$\" /S"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

; Only what the installer put there: a file the user left in the folder keeps it.
Section "Uninstall"
  SetShellVarContext all
  !include "${UNFILES}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Cascata\*.lnk"
  RMDir "$SMPROGRAMS\Cascata"
  ReadRegDWORD $0 HKLM "Software\Cascata" "MmsstvFolderMade"
  ReadRegStr $1 HKLM "Software\Cascata" "MmsstvFolder"
  StrCmp $0 1 0 +2
    RMDir "$1"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  DeleteRegKey HKLM "Software\Cascata"
SectionEnd
