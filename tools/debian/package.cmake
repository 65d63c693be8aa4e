# `make deb`: the Debian package of what `make install` installs, built by CPack's DEB generator
# in a build folder of its own that links Debian's shared libraries (see the Makefile). The
# target `packaged` builds just what the package holds.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cascata)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGE_CONTACT "Cascata maintainers <maintainers@users.noreply.c-seed-332f7d61.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "pictures and text on other stations' waterfalls")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Six programs for radio amateurs, once DOS programs and unchanged in what
the operator sees, types, hears and gets on disk: fotosom turns a picture
into a sound that draws it on a receiver's waterfall, politon writes text as
tones, riscotom is a drawing editor for the waterfall, assina makes MMSSTV's
call-sign ID, politon-live is a live station that keys the transmitter on a
serial port or through rigctld, and pinoscom tests a serial port's control
lines. Beside them, cascata is the station's tool on the command line: it
sends sound files with the transmitter keyed, makes the station's ID, and
previews and reports a sound as a receiving station will see it.")
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL2 is opened only when a window or the sound device is chosen, so dpkg-shlibdeps cannot see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libhamlib-utils, sox")
set(CPACK_STRIP_FILES ON)
# Installed into a staging DESTDIR with the prefix /usr, so that what an install step writes
# (the manual pages name the README's place) names the installed places.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_CASCATA_DEBIAN_DIR ${PROJECT_SOURCE_DIR}/tools/debian)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/tools/debian/finish-staging.cmake)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR})
include(CPack)

add_custom_target(packaged)
foreach(target IN LISTS CASCATA_PROGRAMS ITEMS cascata_help_to_man)
  if(TARGET ${target})
    add_dependencies(packaged ${target})
  endif()
endforeach()
