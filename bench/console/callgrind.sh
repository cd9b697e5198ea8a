#!/usr/bin/env bash
# Instructions per step of every console case under callgrind, and the ingest-to-decode ratio.
#   bench/console/callgrind.sh <build dir> [steps]
set -euo pipefail
bench=${1:?build directory}/bench/console/bench_console
steps=${2:-100}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
declare -A ir
for c in decode_mixed ingest_mixed update_info ping_response; do
    valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$out/$c" "$bench" --case=$c \
        --iterations="$steps" >/dev/null 2>&1
    total=$(sed -nE 's/^totals: ([0-9]+).*/\1/p' "$out/$c")
    ir[$c]=$((total / steps))
    printf '%-16s %11d instructions per step\n' "$c" "${ir[$c]}"
done
awk -v a="${ir[ingest_mixed]}" -v b="${ir[decode_mixed]}" 'BEGIN { printf "ingest_mixed / decode_mixed %.2f\n", a / b }'
