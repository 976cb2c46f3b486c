# Installation layout and the Debian package. Included from the top-level CMakeLists.txt after
# every target has been defined.
include(GNUInstallDirs)

set(TINTWAVE_APP_ID io.github.tintwave.Tintwave)
set(TINTWAVE_DATA_DIR ${PROJECT_SOURCE_DIR}/data)

# The program links only system libraries: the installed copy needs no RUNPATH of its own.
set_target_properties(tintwave PROPERTIES INSTALL_RPATH "")
install(TARGETS tintwave RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${TINTWAVE_DATA_DIR}/${TINTWAVE_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TINTWAVE_DATA_DIR}/${TINTWAVE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${TINTWAVE_DATA_DIR}/icons/32x32/${TINTWAVE_APP_ID}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
install(FILES ${TINTWAVE_DATA_DIR}/icons/scalable/${TINTWAVE_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE
        DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
# The Visual Basic module that the copied line calls, for the user to add to a project.
install(FILES ${TINTWAVE_DATA_DIR}/Shadekit.bas
        DESTINATION ${CMAKE_INSTALL_DATADIR}/tintwave)

# cpack -G DEB: a package whose Depends line dpkg-shlibdeps computes from the executable.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tintwave)
set(CPACK_PACKAGE_VENDOR "The Tintwave developers")
set(CPACK_PACKAGE_CONTACT "The Tintwave developers <tintwave@localhost>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Two-colour window blend designer for Visual Basic programmers")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_NAME tintwave)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The narrow face the controls are laid out for; without it the toolkit's default face is used.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-liberation2)
# CPack puts the summary first and indents the long description as a Debian control file wants.
set(CPACK_PACKAGE_DESCRIPTION "Tintwave lets Visual Basic programmers design a banded two-colour blend for a
window background: two colours, a vertical or horizontal orientation and a
linear or mirrored effect, with a live preview, colour wells and favourite
blends. One command copies to the clipboard a single line of Visual Basic
that paints the same blend on a form of their own project.")

include(CPack)
