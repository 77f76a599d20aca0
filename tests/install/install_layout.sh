# cmake --install into a staging prefix: the program, the engine library, the
# data, the desktop entry, the icons, the AppStream metadata and the manual
# page land where the layout says, and the desktop files validate.
source "$PRAEL_SOURCE_DIR/tests/system/lib.sh"
source "$PRAEL_SOURCE_DIR/tests/install/layout_lib.sh"

work=$(mktemp -d "$PLAY_ROOT/install-XXXXXX")
cd "$work"
cmake --install "$PRAEL_BINARY_DIR" --prefix "$work/stage" >install.txt 2>&1 ||
  fail "cmake --install failed: $(cat install.txt)"
check_installed_tree "$work/stage"
# The staged program finds its library through its run path, not the build's.
ldd "$work/stage/$INSTALL_BINDIR/prael" | grep -qF "liborvix.so => $work/stage/" ||
  fail "the staged program does not load its own engine library: $(ldd "$work/stage/$INSTALL_BINDIR/prael")"
echo "install layout: ok"
