# On a virtual X display of 1600 x 1200, played with real key presses: the
# window at --scale 2 shows the picture in uniform 2 x 2 blocks; F11 fills the
# screen and F11 again brings the window back; Escape opens the menu, which in
# a one-player game stops the world (two world dumps a second apart agree,
# though the walk key is held between them) until Escape closes it again; the
# menu's Quit ends the game cleanly.
source "$(dirname "$0")/lib.sh"

start_xvfb 1600x1200
play=$(make_play_dir)
cd "$play"

"$PRAEL_RUN_DIR/game" --server --name Scaled --scale 2 --frames 6000 --dump-world world.txt >out.txt 2>&1 &
game=$!
CLEANUP_PIDS+=("$game")

window=$(game_window) || fail "the game window did not appear"
xdotool windowraise "$window"

# window_geometry: sets X, Y, WIDTH and HEIGHT of the game window.
window_geometry() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
}
# window_shot FILE: the window's part of the screen.
window_shot() {
  window_geometry
  import -window root screen.png 2>/dev/null
  convert screen.png -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$1"
}

brightness=0
for tries in $(seq 1 100); do
  window_shot scaled.png &&
    brightness=$(convert scaled.png -format "%[fx:mean]" info:) &&
    awk -v b="$brightness" 'BEGIN { exit !(b > 0.2) }' && break
  sleep 0.2
done
awk -v b="$brightness" 'BEGIN { exit !(b > 0.2) }' || fail "the game never showed its room"
cp scaled.png "$PRAEL_ARTIFACT_DIR/window_scale2.png"
window_geometry
[[ "$WIDTH" == 1024 && "$HEIGHT" == 1024 ]] || fail "--scale 2 made a ${WIDTH}x${HEIGHT} window"
# One pixel of each 2 x 2 block, blown up again, is the whole picture only
# when every block is of one colour.
convert scaled.png -sample 50% -sample 200% blocks.png
differing=$(compare -metric AE scaled.png blocks.png null: 2>&1 || true)
[[ "$differing" == 0 ]] || fail "the 2x picture is not made of 2 x 2 blocks ($differing pixels differ)"
colours=$(convert scaled.png -format "%k" info:)
[[ "$colours" -gt 16 ]] || fail "the 2x picture has only $colours colours"

# press_f11_for WIDTH HEIGHT: presses F11 and waits up to five seconds for
# the window to take that size (status 1 if it does not).
press_f11_for() {
  xdotool windowfocus --sync "$window"
  press F11
  for tries in $(seq 1 50); do
    window_geometry
    [[ "$WIDTH" == "$1" && "$HEIGHT" == "$2" ]] && return 0
    sleep 0.1
  done
  return 1
}

press_f11_for 1600 1200 || fail "F11 left the window at ${WIDTH}x${HEIGHT}"
sleep 0.3
import -window root "$PRAEL_ARTIFACT_DIR/window_fullscreen.png"
press_f11_for 1024 1024 || fail "the second F11 left the window at ${WIDTH}x${HEIGHT}"
grep -q "RendererSDL: now filling the screen" log.txt || fail "the log does not tell of the fullscreen"

# dump FILE: the world as the game sees it now (SIGUSR1 asks for it).
dump() {
  rm -f world.txt
  kill -USR1 "$game"
  for tries in $(seq 1 50); do
    [[ -s world.txt ]] && break
    sleep 0.1
  done
  [[ -s world.txt ]] || fail "no world dump after SIGUSR1"
  sleep 0.1
  mv world.txt "$1"
}

xdotool windowraise "$window"
xdotool windowfocus --sync "$window"
read_opening_words
press Escape
sleep 0.3
window_shot menu.png
cp menu.png "$PRAEL_ARTIFACT_DIR/window_menu.png"
dump paused1.txt
xdotool keydown Right
sleep 1
xdotool keyup Right
dump paused2.txt
cmp -s paused1.txt paused2.txt || fail "the world changed while the menu was open: $(diff paused1.txt paused2.txt)"
grep -q "name=Aveth" paused1.txt || fail "no hero in the world dump"

# Closed, the menu lets the world and the hero go on.
press Escape
xdotool keydown Right
sleep 1
xdotool keyup Right
dump resumed.txt
cmp -s paused2.txt resumed.txt && fail "the hero did not walk after the menu closed"

# Quit from the menu: Escape, up (from Resume round to Quit), Return.
press Escape Up Return
wait_for_exit "$game" 30
[[ $WAITED_STATUS -eq 0 ]] || fail "the game exited with $WAITED_STATUS ($(cat out.txt))"
grep -q "the player quit from the menu" log.txt || fail "the log does not tell of the quit"
expect_no_leaks .
echo "window, fullscreen and pause on the desktop: ok"
