# On a virtual X display, over two games in one folder: the first starts from
# the set-up dialog, where the player types a name and an address; in the
# game's menu the player gives the sword the key X (Controls page) and turns
# the music down (Sound page), then quits. The second game's dialog starts
# with the name and the address, X swings the sword there (the world dump
# shows the sword beam the hero throws with full hearts), and settings.ini
# holds what was chosen. A damaged line put into the file is named in the
# second game's log and spoils nothing else.
source "$(dirname "$0")/lib.sh"

start_xvfb
play=$(make_play_dir)
cd "$play"

# open_dialog: waits for the set-up dialog and prints its id.
open_dialog() {
  timeout 20 xdotool search --sync --onlyvisible --name "^Prael Network Setup$" | head -n 1
}
# entities: the number of entities in the world now (SIGUSR1 asks for a dump).
entities() {
  rm -f world.txt
  kill -USR1 "$game"
  local tries
  for tries in $(seq 1 50); do
    [[ -s world.txt ]] && break
    sleep 0.05
  done
  sleep 0.05
  wc -l <world.txt
}

"$PRAEL_RUN_DIR/game" --frames 3000 --dump-world world.txt >out1.txt 2>&1 &
game=$!
CLEANUP_PIDS+=("$game")
dialog=$(open_dialog) || fail "the set-up dialog did not appear"
xdotool mousemove --window "$dialog" 60 38 click 1 # the name box
sleep 0.2
xdotool type --delay 40 "Remembered"
xdotool mousemove --window "$dialog" 150 125 click 1 # the address box
sleep 0.2
xdotool key --delay 40 End BackSpace
xdotool type --delay 40 "9"
sleep 0.2
xdotool mousemove --window "$dialog" 20 68 click 1 # "Server"
sleep 0.3
xdotool mousemove --window "$dialog" 489 263 click 1 # "Launch"
window=$(game_window) || fail "the game window did not appear"
wait_for_room "$window" room.png
# Menu, Controls, down to Sword, choose, X; back, Sound, music down twice;
# back, up round to Quit.
press Escape Down Return Down Down Down Down Return x
press Escape Down Down Return Left Left
import -window root "$PRAEL_ARTIFACT_DIR/settings_sound_page.png"
press Escape Up Return
wait_for_exit "$game" 30
[[ $WAITED_STATUS -eq 0 ]] || fail "the first game exited with $WAITED_STATUS ($(cat out1.txt))"
for line in name=Remembered address=127.0.0.9 host=1 key.sword=120 music=8; do
  grep -qx "$line" settings.ini || fail "settings.ini lacks $line: $(cat settings.ini)"
done
echo "music=loud" >>settings.ini
mv log.txt log1.txt

"$PRAEL_RUN_DIR/game" --frames 3000 --dump-world world.txt >out2.txt 2>&1 &
game=$!
CLEANUP_PIDS+=("$game")
dialog=$(open_dialog) || fail "the second set-up dialog did not appear"
sleep 0.3
import -window root "$PRAEL_ARTIFACT_DIR/settings_dialog_remembered.png"
xdotool mousemove --window "$dialog" 489 263 click 1 # "Launch", nothing typed
window=$(game_window) || fail "the second game window did not appear"
grep -qx 'CTestApp::Initialize: server, player "Remembered"' log.txt ||
  fail "the dialog did not start with the remembered name and role: $(grep CTestApp log.txt)"
grep -q 'settings.ini line .* "music=loud": damaged value; the setting keeps its value' log.txt ||
  fail "the damaged line is not named in the log"
wait_for_room "$window" room.png
before=$(entities)
press space
after_space=$(entities)
[[ "$after_space" == "$before" ]] || fail "Space still swings the sword ($before, then $after_space entities)"
press x
after_x=$(entities)
[[ "$after_x" -gt "$before" ]] || fail "X does not swing the sword ($before, then $after_x entities)"
press Escape Up Return
wait_for_exit "$game" 30
[[ $WAITED_STATUS -eq 0 ]] || fail "the second game exited with $WAITED_STATUS ($(cat out2.txt))"
grep -qx "music=8" settings.ini || fail "the damaged line spoiled the music volume: $(cat settings.ini)"
grep -qx "key.sword=120" settings.ini || fail "the sword lost its key: $(cat settings.ini)"
echo "settings remembered on the desktop: ok"
