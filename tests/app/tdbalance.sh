#!/usr/bin/env bash
# The balancing tool as a level designer runs it, on a scratch copy of the content
# (record writes into it): record, stats and appraise on the small test level, and
# the message and exit status of bad input.
# usage: tdbalance.sh TDBALANCE CONTENT_DIR
set -u
tdbalance=$1 content=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
source "$(dirname "$0")/../support/expect.sh"

copy="$tmp/content"
cp -r "$content" "$copy"
data="$copy/assets/AppriserLevelData"
on=(--content "$copy")

# record: the walk gives exactly the appraisal data shipped with the level.
rm "$data/TestLevelBuild.json"
expect 0 "^TestLevelBuild: 12 spots, [0-9]+ range intervals, [0-9]+ map positions, route end [0-9.]+, walk length [0-9.]+ -> $data/TestLevelBuild.json\$" \
  "$tdbalance" record TestLevelBuild "${on[@]}"
check "record writes the shipped data again" cmp -s "$data/TestLevelBuild.json" "$content/assets/AppriserLevelData/TestLevelBuild.json"

# stats: one row per basis in each format.
expect 0 '^basis +dps_per_energy +aoe' "$tdbalance" stats "${on[@]}"
expect 0 '^Arrows,[0-9.]+,0$' "$tdbalance" stats --format csv "${on[@]}"
"$tdbalance" stats --format json "${on[@]}" > "$tmp/stats.json" 2>&1
check "stats --format json is JSON with a rate per basis" python3 -c '
import json, sys
rows = json.load(open(sys.argv[1]))
assert len(rows) >= 3 and all(r["dps_per_energy"] > 0 for r in rows), rows' "$tmp/stats.json"

# appraise: every wave of the test waves, converged, in the table and as CSV.
expect 0 '^wave +difficulty +status +passes +upgrade_energy' "$tdbalance" appraise TestLevelBuild --waves TestLevelWaves "${on[@]}"
out=$("$tdbalance" appraise TestLevelBuild --waves TestLevelWaves --format csv "${on[@]}" 2>&1)
check "appraise gives three converged waves" test "$(grep -Ec '^[1-3],[0-9.e-]+,converged,[0-9]+,[0-9]+$' <<<"$out")" -eq 3
check "appraise is the same each run" test "$out" = "$("$tdbalance" appraise TestLevelBuild --waves TestLevelWaves --format csv "${on[@]}" 2>&1)"

# compare: the first campaign level's waves appraised and played for real, one row each.
out=$("$tdbalance" compare Level1 --format csv "${on[@]}" 2>&1)
check "compare prints the table's head" grep -q '^level,wave,health_factor,difficulty,status,emulated,souls_taken,souls_lost,agree$' <<<"$out"
check "compare gives a row per wave of Level1" test "$(grep -Ec '^Level1,[1-3],1,[0-9.e-]+,[a-z%1-]+,(holds|leaks),[0-9]+,[0-9]+,(yes|no)$' <<<"$out")" -eq 3
check "compare says the battle ended" grep -Eq '^tdbalance: Level1: ended after [0-9]+ s, [0-9]+ of [0-9]+ souls kept' <<<"$out"

# probe: what the probe scene's recorders and probes hold after a run.
out=$("$tdbalance" probe TestLevelProbes --seconds 12 --format csv "${on[@]}" 2>&1)
check "probe measures the pacing stretch" grep -Eq '^PaceMeter,DistanceCalculator,distance=16(\.[0-9]+)?$' <<<"$out"
check "probe shows the pacer turning" grep -Eq '^Pacer,TestNavigationCharacter,turns=[2-9]' <<<"$out"
check "probe shows the presenter's count" grep -q '^Presenter,TDTestPresenter,hp=10$' <<<"$out"
check "probe lists the markers" grep -q '^Markers,StatsExtractor,object=Pacer$' <<<"$out"
check "probe lists the wave marker" grep -q '^Markers,WaveWinner,wave=2$' <<<"$out"

# Bad input: a message naming the fault; 2 for the command line, 1 for the data.
expect 2 '^usage: tdbalance record LEVEL' "$tdbalance"
expect 0 '^usage: tdbalance record LEVEL' "$tdbalance" --help
expect 2 '^tdbalance: unknown command "fly"$' "$tdbalance" fly
expect 2 '^tdbalance: record needs a LEVEL$' "$tdbalance" record --speed 2
expect 2 '^tdbalance: unknown flag --bogus$' "$tdbalance" stats --bogus 1
expect 2 '^tdbalance: --format is table, json or csv$' "$tdbalance" stats --format xml
expect 2 '^tdbalance: --energy needs a number of at least 0$' "$tdbalance" appraise TestLevelBuild --energy -3
expect 2 '^tdbalance: --speed needs a positive number$' "$tdbalance" record TestLevelBuild --speed 0
expect 2 '^tdbalance: --content needs a value$' "$tdbalance" stats --content
expect 1 "^tdbalance: the content folder '/nonexistent' does not exist\$" "$tdbalance" stats --content /nonexistent
expect 1 "^tdbalance: cannot load the level NoSuchLevel: .*NoSuchLevel.json: no such scene\$" \
  "$tdbalance" record NoSuchLevel "${on[@]}"
rm "$data/Level1.json" # a level not recorded yet
expect 1 '^tdbalance: Level1: no appraisal data \(run tdbalance record Level1 first\)' "$tdbalance" appraise Level1 "${on[@]}"
expect 1 '^tdbalance: TestLevelBuild: the level has no wave driver$' "$tdbalance" appraise TestLevelBuild "${on[@]}"
expect 2 '^tdbalance: probe needs a LEVEL$' "$tdbalance" probe
expect 2 '^tdbalance: --seconds needs a positive number$' "$tdbalance" probe TestLevelProbes --seconds 0
expect 1 '^tdbalance: TestLevelWalk: the scene has no recorders or probes$' "$tdbalance" probe TestLevelWalk "${on[@]}"
expect 1 '^tdbalance: TestLevelBuild: not a campaign mission.s level$' "$tdbalance" compare TestLevelBuild "${on[@]}"
echo '{"not": "appraisal data"' > "$data/TestLevelDrop.json"
expect 1 'TestLevelDrop.json: malformed JSON at line 2, column 1$' "$tdbalance" appraise TestLevelDrop "${on[@]}"

echo "tdbalance: $passed passed, $failures failed"
[ "$failures" -eq 0 ]
