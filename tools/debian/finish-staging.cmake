# Run by CPack on the staged files before it packs them: what a Debian package has beyond
# `make install` (the copyright and changelog files), and manual pages compressed as Debian's
# are.
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT IS_DIRECTORY "${root}/share/doc/cascata")
  message(FATAL_ERROR "no documentation folder staged in ${root}")
endif()
file(COPY "${CPACK_CASCATA_DEBIAN_DIR}/copyright" DESTINATION "${root}/share/doc/cascata")
# gzip -n: no name or time stamp in the header, so the same sources give the same package.
execute_process(COMMAND gzip -9nc "${CPACK_CASCATA_DEBIAN_DIR}/changelog"
                OUTPUT_FILE "${root}/share/doc/cascata/changelog.gz" RESULT_VARIABLE failed)
file(GLOB pages "${root}/share/man/man*/*.[1-9]")
foreach(page IN LISTS pages)
  execute_process(COMMAND gzip -9nf "${page}" RESULT_VARIABLE page_failed)
  list(APPEND failed ${page_failed})
endforeach()
list(REMOVE_ITEM failed 0)
if(failed)
  message(FATAL_ERROR "the package's documentation could not be compressed")
endif()
