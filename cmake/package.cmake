# cpack -G DEB: a Debian package of whatever cmake --install installs, under /usr, with its
# dependencies worked out from the binaries by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kalvora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "music visualiser that paints patterns in time with the beats")
# CPack puts the summary first and indents the lines below it as Debian wants.
set(CPACK_PACKAGE_DESCRIPTION "Kalvora plays a song and, beat by beat, paints radially symmetric patterns
in time with it into a 640 x 640 window, or full screen. kalvora-recorder lets
you tap the beats of a song on the keyboard and writes the beat script that
drives the animation.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # kalvora_VERSION_ARCH.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Kalvora developers <kalvora@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
