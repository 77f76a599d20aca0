# The real game, headless, played with the first gamepad's buttons through
# the input script: the d-pad walks the hero, and Start opens the menu, which
# stops a one-player world: the d-pad then moves through the menu, not the
# hero, until Start closes it again. Checked with the world dumps.
source "$(dirname "$0")/lib.sh"

play=$(make_play_dir)
cd "$play"
use_world_without_monsters

# play NAME SCRIPT: runs the game with the script; leaves the hero's dump line
# in NAME.hero.
play() {
  printf '%s\n' "$2" >"$1.txt"
  "$PRAEL_RUN_DIR/game" --headless --server --name Padder --seed 5 --input "$1.txt" --dump-world "$1.world" \
    >"$1.out" 2>&1 || fail "$1: the scripted game exited with $? ($(cat "$1.out"))"
  grep "name=Aveth" "$1.world" >"$1.hero" || fail "$1: no hero in the dump"
}

hero_x() { sed -n 's/.* x=\([0-9.]*\) .*/\1/p' "$1.hero"; }

play still "1500 quit"
play walk "$(printf '%s\n' '200 press pad14' '1000 release pad14' '1500 quit')"
play menu "$(printf '%s\n' '200 press pad6' '300 release pad6' '400 press pad14' '1000 release pad14' \
  '1100 press pad6' '1200 release pad6' '1500 quit')"

awk -v a="$(hero_x walk)" -v b="$(hero_x still)" 'BEGIN { exit !(a > b + 40) }' ||
  fail "the d-pad did not walk the hero right: $(cat walk.hero) against $(cat still.hero)"
cmp -s still.hero menu.hero ||
  fail "the hero moved while the menu was open: $(cat menu.hero) against $(cat still.hero)"
echo "pad headless: ok"
