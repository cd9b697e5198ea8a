#!/usr/bin/env bash
# Instructions per frame of every voice case under callgrind, and the ratios that matter.
#   bench/voice/callgrind.sh <build dir> [steps]
set -euo pipefail
bench=${1:?build directory}/bench/voice/bench_voice
steps=${2:-2000}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
declare -A ir
for c in bare_decode bare_decode_gain decode_gain_volume voice_path; do
    line=$(valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$out/$c" "$bench" --case=$c \
        --iterations="$steps" 2>/dev/null | grep -E '^[a-z_]+: ')
    frames=$(sed -E 's/.* ([0-9]+) frames/\1/' <<<"$line")
    total=$(sed -nE 's/^totals: ([0-9]+).*/\1/p' "$out/$c")
    ir[$c]=$((total / frames))
    printf '%-20s %8d instructions per frame\n' "$c" "${ir[$c]}"
done
awk -v a="${ir[decode_gain_volume]}" -v b="${ir[bare_decode]}" \
    'BEGIN { printf "decode+gain+volume / bare decode: %.3f\n", a / b }'
awk -v a="${ir[voice_path]}" -v b="${ir[bare_decode_gain]}" \
    'BEGIN { printf "voice path / bare decode+gain:    %.3f\n", a / b }'
