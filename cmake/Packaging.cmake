# What a shop's technician installs: the program, its two tools, a launcher
# that gives each person a folder for zef.ini and zef.log, a desktop entry
# with the program's icon, the example settings and README.
#
# Debian: /opt/zef-objednavanie (programs and documents) and the launcher
# /usr/bin/zef-objednavanie. The plain archive holds the same tree, for
# copying beside a Windows build.

if(WIN32)
  # Windows: one program folder, zef.ini beside zef.exe (docs/windows.md;
  # windeployqt adds Qt's libraries and plug-ins to it).
  install(TARGETS zef zef-centraldb zef-workbook RUNTIME DESTINATION .)
  install(FILES ${PROJECT_SOURCE_DIR}/zef.ini.example ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)
  set(CPACK_PACKAGE_NAME zef-objednavanie)
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  set(CPACK_GENERATOR ZIP)
  include(CPack)
  return()
endif()

set(ZEF_INSTALL_DIR opt/zef-objednavanie)

install(TARGETS zef zef-centraldb zef-workbook RUNTIME DESTINATION ${ZEF_INSTALL_DIR}/bin)
install(FILES ${PROJECT_SOURCE_DIR}/zef.ini.example ${PROJECT_SOURCE_DIR}/README.md
        DESTINATION ${ZEF_INSTALL_DIR}/share)
install(PROGRAMS ${PROJECT_SOURCE_DIR}/packaging/linux/zef-objednavanie DESTINATION usr/bin)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/linux/zef-objednavanie.desktop DESTINATION usr/share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/src/platform/widgets/pictures/app/zef_znak.svg
        DESTINATION usr/share/icons/hicolor/scalable/apps RENAME zef-objednavanie.svg)

set(CPACK_PACKAGE_NAME zef-objednavanie)
set(CPACK_PACKAGE_VENDOR "AVU")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ZEF Objednávanie: objednávanie tovaru od veľkoobchodu KELTO")
set(CPACK_PACKAGE_CONTACT "podpora@zef-objednavanie.sk")
set(CPACK_PACKAGING_INSTALL_PREFIX /)
set(CPACK_SET_DESTDIR OFF)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# Named by hand: the run-time libraries the build links, and the database
# drivers Qt loads at run time (which no library scan could find).
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6core6, libqt6gui6, libqt6widgets6, libqt6network6, libqt6sql6, libqt6sql6-sqlite, libqt6sql6-mysql, libqt6sql6-odbc, libqt6svg6, qt6-qpa-plugins, qt6-translations-l10n, libquazip1-qt6-1, libsqlite3-0")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "tdsodbc, unixodbc")
include(CPack)
