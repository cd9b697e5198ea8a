#!/usr/bin/env bash
# Instructions per iteration and per message (or frame) of a benchmark program's cases under callgrind,
# with the ratio to the baseline that walks the same input. Counts repeat within a fraction of a percent
# where timings on a shared machine do not; only the iterations themselves are instrumented.
#
#   scripts/bench-callgrind.sh [--build DIR] [--iterations N] PROGRAM [CASE...]
#
# PROGRAM is a folder of bench/ (protocol, session, voice, console, ...) or the path of a program built on
# bench/support; CASE... picks cases (default: every case the program lists). DIR defaults to build/
# (configured with -DVTR_BUILD_BENCH=ON); N to a count per program that keeps each run short.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
usage() {
    echo "usage: scripts/bench-callgrind.sh [--build DIR] [--iterations N] PROGRAM [CASE...]" >&2
    exit 2
}

BUILD_DIR=$ROOT/build
ITERATIONS=
while (($#)); do
    case $1 in
    --build) BUILD_DIR=${2:?--build needs a directory}; shift 2 ;;
    --build=*) BUILD_DIR=${1#*=}; shift ;;
    --iterations) ITERATIONS=${2:?--iterations needs a count}; shift 2 ;;
    --iterations=*) ITERATIONS=${1#*=}; shift ;;
    -h | --help) usage ;;
    -*) echo "unknown option $1" >&2; usage ;;
    *) break ;;
    esac
done
(($#)) || usage
program=$1
shift
if [[ $program == */* ]]; then
    bench=$program
else
    bench=$BUILD_DIR/bench/$program/bench_$program
fi
name=$(basename "$bench")
if [[ ! -x $bench ]]; then
    echo "no $bench; configure with -DVTR_BUILD_BENCH=ON and build $name" >&2
    exit 1
fi
command -v valgrind >/dev/null || { echo "valgrind is not installed (scripts/install-deps.sh)" >&2; exit 1; }

# Iterations that keep one run within seconds; the old memmove walk, a thousand times slower than the
# offset walk, runs a twentieth of them.
if [[ -z $ITERATIONS ]]; then
    case $name in
    bench_protocol) ITERATIONS=50 ;;
    bench_session) ITERATIONS=200 ;;
    bench_voice) ITERATIONS=2000 ;;
    *) ITERATIONS=100 ;;
    esac
fi
iterations_for() {
    if [[ $name == bench_protocol && $1 == *_memmove ]]; then
        echo $(((ITERATIONS + 19) / 20))
    else
        echo "$ITERATIONS"
    fi
}

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

declare -A baseline total runs items
listed=()
while read -r c b; do
    listed+=("$c")
    baseline[$c]=${b:--} # programs that list names alone have no baselines
done < <("$bench" --list 2>/dev/null)
cases=("$@")
((${#cases[@]})) || cases=("${listed[@]}")
for c in "${cases[@]}"; do
    [[ -n ${baseline[$c]:-} ]] || { echo "$name has no case $c (see $name --list)" >&2; exit 1; }
done

item=
for c in "${cases[@]}"; do
    n=$(iterations_for "$c")
    if ! valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$out/$c" \
        "$bench" --case="$c" --iterations="$n" >"$out/$c.stdout" 2>"$out/$c.stderr"; then
        cat "$out/$c.stderr" >&2
        echo "$name --case=$c failed under callgrind" >&2
        exit 1
    fi
    # NAME: N iterations[, K messages per iteration, N*K messages]
    if ! line=$(grep -E "^$c: [0-9]+ iterations" "$out/$c.stdout"); then
        echo "$name --case=$c printed no '$c: N iterations' line (is it built on bench/support?)" >&2
        exit 1
    fi
    runs[$c]=$(sed -E 's/^[^:]*: ([0-9]+) iterations.*/\1/' <<<"$line")
    items[$c]=1
    if [[ $line =~ ,\ ([0-9]+)\ ([a-z]+)s\ per\ iteration ]]; then
        items[$c]=${BASH_REMATCH[1]}
        item=${BASH_REMATCH[2]}
    fi
    total[$c]=$(sed -nE 's/^totals: ([0-9]+).*/\1/p' "$out/$c")
done

declare -A per_iteration per_item
width=16
for c in "${cases[@]}"; do
    ((${#c} > width)) && width=${#c}
    per_iteration[$c]=$((total[$c] / runs[$c]))
    per_item[$c]=$((total[$c] / runs[$c] / items[$c]))
done
if [[ -n $item ]]; then
    printf "%-${width}s %14s %14s %11s\n" case "Ir/iteration" "Ir/$item" "x baseline"
else
    printf "%-${width}s %14s %11s\n" case "Ir/iteration" "x baseline"
fi
for c in "${cases[@]}"; do
    base=${baseline[$c]}
    ratio=""
    # Per item: a case may hand over at once what its baseline takes one at a time.
    if [[ $base != - && -n ${total[$base]:-} ]]; then
        ratio=$(awk -v a="${total[$c]}" -v na="$((runs[$c] * items[$c]))" \
            -v b="${total[$base]}" -v nb="$((runs[$base] * items[$base]))" \
            'BEGIN { printf "%.3f", (a / na) / (b / nb) }')
    fi
    if [[ -n $item ]]; then
        printf "%-${width}s %14d %14d %11s\n" "$c" "${per_iteration[$c]}" "${per_item[$c]}" "$ratio"
    else
        printf "%-${width}s %14d %11s\n" "$c" "${per_iteration[$c]}" "$ratio"
    fi
done

# The receive path's budgets, where their cases ran.
check() {
    local what=$1 value=$2 limit=$3
    if ((value <= limit)); then verdict=met; else verdict=MISSED; fi
    printf '%s: %d (target <= %d) %s\n' "$what" "$value" "$limit" "$verdict"
}
if [[ $name == bench_protocol ]]; then
    echo
    [[ -n ${per_item[decode_player_update]:-} ]] &&
        check "instructions per 64-entry player update, ReadFields alone" "${per_item[decode_player_update]}" 30000
    [[ -n ${per_item[player_update]:-} ]] &&
        check "instructions per 64-entry player update, read, cut and dispatched" "${per_item[player_update]}" 30000
    [[ -n ${per_iteration[drain_full_buffer_memmove]:-} && -n ${per_iteration[drain_full_buffer]:-} ]] &&
        awk -v a="${per_iteration[drain_full_buffer_memmove]}" -v b="${per_iteration[drain_full_buffer]}" \
            'BEGIN { printf "full buffer of 10-byte frames: old memmove / offset walk = %.0f\n", a / b }'
fi
if [[ $name == bench_session && -n ${per_iteration[apply_players_changing]:-} ]]; then
    echo
    check "instructions per 64-entry player update applied, every name and SteamID new" \
        "${per_iteration[apply_players_changing]}" 100000
fi
exit 0
