#!/usr/bin/env bash
# Checks Corvan Limit's sources, builds it and runs its whole test suite, in five steps:
#   1. the format check: every tracked .h and .cpp laid out as .clang-format says (tools/check-format.sh);
#   2. Release, every CTest test;
#   3. AddressSanitizer + UndefinedBehaviorSanitizer (Debug), every CTest test;
#   4. ThreadSanitizer, only the tests labelled "tsan": give a test that label with
#      corvan_add_test(<name> <sources...> LABELS tsan) (tests/CMakeLists.txt);
#   5. the libFuzzer targets (clang, AddressSanitizer + UndefinedBehaviorSanitizer): each first replays its regression
#      corpus (tests/fuzz/corpus: inputs that once found a fault), then fuzzes for a bounded time with its dictionary
#      from the seeds the build writes and that corpus; a crash fails the run and leaves its reproducer under
#      build/fuzz/artifacts.
# Failing tests and files out of format fail the run without stopping it (a build that fails stops it); the summary
# counts the tests of every step, the format check and each fuzz target as one test each.
# Installs what it needs first, so it runs unattended on a fresh Debian 12 machine.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${CORVAN_JOBS:-$(nproc)}"
release_dir="${CORVAN_RELEASE_BUILD_DIR:-$root/build/release}"
asan_dir="${CORVAN_ASAN_BUILD_DIR:-$root/build/asan}"
tsan_dir="${CORVAN_TSAN_BUILD_DIR:-$root/build/tsan}"
fuzz_dir="${CORVAN_FUZZ_BUILD_DIR:-$root/build/fuzz}"
fuzz_seconds="${CORVAN_FUZZ_SECONDS:-30}"
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT

"$root/tools/install-dependencies.sh"

# Each runtime reads only its own variable. The suppression files cover only reports from inside JUCE and the
# system libraries; each entry says why.
sanitizers="$root/tests/sanitizers"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$sanitizers/ubsan.supp"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$sanitizers/tsan.supp"

total_passed=0
total_failed=0
summaries=()

step() { echo; echo "=== $* ==="; }

configure_and_build() { # dir target cmake-args...
    local dir="$1" target="$2"
    shift 2
    local started=$SECONDS
    cmake -S "$root" -B "$dir" -G Ninja -Wno-dev "$@"
    cmake --build "$dir" --target "$target" -j "$jobs"
    echo "built $target in $dir in $((SECONDS - started)) s"
}

# Runs CTest under a virtual display (editor tests need one) and adds its counts to the totals.
run_ctest() { # name dir ctest-args...
    local name="$1" dir="$2"
    shift 2
    local log="$logs/$name.log" started=$SECONDS status=0
    xvfb-run -a -s "-screen 0 1920x1080x24" "${launcher[@]}" \
        ctest --test-dir "$dir" --output-on-failure --no-tests=ignore -j "$jobs" --timeout 900 "$@" 2>&1 | tee "$log" || status=$?

    local counts
    counts="$(grep -Eo '[0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1 || true)"
    if [ -n "$counts" ]; then
        local failed total
        failed="$(echo "$counts" | awk '{print $1}')"
        total="$(echo "$counts" | awk '{print $NF}')"
        total_passed=$((total_passed + total - failed))
        total_failed=$((total_failed + failed))
        summaries+=("$name: $((total - failed)) passed, $failed failed, $((SECONDS - started)) s")
    elif [ "$status" -eq 0 ]; then
        # CTest selected no test (no test carries the label) and says nothing with --no-tests=ignore.
        echo "$name: no tests selected"
        summaries+=("$name: no tests selected")
    else
        summaries+=("$name: CTest did not finish")
        [ "$status" -ne 0 ] || status=1
    fi
    return "$status"
}

# Runs the format check; counts as one passed or failed test.
run_format_check() {
    local started=$SECONDS status=0 log="$logs/format.log"
    "$root/tools/check-format.sh" 2>&1 | tee "$log" || status=$?

    local outcome
    outcome="$(tail -n 1 "$log" | sed 's/^check-format: //')"
    if [ "$status" -eq 0 ]; then
        total_passed=$((total_passed + 1))
        summaries+=("format: $outcome, $((SECONDS - started)) s")
    else
        total_failed=$((total_failed + 1))
        summaries+=("format: FAILED, $outcome")
    fi
    return "$status"
}

# Replays one fuzz target's regression corpus, then runs it for fuzz_seconds, growing its corpus in the build folder
# (the first folder given, so the committed corpus is only read); counts as one passed or failed test.
run_fuzzer() { # name
    local name="$1" started=$SECONDS status=0
    local binary="$fuzz_dir/tests/fuzz/corvan-fuzz-$name" corpus="$fuzz_dir/corpus/$name"
    local artifacts="$fuzz_dir/artifacts/$name" log="$logs/fuzz-$name.log"
    local regressions="$root/tests/fuzz/corpus/$name"
    mkdir -p "$corpus" "$artifacts"

    # Given files, libFuzzer runs each once and stops at the first failure.
    "$binary" -timeout=20 -rss_limit_mb=2048 "$regressions"/* >"$log" 2>&1 || status=$?

    if [ "$status" -ne 0 ]; then
        tail -n 60 "$log"
        total_failed=$((total_failed + 1))
        summaries+=("fuzz $name: FAILED on its regression corpus, $regressions")
        return "$status"
    fi

    # -timeout turns a hang into a reported failure; -rss_limit_mb a runaway allocation.
    "$binary" -max_total_time="$fuzz_seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
        -dict="$root/tests/fuzz/$name.dict" -artifact_prefix="$artifacts/" \
        "$corpus" "$fuzz_dir/tests/fuzz/seeds/$name" "$regressions" >"$log" 2>&1 || status=$?

    local runs
    runs="$(grep -Eo 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -Eo '[0-9]+$' | tail -n 1 || true)"
    if [ "$status" -eq 0 ]; then
        grep -E '^(stat::|Done )' "$log" || true
        total_passed=$((total_passed + 1))
        summaries+=("fuzz $name: $(find "$regressions" -type f | wc -l) regressions replayed, ${runs:-?} runs, nothing found, $((SECONDS - started)) s")
    else
        tail -n 60 "$log"
        total_failed=$((total_failed + 1))
        summaries+=("fuzz $name: FAILED after ${runs:-?} runs, reproducer in $artifacts")
    fi
    return "$status"
}

overall=0
launcher=()

step "Format check"
run_format_check || overall=1

step "Release build"
configure_and_build "$release_dir" all -DCMAKE_BUILD_TYPE=Release
step "Release tests"
run_ctest release "$release_dir" || overall=1

step "AddressSanitizer + UndefinedBehaviorSanitizer build"
configure_and_build "$asan_dir" all -DCMAKE_BUILD_TYPE=Debug -DCORVAN_SANITIZERS=address,undefined \
    -DCORVAN_BUILD_BENCHMARKS=OFF
step "AddressSanitizer + UndefinedBehaviorSanitizer tests"
run_ctest asan "$asan_dir" || overall=1

step "ThreadSanitizer build (tests labelled tsan)"
configure_and_build "$tsan_dir" corvan-tsan-tests -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVAN_SANITIZERS=thread \
    -DCORVAN_BUILD_BENCHMARKS=OFF
step "ThreadSanitizer tests"
# ThreadSanitizer cannot map its shadow memory under some kernels' address randomisation.
if setarch "$(uname -m)" -R true 2>/dev/null; then
    launcher=(setarch "$(uname -m)" -R)
fi
run_ctest tsan "$tsan_dir" -L tsan || overall=1

step "Fuzz build (clang, libFuzzer, AddressSanitizer + UndefinedBehaviorSanitizer)"
configure_and_build "$fuzz_dir" corvan-fuzzers -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DCORVAN_SANITIZERS=address,undefined \
    -DCORVAN_BUILD_FUZZERS=ON -DCORVAN_BUILD_TESTS=OFF -DCORVAN_BUILD_BENCHMARKS=OFF
step "Fuzzing: regression corpus, then ${fuzz_seconds} s per target"
run_fuzzer state || overall=1
run_fuzzer preset || overall=1

step "Summary"
printf '%s\n' "${summaries[@]}"
echo "total: $total_passed passed, $total_failed failed"
exit "$overall"
