# The install rules (cmake --install) and the Debian package (cpack -G DEB,
# see scripts/package.sh). What goes where is set in PraelInstallDirs.cmake.

install(TARGETS prael RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS orvix LIBRARY DESTINATION ${PRAEL_INSTALL_LIBDIR} NAMELINK_SKIP)

# The data is whatever the content tools put into the run folder, by kind of
# file, so that a new bitmap or sound ships without an edit here; the logs,
# settings and saves of runs from that folder stay behind.
set(dataPatterns)
foreach(pattern ${PRAEL_DATA_FILE_PATTERNS})
  list(APPEND dataPatterns PATTERN ${pattern})
endforeach()
install(DIRECTORY ${PRAEL_RUN_DIR}/ DESTINATION ${PRAEL_INSTALL_DATADIR}
  FILES_MATCHING ${dataPatterns} PATTERN "icons" EXCLUDE)
install(DIRECTORY ${PRAEL_RUN_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

set(PRAEL_PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)
configure_file(${CMAKE_SOURCE_DIR}/packaging/org.example.Prael.metainfo.xml
  ${PRAEL_PACKAGING_DIR}/org.example.Prael.metainfo.xml @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/prael.6 ${PRAEL_PACKAGING_DIR}/prael.6 @ONLY)
# Debian keeps manual pages and changelogs compressed, without a time stamp
# in the gzip header, so that the package builds the same twice.
add_custom_command(OUTPUT ${PRAEL_PACKAGING_DIR}/prael.6.gz ${PRAEL_PACKAGING_DIR}/changelog.gz
  COMMAND gzip -9nf -k ${PRAEL_PACKAGING_DIR}/prael.6
  COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/packaging/changelog > ${PRAEL_PACKAGING_DIR}/changelog.gz
  DEPENDS ${PRAEL_PACKAGING_DIR}/prael.6 ${CMAKE_SOURCE_DIR}/packaging/changelog
  COMMENT "Compressing the manual page and the changelog")
add_custom_target(packaging_files ALL DEPENDS ${PRAEL_PACKAGING_DIR}/prael.6.gz ${PRAEL_PACKAGING_DIR}/changelog.gz)

install(FILES ${CMAKE_SOURCE_DIR}/packaging/prael.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PRAEL_PACKAGING_DIR}/org.example.Prael.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PRAEL_PACKAGING_DIR}/prael.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${PRAEL_PACKAGING_DIR}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/prael)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME prael)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Prael developers <prael@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "networked top-down action-adventure for one or two players")
set(CPACK_PACKAGE_DESCRIPTION "Two heroes walk a world of rooms: a village, forests, a lake shore, three caves
and a dungeon. They fight monsters with the sword, a boomerang, fire, bombs
and arrows. One player's game hosts the world and the other joins it over
the network; a game is also played alone.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The library dependencies are read off the program and the engine library.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_THREADS 1)
include(CPack)
