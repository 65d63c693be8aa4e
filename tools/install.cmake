# `make install` (and the Debian package): the programs built so far, the README and the manuals
# with what they show and name, and a menu entry with its icon for each program that opens a window. Only
# files of the source tree are named, so nothing a run left in it is installed.
foreach(program IN LISTS CASCATA_PROGRAMS)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs FILES_MATCHING PATTERN "*.md" PATTERN "*.png")
install(FILES examples/px0aaa.bmp examples/fotosom-demo.script examples/riscotom-demo.script
              examples/make_sample_picture.py
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
# The manual pages, made from each installed program's --help once its manual is in place, so
# that they name it where it was installed; a DESTDIR staging folder is left out of them.
if(TARGET cascata_help_to_man)
  foreach(program IN LISTS CASCATA_PROGRAMS)
    if(TARGET ${program} AND NOT program STREQUAL "cascata-keyer")
      install(CODE "
        set(staging \"\")
        if(NOT \"\$ENV{DESTDIR}\" STREQUAL \"\")
          file(REAL_PATH \"\$ENV{DESTDIR}\" staging)
        endif()
        set(root \"\${staging}\${CMAKE_INSTALL_PREFIX}\")
        file(MAKE_DIRECTORY \"\${root}/${CMAKE_INSTALL_MANDIR}/man1\")
        execute_process(COMMAND \"\${root}/${CMAKE_INSTALL_BINDIR}/${program}\" --help
                        COMMAND \"$<TARGET_FILE:cascata_help_to_man>\" \"${PROJECT_VERSION}\" \"\${staging}\"
                        OUTPUT_FILE \"\${root}/${CMAKE_INSTALL_MANDIR}/man1/${program}.1\"
                        RESULTS_VARIABLE made)
        if(NOT made STREQUAL \"0;0\")
          message(FATAL_ERROR \"the manual page of ${program} could not be made: \${made}\")
        endif()
        message(STATUS \"Installing: \${root}/${CMAKE_INSTALL_MANDIR}/man1/${program}.1\")")
    endif()
  endforeach()
endif()

if(NOT WIN32)
  set(CASCATA_WINDOW_PROGRAMS fotosom politon riscotom assina politon-live)
  foreach(program IN LISTS CASCATA_WINDOW_PROGRAMS)
    install(FILES tools/desktop/cascata-${program}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    foreach(size 16 24 32 48 64 128 256)
      install(FILES tools/icons/hicolor/${size}x${size}/apps/cascata-${program}.png
              DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
  endforeach()
endif()
