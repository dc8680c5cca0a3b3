# `make install` and the Debian package: the program, its desktop entry and icons.
include(GNUInstallDirs)

install(TARGETS tomewright RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES packaging/tomewright.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 32x32 128x128)
  install(FILES icons/${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps
          RENAME tomewright.png)
endforeach()
install(FILES icons/128x128@2x.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps
        RENAME tomewright.png)
install(FILES icons/tomewright.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tomewright)
set(CPACK_PACKAGE_VENDOR Tomewright)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Tomewright: a writing editor made for books")
set(CPACK_PACKAGE_INSTALL_DIRECTORY tomewright)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tomewright developers <hello@tomewright.app>")
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tomewright.app")
# The shared libraries the binary links decide the dependencies (libgtk-3-0,
# libwebkit2gtk-4.1-0, libsoup-3.0-0, libbrotli1, ...).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Opening links in the desktop's browser goes through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
