#!/usr/bin/env bash
# The long fuzzing campaign, run by hand: every fuzz target (the protocol, and both programs' whole
# receiving path from bytes to session state) in a build where everything is instrumented, under
# AddressSanitizer and UndefinedBehaviorSanitizer, from the stored seeds. Prints the executions of each
# target and what was found. scripts/test.sh runs only a short protocol-only pass of this.
#
#   scripts/fuzz-campaign.sh [SECONDS]
#
# SECONDS is the time each target runs (default 900). Environment:
#   VTR_FUZZ_CAMPAIGN_DIR   build folder (default build-fuzz-full/), configured with clang-14
#   VTR_FUZZ_CAMPAIGN_JOBS  parallel workers per target, as "protocol console monitor" (default "4 2 2")
#   VTR_FUZZ_CAMPAIGN_OUT   where corpora, logs and findings go (default a new folder under /tmp)
# Exit status 0 when nothing was found. A finding is a crash-*, leak-*, timeout-* or oom-* file in the
# output folder; replay one with the target binary and the file as its only argument.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
SECONDS_PER_TARGET=${1:-900}
BUILD=${VTR_FUZZ_CAMPAIGN_DIR:-$ROOT/build-fuzz-full}
read -r -a JOBS <<<"${VTR_FUZZ_CAMPAIGN_JOBS:-4 2 2}"
OUT=${VTR_FUZZ_CAMPAIGN_OUT:-$(mktemp -d "${TMPDIR:-/tmp}/vtr-fuzz.XXXXXX")}
TARGETS=(protocol console monitor)

CC=clang-14 CXX=clang++-14 cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVTR_BUILD_FUZZ=ON -DVTR_ONLY_FUZZ=OFF -DVTR_BUILD_TESTS=OFF -DVTR_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j "${VTR_JOBS:-8}" --target fuzz_protocol fuzz_console fuzz_monitor

# Fonts loaded through Qt leak inside fontconfig; nothing of ours.
export LSAN_OPTIONS=suppressions=$ROOT/fuzz/handlers/lsan.supp
export QT_QPA_PLATFORM=offscreen

pids=()
for i in "${!TARGETS[@]}"; do
    t=${TARGETS[i]}
    mkdir -p "$OUT/$t/corpus" "$OUT/$t/findings"
    # A copy: what the fuzzer adds must not land in the tree.
    cp "$ROOT"/fuzz/corpus/protocol/* "$OUT/$t/corpus/"
    (
        cd "$OUT/$t"
        "$BUILD/fuzz/fuzz_$t" -jobs="${JOBS[i]}" -workers="${JOBS[i]}" -max_total_time="$SECONDS_PER_TARGET" \
            -print_final_stats=1 -timeout=10 -rss_limit_mb=4096 -artifact_prefix="$OUT/$t/findings/" \
            corpus >/dev/null 2>&1 || true
    ) &
    pids+=("$!")
done
echo "fuzz-campaign: ${TARGETS[*]} running ${SECONDS_PER_TARGET}s each with ${JOBS[*]} workers; output in $OUT" >&2
wait "${pids[@]}"

total=0
found=0
for t in "${TARGETS[@]}"; do
    runs=$(cat "$OUT/$t"/fuzz-*.log 2>/dev/null |
        sed -nE 's/^stat::number_of_executed_units: *([0-9]+)/\1/p' | awk '{ s += $1 } END { print s + 0 }')
    findings=$(find "$OUT/$t/findings" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
        -o -name 'oom-*' \) | wc -l)
    printf 'fuzz-campaign: fuzz_%-8s %12d executions, %d findings, corpus %d inputs\n' "$t" "$runs" \
        "$findings" "$(find "$OUT/$t/corpus" -type f | wc -l)"
    total=$((total + runs))
    found=$((found + findings))
done
printf 'fuzz-campaign: %d executions in all, %d findings (%s)\n' "$total" "$found" "$OUT"
((found == 0))
