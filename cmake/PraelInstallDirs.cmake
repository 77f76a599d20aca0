# Where an installed game's parts go, in the standard install directories:
# the program in the binary folder (the package puts it in games), the engine
# library in a private folder of the library folder, the data in
# share/prael. The program finds both relative to its own folder, so the tree
# can be installed under any prefix (or staged with DESTDIR) and still run.
include(GNUInstallDirs)
set(PRAEL_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR}/prael)
set(PRAEL_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/prael)
set(PRAEL_FULL_DATADIR ${CMAKE_INSTALL_FULL_DATADIR}/prael)
file(RELATIVE_PATH PRAEL_LIB_FROM_PROGRAM ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR}/prael)
file(RELATIVE_PATH PRAEL_DATA_FROM_PROGRAM ${CMAKE_INSTALL_FULL_BINDIR} ${PRAEL_FULL_DATADIR})
# The kinds of file in the run folder that are the game's data (the rest are
# what runs from that folder leave: logs, settings, saves).
set(PRAEL_DATA_FILE_PATTERNS *.bmp *.def *.wmap *.quest *.wav *.mp3)
