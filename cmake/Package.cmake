# `cpack -G DEB`: a Debian package of what cmake/Install.cmake installs,
# under /usr, named subtrak_VERSION_ARCH.deb.
set(CPACK_PACKAGE_NAME subtrak)
set(CPACK_PACKAGE_VENDOR "The subtrak developers")
set(CPACK_PACKAGE_CONTACT "The subtrak developers <subtrak@example.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "subtitle importer and converter to MicroDVD")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The subtrak developers <subtrak@example.org>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://subtrak.example.org")
# The extended description; CPack puts the summary above it as the synopsis.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "subtrak reads a subtitle file in one of many text formats (SubRip,
SubViewer, Sub Station Alpha, SAMI, RealText, QTtext, AQTitle, TMPlayer,
JACOsub), recognises the format from the file's first lines, imports it
into a table of frame-numbered subtitles at the frame rate you pick, shows
the table in a grid and saves it as a MicroDVD file. Texts are never
converted: the bytes of the input go to the output unchanged.

subtrak-convert runs the same conversion from the command line.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Without an icon theme GTK draws the file dialog's icons blank.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS adwaita-icon-theme)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# Compressed manual pages and changelog, binaries without the compiler's
# notes: what Debian wants of a package; `cmake --install` keeps them plain.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianTree.cmake)

include(CPack)
