# The Debian package: `cmake --build build --target package` writes build/stickbox_<version>_amd64.deb
# with the game in /usr/bin, its assets in /usr/share/stickbox, the menu entry, the icons in the
# hicolor theme and the AppStream metainfo. Its dependencies are the Debian runtime libraries the
# program links, as dpkg-shlibdeps reads them off the binary (dpkg-dev).
set(_pkg ${CMAKE_SOURCE_DIR}/packaging)
set(STICKBOX_APP_ID org.stickbox.Stickbox)
install(FILES ${_pkg}/${STICKBOX_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 48 64 128 256 512)
  install(FILES ${_pkg}/icons/${size}x${size}/stickbox.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${_pkg}/icons/scalable/stickbox.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The release date is the day of the last change to the version line, so a rebuild writes the same file.
if(NOT STICKBOX_RELEASE_DATE)
  execute_process(COMMAND git -C ${CMAKE_SOURCE_DIR} log -1 --format=%cs -- CMakeLists.txt
    OUTPUT_VARIABLE STICKBOX_RELEASE_DATE OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT STICKBOX_RELEASE_DATE)
    string(TIMESTAMP STICKBOX_RELEASE_DATE "%Y-%m-%d" UTC)
  endif()
endif()
configure_file(${_pkg}/${STICKBOX_APP_ID}.metainfo.xml.in ${CMAKE_BINARY_DIR}/${STICKBOX_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${STICKBOX_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME stickbox)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "2D physics sandbox with a ragdoll stick figure")
string(CONCAT CPACK_PACKAGE_DESCRIPTION "Drag, throw and punch a ragdoll stick figure, and try a toolbox of items on it:\n"
  "firearms, hand tools, explosives, heavy things and machines. Knock-outs pay cash for more items,\n"
  "armor skins and backgrounds; progress is saved in the player's home folder.")
set(CPACK_PACKAGE_CONTACT "Stickbox developers <dev@stickbox.example>")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://stickbox.example/")
# Only what the package installs goes in it: no test folders, no empty parent folders of /usr.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
