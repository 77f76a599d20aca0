# The HUD's map on a virtual X display, with two programs on loopback and
# real key presses: at the start both maps show the village (7, 7) seen, the
# rest of the overworld faint, and both heroes' marks in its cell (the host's
# green on the left, the guest's blue on the right). The host walks up into
# (7, 6): on both maps that room is now seen and holds the green mark, and the
# village keeps only the blue one. A world without monsters keeps the walk
# undisturbed.
source "$(dirname "$0")/lib.sh"

start_xvfb 1280x1024
host_dir=$(make_play_dir)
guest_dir=$(make_play_dir)
cd "$host_dir"
use_world_without_monsters
cp --remove-destination overworld1.wmap "$guest_dir/"
[[ -f overworld1.quest ]] && cp --remove-destination overworld1.quest "$guest_dir/"

"$PRAEL_RUN_DIR/game" --server --port 3219 --name Mapper --scale 1 --frames 6000 >out.txt 2>&1 &
CLEANUP_PIDS+=("$!")
host=$(game_window) || fail "the host's window did not appear"
cd "$guest_dir"
"$PRAEL_RUN_DIR/game" --connect 127.0.0.1 --port 3219 --name Friend --scale 1 --frames 6000 >out.txt 2>&1 &
CLEANUP_PIDS+=("$!")
guest=$(game_window "$host") || fail "the guest's window did not appear"
xdotool windowmove "$host" 0 0
xdotool windowmove "$guest" 600 0
cd "$host_dir"
wait_for_room "$host" host_room.png
wait_for_room "$guest" guest_room.png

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

# Each window reads its opening words once it has the keyboard; one press
# more than the pages is at most a swing of the sword.
for side in guest host; do
  xdotool windowfocus --sync "${!side}"
  sleep 0.5
  read_opening_words
  press space
done
sleep 0.5
for side in host guest; do
  window_shot "${!side}" "${side}_start.png" || fail "no screenshot of the $side"
  expect_room "${side}_start.png" 7 7 $kGround $kGreen $kBlue
  expect_room "${side}_start.png" 7 6 $kFaint $kFaint $kFaint
  expect_room "${side}_start.png" 11 9 $kFaint $kFaint $kFaint
done

# Up out of the village: from the start the hero walks through the gap
# between the houses and over the room's top edge.
xdotool keydown Up
sleep 2.5
xdotool keyup Up
sleep 1.5
for side in host guest; do
  window_shot "${!side}" "${side}_walked.png" || fail "no screenshot of the $side"
  expect_room "${side}_walked.png" 7 6 $kGround $kGreen $kGround
  expect_room "${side}_walked.png" 7 7 $kGround $kGround $kBlue
done
for side in host guest; do
  cp "${side}_start.png" "$PRAEL_ARTIFACT_DIR/hudmap_${side}_start.png"
  cp "${side}_walked.png" "$PRAEL_ARTIFACT_DIR/hudmap_${side}_walked.png"
done
echo "hud map on the desktop: ok"
