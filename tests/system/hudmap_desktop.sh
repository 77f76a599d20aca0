# The HUD's map on a virtual X display, with two programs on loopback and
# real key presses. A first, headless game of the host walks from the village
# (7, 7) up into (7, 6) and saves. The host continues that quest in a window
# and walks back down into the village: its map shows both rooms seen, the
# rest of the overworld faint, and its green mark in the village's cell (left
# half). A guest joins: its map shows (7, 6) seen as well (the host told it),
# and both marks in the village (its own blue on the right). The guest then
# walks west into (6, 7), which the host never entered: the host's map shows
# it seen, with the blue mark. A world without monsters keeps the walks
# undisturbed.
source "$(dirname "$0")/lib.sh"

start_xvfb 1280x1024
host_dir=$(make_play_dir)
guest_dir=$(make_play_dir)
cd "$host_dir"
use_world_without_monsters
cp --remove-destination overworld1.wmap "$guest_dir/"
[[ -f overworld1.quest ]] && cp --remove-destination overworld1.quest "$guest_dir/"

# The earlier game: up out of the village through the gap between the houses.
printf '300 press up\n2800 release up\n4500 quit\n' >walk_up.txt
"$PRAEL_RUN_DIR/game" --headless --server --port 3219 --name Mapper --slot 1 --new --input walk_up.txt \
  --dump-world earlier.txt >earlier_out.txt 2>&1 || fail "the earlier game failed: $(cat earlier_out.txt)"
grep -q "^seen 7 6$" saves/slot1.sav || fail "the earlier game did not reach (7, 6): $(cat saves/slot1.sav)"

"$PRAEL_RUN_DIR/game" --server --port 3219 --name Mapper --slot 1 --scale 1 --frames 6000 >out.txt 2>&1 &
CLEANUP_PIDS+=("$!")
host=$(game_window) || fail "the host's window did not appear"
xdotool windowmove "$host" 0 0
wait_for_room "$host" host_room.png

# The map's cells on the window, as the panel lays out the overworld's nine
# by eight rooms: cells of 16 x 11 from (19, 24); a room's box one pixel in.
room_box() { # ROOM_X ROOM_Y: sets BOX_X and BOX_Y, the room box's corner
  BOX_X=$((17 + 2 + ($1 - 3) * 16 + 1))
  BOX_Y=$((23 + 1 + ($2 - 2) * 11 + 1))
}
# pixel FILE X Y: the colour at (X, Y) of a window shot, as RRGGBB.
pixel() {
  convert "$1" -format "%[hex:p{$2,$3}]" info: | cut -c1-6
}
window_shot() { # WINDOW FILE
  eval "$(xdotool getwindowgeometry --shell "$1")"
  import -window root screen.png 2>/dev/null || return 1
  convert screen.png -crop "512x512+${X}+${Y}" +repage "$2"
  cp "$2" "$PRAEL_ARTIFACT_DIR/hudmap_$2"
}
readonly kGround=DCC484 kFaint=403C4C kGreen=50AC40 kBlue=5C8CEC
# expect_room FILE ROOM_X ROOM_Y GROUND LEFT RIGHT: the room's box shows
# GROUND at its top-left, LEFT in the middle of its left half and RIGHT in
# the middle of its right half.
expect_room() {
  local file=$1 ground left right
  room_box "$2" "$3"
  ground=$(pixel "$file" "$BOX_X" "$BOX_Y")
  left=$(pixel "$file" $((BOX_X + 3)) $((BOX_Y + 4)))
  right=$(pixel "$file" $((BOX_X + 10)) $((BOX_Y + 4)))
  [[ "$ground $left $right" == "$4 $5 $6" ]] ||
    fail "$file: room ($2, $3) shows $ground $left $right, not $4 $5 $6"
}
hold() { # KEY SECONDS
  xdotool keydown "$1"
  sleep "$2"
  xdotool keyup "$1"
  sleep 1.5
}

# A continued quest opens with no words: the host walks back down.
xdotool windowfocus --sync "$host"
sleep 0.5
hold Down 1.2
window_shot "$host" host_back.png || fail "no screenshot of the host"
expect_room host_back.png 7 7 $kGround $kGreen $kGround
expect_room host_back.png 7 6 $kGround $kGround $kGround
expect_room host_back.png 6 7 $kFaint $kFaint $kFaint

cd "$guest_dir"
"$PRAEL_RUN_DIR/game" --connect 127.0.0.1 --port 3219 --name Friend --scale 1 --frames 6000 >out.txt 2>&1 &
CLEANUP_PIDS+=("$!")
guest=$(game_window "$host") || fail "the guest's window did not appear"
xdotool windowmove "$guest" 600 0
wait_for_room "$guest" guest_room.png
# The guest's new game may open with the opening words; one press more than
# the pages is at most a swing of the sword.
xdotool windowfocus --sync "$guest"
sleep 0.5
read_opening_words
press space
sleep 0.5
window_shot "$guest" guest_joined.png || fail "no screenshot of the guest"
expect_room guest_joined.png 7 7 $kGround $kGreen $kBlue
expect_room guest_joined.png 7 6 $kGround $kGround $kGround
expect_room guest_joined.png 6 7 $kFaint $kFaint $kFaint

# West along the village's path into (6, 7).
hold Up 0.8
hold Left 3
for side in host guest; do
  window_shot "${!side}" "${side}_west.png" || fail "no screenshot of the $side"
  expect_room "${side}_west.png" 6 7 $kGround $kGround $kBlue
  expect_room "${side}_west.png" 7 7 $kGround $kGreen $kGround
done
echo "hud map on the desktop: ok"
