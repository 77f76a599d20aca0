# What an installed game holds, for the install and package tests (sourced
# after tests/system/lib.sh).
source "$PRAEL_BINARY_DIR/tests/install/layout.env"

# The data files of the run folder, which the install must carry, one a line.
run_folder_data() {
  local names=() pattern
  set -f # the patterns are for find, not for the shell
  for pattern in $DATA_FILE_PATTERNS; do
    names+=(${names[0]+-o} -name "$pattern")
  done
  set +f
  (cd "$PRAEL_RUN_DIR" && find . -path ./icons -prune -o -type f \( "${names[@]}" \) -print | sed 's|^\./||' | sort)
}

# Every file an install holds, relative to its prefix, sorted.
expected_files() {
  {
    echo "$INSTALL_BINDIR/prael"
    echo "$INSTALL_LIBDIR/prael/liborvix.so"
    run_folder_data | sed "s|^|$INSTALL_DATADIR/prael/|"
    echo "$INSTALL_DATADIR/applications/prael.desktop"
    echo "$INSTALL_DATADIR/metainfo/org.example.Prael.metainfo.xml"
    local size
    for size in 16 32 48 64 128 256; do
      echo "$INSTALL_DATADIR/icons/hicolor/${size}x${size}/apps/prael.png"
    done
    echo "$INSTALL_MANDIR/man6/prael.6.gz"
    echo "$INSTALL_DATADIR/doc/prael/copyright"
    echo "$INSTALL_DATADIR/doc/prael/changelog.gz"
  } | sort
}

# Fails unless the folder $1 (a prefix) holds exactly the expected files, the
# game's data among them, and its desktop files validate.
check_installed_tree() {
  local prefix=$1
  diff <(expected_files) <(cd "$prefix" && find . -type f | sed 's|^\./||' | sort) >layout.diff ||
    fail "the installed files are not the layout (< expected, > installed): $(cat layout.diff)"
  local data=$prefix/$INSTALL_DATADIR/prael
  local file
  for file in sprite.def overworld1.wmap tevhud32.bmp tevfooter32.bmp tevtext32.bmp gfx/maptiles.bmp \
    sounds/Overworld.mp3 sounds/dungeon1.mp3; do
    [[ -s "$data/$file" ]] || fail "the installed data lacks $file"
  done
  local sounds
  sounds=$(find "$data/sounds" -name '*.wav' | wc -l)
  [[ $sounds -eq 26 ]] || fail "$sounds sound effects installed, not 26"
  readelf -d "$prefix/$INSTALL_BINDIR/prael" | grep -qF "Library runpath: [\$ORIGIN/$LIB_FROM_PROGRAM]" ||
    fail "the program's run path is not \$ORIGIN/$LIB_FROM_PROGRAM: $(readelf -d "$prefix/$INSTALL_BINDIR/prael" | grep -i path)"
  for size in 16 32 48 64 128 256; do
    file -b "$prefix/$INSTALL_DATADIR/icons/hicolor/${size}x${size}/apps/prael.png" |
      grep -qF "PNG image data, $size x $size" || fail "the ${size}x${size} icon is not a $size x $size PNG"
  done
  desktop-file-validate "$prefix/$INSTALL_DATADIR/applications/prael.desktop" >validate.txt 2>&1 ||
    fail "desktop-file-validate: $(cat validate.txt)"
  appstreamcli validate --no-net "$prefix/$INSTALL_DATADIR/metainfo/org.example.Prael.metainfo.xml" \
    >appstream.txt 2>&1 || fail "appstreamcli validate: $(cat appstream.txt)"
  grep -qF "<release version=\"$PRAEL_VERSION\"" "$prefix/$INSTALL_DATADIR/metainfo/org.example.Prael.metainfo.xml" ||
    fail "the metainfo names no release $PRAEL_VERSION"
  zcat "$prefix/$INSTALL_MANDIR/man6/prael.6.gz" >prael.6
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l prael.6 >man.txt 2>man-warnings.txt ||
    fail "man cannot show prael(6): $(cat man-warnings.txt)"
  [[ ! -s man-warnings.txt ]] || fail "prael(6) has troff warnings: $(cat man-warnings.txt)"
  grep -q "^PRAEL(6)" man.txt || fail "the manual page is not prael(6): $(head -3 man.txt)"
}
