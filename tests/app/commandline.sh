#!/usr/bin/env bash
# The game's and the tools' command lines as a player meets them: each case runs a
# command and checks its exit status and what it printed.
# usage: commandline.sh TDGAME TDCONTENT SOUNDGEN CONTENT_DIR BUILD_DIR
set -u
tdgame=$1 tdcontent=$2 soundgen=$3 content=$4 build=$5
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
source "$(dirname "$0")/../support/expect.sh"

data="$tmp/data"
run=(--headless --frames 2 --data-dir "$data")

# Flags.
expect 0 '^tdgame [0-9]+\.[0-9]+\.[0-9]+$' "$tdgame" --version
expect 0 'usage: tdgame' "$tdgame" --frames ten --help
expect 0 'where|saves' "$tdgame" --help
expect 2 "unexpected argument 'stray'" "$tdgame" stray
expect 2 "unknown flag '--bogus'" "$tdgame" --bogus
expect 2 '--speed needs a speed from 0 to 100' "$tdgame" --speed 1e300
expect 2 '--speed needs a speed from 0 to 100' "$tdgame" --speed=inf
expect 0 'tdgame: ran 3 frames' "$tdgame" --headless --frames=3 --data-dir="$data" --verbose
expect 0 '^$' "$tdgame" "${run[@]}"

# Content: beside the binary, given, or missing.
expect 1 "^tdgame: the content folder '/nonexistent' does not exist$" "$tdgame" "${run[@]}" --content /nonexistent
mkdir -p "$tmp/moved"; cp "$tdgame" "$tmp/moved/tdgame"
expect 1 '^tdgame: no content folder found \(looked in .*moved/content.*\); give one with --content DIR$' \
  "$tmp/moved/tdgame" "${run[@]}"
expect 0 '^$' "$tmp/moved/tdgame" "${run[@]}" --content "$content"
cp -r "$content" "$tmp/content-bad"
echo '{"gameServices": ' > "$tmp/content-bad/config/services.json"
expect 1 '^tdgame: bad build settings: .*services.json' "$tdgame" "${run[@]}" --content "$tmp/content-bad"

# A damaged settings database is kept aside and the game starts fresh.
mkdir -p "$tmp/damaged"
head -c 3000 /dev/urandom > "$tmp/damaged/settings.sqlite3"
cp "$tmp/damaged/settings.sqlite3" "$tmp/damaged.orig"
expect 0 'settings: .*settings.sqlite3 is damaged .*kept as .*settings.sqlite3.damaged-[0-9]{8}-[0-9]{6}, starting with fresh settings' \
  "$tdgame" --headless --frames 2 --data-dir "$tmp/damaged"
check "the damaged file is kept whole" cmp -s "$tmp/damaged.orig" "$(ls "$tmp"/damaged/settings.sqlite3.damaged-* | head -1)"
check "fresh settings are made" test -s "$tmp/damaged/settings.sqlite3"
expect 0 '^$' "$tdgame" --headless --frames 2 --data-dir "$tmp/damaged"

# The tools.
expect 0 'usage: tdcontent check' "$tdcontent" --help
expect 2 'usage: tdcontent check' "$tdcontent"
expect 2 "unexpected argument 'stray'" "$tdcontent" check stray
expect 1 "tdcontent: the content folder '/nonexistent' does not exist" "$tdcontent" check --content /nonexistent
# A bonus array shorter than its partner's levels (6 entries, DamageUp goes to 7).
cp -r "$content" "$tmp/content-short"
short="$tmp/content-short/assets/DamageHeatUp/DamageHeatUp_1.json"
sed -i '/"DamageUpBonus"/,/]/{/0\.07/d;s/0\.06,/0.06/}' "$short"
check "the damaged copy is still JSON" python3 -m json.tool "$short" >/dev/null
expect 1 "^$short: object 'DamageHeatUp_1', field 'DamageUpBonus': has 6 entries, none for DamageUp of level 7 \\('DamageUp_7'\\)\$" \
  "$tdcontent" check --content "$tmp/content-short"
expect 1 '^tdcontent: [0-9]+ files checked, 1 problems$' "$tdcontent" check --content "$tmp/content-short"
# Sprite names that no atlas holds (they would draw as plain white shapes): a world
# sprite of a tower template and a UI sprite of the battle screen.
cp -r "$content" "$tmp/content-sprites"
sed -i 's/"sprite": "buff_range"/"sprite": "buff_rnage"/' "$tmp/content-sprites/templates/GatlingTower.json"
sed -i 's/"spriteName": "gs_next_wave_button"/"spriteName": "gs_next_wave"/' "$tmp/content-sprites/templates/UI/BattleScreen.json"
sprites=$("$tdcontent" check --content "$tmp/content-sprites" 2>&1) && status=0 || status=$?
check "tdcontent refuses unknown sprites" test "$status" = 1
check "the world sprite is named" grep -qx "$tmp/content-sprites/templates/GatlingTower.json: object 'GatlingTower/Model/View/Status/RangeUp', field 'sprite': no sprite 'buff_rnage' in the atlas 'Main'" <<<"$sprites"
check "the UI sprite is named" grep -qE "^$tmp/content-sprites/templates/UI/BattleScreen.json: object '[^']*', field 'spriteName': no sprite 'gs_next_wave' in the atlas 'Battle'\$" <<<"$sprites"
expect 0 'usage: soundgen' "$soundgen" --help
check "soundgen --help writes nothing" test ! -e "$tmp/--help"
expect 2 "unknown flag '--bogus'" "$soundgen" --bogus
expect 0 'soundgen: 17 sounds in' "$soundgen" "$tmp/sounds"

# An install runs from anywhere.
if cmake --install "$build" --prefix "$tmp/prefix" >/dev/null 2>&1; then
  passed=$((passed + 1))
  check "the desktop entry is installed" grep -q "^Exec=tdgame$" "$tmp/prefix/share/applications/tdgame.desktop"
  check "the content is installed" test -f "$tmp/prefix/share/games/tdgame/content/config/services.json"
  expect 0 '^$' env -C / "$tmp/prefix/games/tdgame" "${run[@]}"
else
  echo "FAILED: cmake --install"; failures=$((failures + 1))
fi

echo "command lines: $passed passed, $failures failed"
[ "$failures" -eq 0 ]
