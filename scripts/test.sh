#!/usr/bin/env bash
# Builds everything and runs every test against real services, then every test again in a build with
# AddressSanitizer and UndefinedBehaviorSanitizer, then a short fuzzing run.
#
#   scripts/test.sh
#
# Environment:
#   VTR_BUILD_DIR        build directory (default: build/ in the repository)
#   VTR_SAN_BUILD_DIR    build directory of the sanitizer build (default: build-san/)
#   VTR_FUZZ_BUILD_DIR   build directory of the fuzzing build (default: build-fuzz/)
#   VTR_FUZZ_SECONDS     length of the fuzzing run, shared by all targets (default 60; 0 skips it)
#   VTR_SKIP_DEPS=1      do not check the Debian packages (quicker while developing)
#   VTR_JOBS             parallel build and test jobs (default: all cores)
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ROOT"

BUILD_DIR=${VTR_BUILD_DIR:-$ROOT/build}
SAN_BUILD_DIR=${VTR_SAN_BUILD_DIR:-$ROOT/build-san}
FUZZ_BUILD_DIR=${VTR_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}
FUZZ_SECONDS=${VTR_FUZZ_SECONDS:-60}
JOBS=${VTR_JOBS:-$(nproc)}

# shellcheck source=scripts/lib/services.sh
source "$ROOT/scripts/lib/services.sh"

STARTED=$SECONDS
section_started=$SECONDS
section() {
    printf '\n==== %s ====  (%ds elapsed)\n' "$*" $((SECONDS - STARTED))
    section_started=$SECONDS
}
section_done() { printf -- '---- done in %ds\n' $((SECONDS - section_started)); }

cleanup() {
    local rc=$?
    vtr_services_stop
    exit "$rc"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

failures=()
passed=0
failed=0

# ctest's "N% tests passed, F tests failed out of T" line of a log, counted into the summary.
count_ctest() {
    local log=$1 rc=$2 what=$3 counts ctest_failed ctest_total
    counts=$(sed -nE 's/.*tests passed, ([0-9]+) tests? failed out of ([0-9]+).*/\1 \2/p' "$log" | tail -n1)
    if [[ -n $counts ]]; then
        read -r ctest_failed ctest_total <<<"$counts"
        passed=$((passed + ctest_total - ctest_failed))
        failed=$((failed + ctest_failed))
    fi
    if ((rc != 0)); then
        failures+=("$what (exit $rc)")
        [[ -n $counts ]] || failed=$((failed + 1))
    fi
}

if [[ ${VTR_SKIP_DEPS:-0} != 1 ]]; then
    section "Dependencies"
    # Everything: the test run builds, runs, packages, benchmarks and fuzzes.
    "$ROOT/scripts/install-deps.sh" run build test fuzz bench
    section_done
fi

section "Configure ($BUILD_DIR)"
cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVTR_BUILD_TESTS=ON -DVTR_BUILD_BENCH=ON -DVTR_BUILD_FUZZ=OFF -DVTR_ONLY_FUZZ=OFF
section_done

section "Build ($JOBS jobs)"
cmake --build "$BUILD_DIR" -j "$JOBS"
section_done

section "Services for the test run"
vtr_services_init
vtr_start_dbus
vtr_start_keyring
vtr_start_pulseaudio
vtr_start_postgres
# No test may read or write the user's own settings, data or caches.
mkdir -p "$VTR_RUN_DIR"/{home,config,data,cache}
export XDG_CONFIG_HOME=$VTR_RUN_DIR/config XDG_DATA_HOME=$VTR_RUN_DIR/data XDG_CACHE_HOME=$VTR_RUN_DIR/cache
section_done

section "Tests (ctest -j $JOBS)"
ctest_log=$VTR_RUN_DIR/ctest.log
set +e
# --timeout only covers tests that set none themselves; every suite sets its own.
HOME=$VTR_RUN_DIR/home ctest --test-dir "$BUILD_DIR" --output-on-failure --no-tests=error \
    -j "$JOBS" --timeout 600 2>&1 | tee "$ctest_log"
ctest_rc=${PIPESTATUS[0]}
set -e
count_ctest "$ctest_log" "$ctest_rc" ctest
section_done

section "Install and package (scripts/test-install.sh)"
install_log=$VTR_RUN_DIR/install.log
set +e
HOME=$VTR_RUN_DIR/home "$ROOT/scripts/test-install.sh" "$BUILD_DIR" 2>&1 | tee "$install_log"
install_rc=${PIPESTATUS[0]}
set -e
counts=$(sed -nE 's/^install checks: ([0-9]+) passed, ([0-9]+) failed$/\1 \2/p' "$install_log" | tail -n1)
if [[ -n $counts ]]; then
    read -r install_passed install_failed <<<"$counts"
    passed=$((passed + install_passed))
    failed=$((failed + install_failed))
fi
if ((install_rc != 0)); then
    failures+=("install and package (exit $install_rc)")
    [[ -n $counts ]] || failed=$((failed + 1))
fi
section_done

# Every suite again, built with ASan and UBSan. A report aborts the process that has it, and every
# report is collected (ASan's of any process, the simulators the tests start included, in files of their
# own; UBSan's from ctest's log), so one in a child process that its test does not notice fails the run
# as well. Leaks are checked; the few
# inside system libraries are suppressed by scripts/lib/lsan.supp, which needs whole allocation stacks
# (fast_unwind_on_malloc=0) to see the library behind Qt's frames. Instrumented code runs several times
# slower, and some suites wait for work within set times: one that fails here is run up to twice more
# (its behaviour is judged by the first run of the tests; reports of every try count).
run_sanitizer_tests() {
    local reports=$VTR_RUN_DIR/sanitizer log=$VTR_RUN_DIR/ctest-san.log rc report count
    section "Sanitizer build ($SAN_BUILD_DIR, ASan+UBSan)"
    cmake -S "$ROOT" -B "$SAN_BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVTR_SANITIZE=ON \
        -DVTR_BUILD_TESTS=ON -DVTR_BUILD_BENCH=OFF -DVTR_BUILD_FUZZ=OFF -DVTR_ONLY_FUZZ=OFF
    cmake --build "$SAN_BUILD_DIR" -j "$JOBS"
    section_done

    section "Tests under the sanitizers (ctest -j $JOBS)"
    mkdir -p "$reports"
    set +e
    HOME=$VTR_RUN_DIR/home \
        ASAN_OPTIONS=log_path=$reports/asan:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:fast_unwind_on_malloc=0 \
        LSAN_OPTIONS=suppressions=$ROOT/scripts/lib/lsan.supp:print_suppressions=0 \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        ctest --test-dir "$SAN_BUILD_DIR" --output-on-failure --no-tests=error -j "$JOBS" --timeout 1800 \
        --repeat until-pass:3 \
        2>&1 | tee "$log"
    rc=${PIPESTATUS[0]}
    set -e
    count_ctest "$log" "$rc" "ctest under the sanitizers"
    # UBSan writes to the standard error of the process (log_path does not reach it in a build with ASan):
    # its reports are in ctest's log, where the simulators' reports are passed on too.
    grep -h -B2 -A12 'runtime error:' "$SAN_BUILD_DIR"/Testing/Temporary/LastTest*.log >"$reports/ubsan" ||
        rm -f "$reports/ubsan"
    count=0
    for report in "$reports"/*; do
        [[ -f $report ]] || continue
        count=$((count + 1))
        echo "---- sanitizer report $(basename "$report"):"
        head -n 80 "$report"
    done
    if ((count > 0)); then
        failures+=("sanitizer reports ($count, in $reports)")
        failed=$((failed + 1))
    else
        echo "no sanitizer reports"
        passed=$((passed + 1))
    fi
    section_done
}

run_sanitizer_tests

# fuzz/corpus/<name>, or the same inside the target's own sub-folder.
seed_corpus() {
    local dir
    for dir in "$ROOT/fuzz/corpus/$1" "$ROOT"/fuzz/*/corpus/"$1"; do
        if [[ -d $dir ]]; then
            echo "$dir"
            return
        fi
    done
}

run_fuzz_smoke() {
    local targets=() target name corpus seeds seconds log artifacts rc
    section "Fuzzing build ($FUZZ_BUILD_DIR, clang-14)"
    CC=clang-14 CXX=clang++-14 cmake -S "$ROOT" -B "$FUZZ_BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DVTR_ONLY_FUZZ=ON -DVTR_BUILD_FUZZ=ON
    cmake --build "$FUZZ_BUILD_DIR" -j "$JOBS"
    section_done

    section "Fuzzing run (${FUZZ_SECONDS}s in all)"
    if [[ -d $FUZZ_BUILD_DIR/fuzz ]]; then
        # The targets sit in build-fuzz/fuzz/ or one sub-folder down, as their sources do.
        mapfile -t targets < <(find "$FUZZ_BUILD_DIR/fuzz" -maxdepth 2 -type f -executable -name 'fuzz_*' \
            -not -path '*/CMakeFiles/*' | sort)
    fi
    if ((${#targets[@]} == 0)); then
        echo "no fuzz_* targets in $FUZZ_BUILD_DIR/fuzz"
        failures+=("fuzzing (no targets built)")
        failed=$((failed + 1))
        return
    fi
    seconds=$((FUZZ_SECONDS / ${#targets[@]}))
    ((seconds >= 1)) || seconds=1
    artifacts=$FUZZ_BUILD_DIR/artifacts
    mkdir -p "$artifacts"
    # A sanitizer finding must stop the target, not scroll past.
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
    for target in "${targets[@]}"; do
        name=$(basename "$target")
        # Work on a copy: new inputs the fuzzer finds must not land in the tree.
        corpus=$VTR_RUN_DIR/corpus/$name
        mkdir -p "$corpus"
        seeds=$(seed_corpus "${name#fuzz_}")
        if [[ -n $seeds ]]; then
            cp -R "$seeds/." "$corpus/"
        else
            echo "note: no seed corpus fuzz/corpus/${name#fuzz_}"
        fi
        log=$VTR_RUN_DIR/$name.log
        echo "-- $name: ${seconds}s from $(find "$corpus" -type f | wc -l) seed inputs"
        set +e
        "$target" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -print_final_stats=1 \
            -artifact_prefix="$artifacts/$name-" "$corpus" >"$log" 2>&1
        rc=$?
        set -e
        if ((rc == 0)); then
            grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -n1 || true
            grep -E '^stat::(number_of_executed_units|peak_rss_mb)' "$log" || true
            passed=$((passed + 1))
        else
            tail -n 60 "$log"
            echo "-- $name FAILED (exit $rc); the input that found it is under $artifacts/"
            failures+=("$name (exit $rc)")
            failed=$((failed + 1))
        fi
    done
    section_done
}

# Targets live in fuzz/ itself or in its sub-folders; before there are any, there is nothing to run.
have_fuzz_targets() {
    [[ -f $ROOT/fuzz/CMakeLists.txt ]] || return 1
    compgen -G "$ROOT/fuzz/*/CMakeLists.txt" >/dev/null ||
        grep -Eqs '(^|[^_[:alnum:]])fuzz_[[:alnum:]_]+' "$ROOT/fuzz/CMakeLists.txt"
}

if have_fuzz_targets; then
    if ((FUZZ_SECONDS > 0)); then
        run_fuzz_smoke
    else
        echo "VTR_FUZZ_SECONDS=0: fuzzing run skipped"
    fi
else
    echo "no fuzzing targets in fuzz/ yet: fuzzing run skipped"
fi

section "Summary"
if ((${#failures[@]} > 0)); then
    printf 'FAILED: %s\n' "${failures[@]}"
else
    echo "all tests passed"
fi
echo "summary: $passed passed, $failed failed"
((${#failures[@]} == 0))
