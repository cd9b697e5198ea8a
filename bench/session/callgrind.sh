#!/usr/bin/env bash
# Instructions per step of every session case under callgrind, and the ratios that matter.
#   bench/session/callgrind.sh <build dir> [steps]
set -euo pipefail
bench=${1:?build directory}/bench/session/bench_session
steps=${2:-200}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
declare -A ir
for c in bare_decode_mixed apply_mixed bare_decode_players apply_players_same apply_players_changing ping_sample; do
    valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$out/$c" "$bench" --case=$c \
        --iterations="$steps" >/dev/null 2>&1
    total=$(sed -nE 's/^totals: ([0-9]+).*/\1/p' "$out/$c")
    ir[$c]=$((total / steps))
    printf '%-24s %9d instructions per step\n' "$c" "${ir[$c]}"
done
ratio() { awk -v a="${ir[$1]}" -v b="${ir[$2]}" -v t="$1 / $2" 'BEGIN { printf "%-46s %.3f\n", t, a / b }'; }
ratio apply_mixed bare_decode_mixed
ratio apply_players_same bare_decode_players
ratio apply_players_changing bare_decode_players
