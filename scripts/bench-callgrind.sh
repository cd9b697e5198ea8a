#!/usr/bin/env bash
# Instructions per iteration and per message of every bench_protocol case under callgrind, with the ratio
# to the baseline that walks the same bytes. Counts repeat within a fraction of a percent where timings on
# a shared machine do not; only the iterations themselves are instrumented.
#
#   scripts/bench-callgrind.sh [BUILD_DIR] [ITERATIONS]
#
# BUILD_DIR defaults to build/ (configured with -DVTR_BUILD_BENCH=ON); ITERATIONS to 50 (the old
# memmove case, a thousand times slower, runs a twentieth of them).
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${1:-$ROOT/build}
ITERATIONS=${2:-50}
bench=$BUILD_DIR/bench/protocol/bench_protocol
if [[ ! -x $bench ]]; then
    echo "no $bench; configure with -DVTR_BUILD_BENCH=ON and build bench_protocol" >&2
    exit 1
fi
command -v valgrind >/dev/null || { echo "valgrind is not installed (scripts/install-deps.sh)" >&2; exit 1; }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

declare -A per_iteration per_message baseline
cases=()
while read -r c b; do
    cases+=("$c")
    baseline[$c]=$b
done < <("$bench" --list)
printf '%-28s %14s %12s %11s\n' case "Ir/iteration" "Ir/message" "x baseline"
for c in "${cases[@]}"; do
    n=$ITERATIONS
    [[ $c == *_memmove ]] && n=$(((ITERATIONS + 19) / 20))
    line=$(valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$out/$c" \
        "$bench" --case="$c" --iterations="$n" 2>/dev/null | grep -E "^$c: ")
    messages=$(sed -E 's/.*, ([0-9]+) messages per iteration.*/\1/' <<<"$line")
    total=$(sed -nE 's/^totals: ([0-9]+).*/\1/p' "$out/$c")
    per_iteration[$c]=$((total / n))
    per_message[$c]=$((total / n / messages))
done

for c in "${cases[@]}"; do
    base=${baseline[$c]}
    ratio=""
    if [[ $base != - && -n ${per_iteration[$base]:-} ]]; then
        ratio=$(awk -v a="${per_iteration[$c]}" -v b="${per_iteration[$base]}" 'BEGIN { printf "%.2f", a / b }')
    fi
    printf '%-28s %14d %12d %11s\n' "$c" "${per_iteration[$c]}" "${per_message[$c]}" "$ratio"
done

# The receive path's budgets.
check() {
    local what=$1 value=$2 limit=$3
    if ((value <= limit)); then verdict=met; else verdict=MISSED; fi
    printf '%s: %d (target <= %d) %s\n' "$what" "$value" "$limit" "$verdict"
}
echo
check "instructions per 64-entry player update, ReadFields alone" "${per_message[decode_player_update]}" 30000
check "instructions per 64-entry player update, read, cut and dispatched" "${per_message[player_update]}" 30000
awk -v a="${per_iteration[drain_full_buffer_memmove]}" -v b="${per_iteration[drain_full_buffer]}" \
    'BEGIN { printf "full buffer of 10-byte frames: old memmove / offset walk = %.0f\n", a / b }'
