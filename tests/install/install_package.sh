# The Debian package: built by CPack from this build, its contents are the
# install layout under /usr, its dependencies were worked out from the
# binaries, lintian finds no error in it, and its game, unpacked into a
# scratch root, runs as an unprivileged user with an empty home from a
# read-only folder, writing its log under that home's state folder and
# nothing anywhere else.
source "$PRAEL_SOURCE_DIR/tests/system/lib.sh"
source "$PRAEL_SOURCE_DIR/tests/install/layout_lib.sh"

work=$(mktemp -d "$PLAY_ROOT/package-XXXXXX")
# The unprivileged user must reach the unpacked game below it.
chmod 755 "$PLAY_ROOT" "$work"
cd "$work"
(cd "$PRAEL_BINARY_DIR" && cpack -G DEB -B "$work/cpack") >cpack.txt 2>&1 || fail "cpack failed: $(cat cpack.txt)"
deb="$work/cpack/prael_${PRAEL_VERSION}_amd64.deb"
[[ -f "$deb" ]] || fail "no $(basename "$deb"): $(ls "$work/cpack")"

# Contents: the layout under /usr, nothing more.
diff <(expected_files | sed 's|^|usr/|') \
  <(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | sort) >contents.diff ||
  fail "the package's files are not the layout (< expected, > packaged): $(cat contents.diff)"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libsdl1.2debian libmpg123-0 libfltk1.3 libstdc++6; do
  [[ "$depends" == *"$library "* || "$depends" == *"$library," || "$depends" == *"$library" ]] ||
    fail "the package does not depend on $library: $depends"
done
lintian --fail-on error "$deb" >lintian.txt 2>&1 || fail "lintian reports errors: $(cat lintian.txt)"

# The game as installed, in a scratch root.
root="$work/root"
dpkg-deb -x "$deb" "$root"
check_installed_tree "$root/usr"
home="$work/home"
ro="$work/readonly"
mkdir "$home" "$ro"
chmod 555 "$ro"
# As root, run as nobody, who can write only to its home and the folders
# everybody may write to; otherwise this user is already unprivileged.
run_as=()
if [[ $(id -u) -eq 0 ]]; then
  chown nobody "$home"
  run_as=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
fi
marker="$work/marker"
touch "$marker"
sleep 1 # file times have a second's grain on some file systems
status=0
(cd "$ro" && env -i PATH=/usr/bin:/bin HOME="$home" "${run_as[@]}" "$root/usr/games/prael" --headless --server \
  --name A --frames 60) >"$work/out.txt" 2>&1 || status=$?
[[ $status -eq 0 ]] || fail "the packaged game exited with $status: $(cat "$work/out.txt")"

state="$home/.local/state/prael"
[[ -f "$state/log.txt" ]] || fail "no log in $state: $(find "$home")"
grep -qxF "COrvixApp::Launch: the log is written to $state/log.txt" "$state/log.txt" ||
  fail "the log does not say where it is written: $(head -5 "$state/log.txt")"
[[ "$(tail -n 1 "$state/log.txt")" == "-- logfile closed --" ]] || fail "the log was not closed"
expect_no_leaks "$state"
# Besides its state, the game keeps only the player's settings, in the
# config folder.
extra=$(cd "$home" && find . -mindepth 1 ! -path ./.local ! -path ./.local/state ! -path ./.local/state/prael \
  ! -path './.local/state/prael/*' ! -path ./.config ! -path ./.config/prael ! -path ./.config/prael/settings.ini)
[[ -z "$extra" ]] || fail "the game wrote outside its state and config folders in the home: $extra"
[[ -z "$(ls -A "$ro")" ]] || fail "the game wrote into its current folder: $(ls -A "$ro")"
changed=$(find "$root" -newer "$marker")
[[ -z "$changed" ]] || fail "the game changed its installed files: $changed"
if [[ ${#run_as[@]} -gt 0 ]]; then
  others=$(find /tmp /var/tmp /dev/shm /run/lock -xdev -path "$home" -prune -o -user nobody -newer "$marker" -print \
    2>/dev/null || true)
  [[ -z "$others" ]] || fail "the game wrote files elsewhere: $others"
fi
echo "package: $(basename "$deb") ok"
