#!/usr/bin/env bash
# test.sh -- sets up, builds and runs every test: a normal build, a build with
# AddressSanitizer and UndefinedBehaviorSanitizer, and bounded runs of the
# chart fuzzer and of the song list and kit files fuzzer. Exits non-zero when
# anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
jobs=$(nproc)
status=0
passed=0
failed=0

# run_ctest DIR: the build's tests; their counts go into the closing line.
run_ctest() {
  local log
  log=$(mktemp)
  (cd "$1" && ctest --output-on-failure -j "$jobs") 2>&1 | tee "$log" || status=1
  local summary
  summary=$(grep -E 'tests failed out of [0-9]+' "$log" | tail -n 1)
  if [ -z "$summary" ]; then
    status=1
  else
    local bad total
    bad=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$summary")
    total=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\2/' <<<"$summary")
    passed=$((passed + total - bad))
    failed=$((failed + bad))
  fi
  rm -f "$log"
}

echo "== style (clang-format)"
if git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror; then
  passed=$((passed + 1))
else
  failed=$((failed + 1))
  status=1
fi

echo "== normal build"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVINDARO_SDL=ON -DVINDARO_WERROR=ON > /dev/null
cmake --build build -j "$jobs"
run_ctest build

echo "== sanitizer build (AddressSanitizer, UndefinedBehaviorSanitizer)"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVINDARO_SANITIZE=ON -DVINDARO_SDL=ON -DVINDARO_BENCH=OFF -DVINDARO_WERROR=ON > /dev/null
cmake --build build-asan -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tools/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_ctest build-asan

# run_fuzzer NAME SECONDS SEEDS: one fuzz target for a bounded time, from its
# corpus of earlier runs and the comma-separated seed files; a crash counts as
# a failed test and leaves its input in build-fuzz/.
run_fuzzer() {
  local name=$1 seconds=$2 seeds=$3
  echo "== $name (clang, libFuzzer, $seconds s)"
  mkdir -p "build-fuzz/corpus-$name"
  if "./build-fuzz/$name" -max_total_time="$seconds" -max_len=8192 -rss_limit_mb=4096 \
    -artifact_prefix="$PWD/build-fuzz/" -seed_inputs="$seeds" "build-fuzz/corpus-$name" 2>&1 |
    tail -n 5; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    status=1
  fi
}

# The fuzzers' seeds: the project's own charts, song list and media files, and
# a song list longer than the list's table.
list() { local IFS=,; echo "$*"; }
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DVINDARO_FUZZ=ON \
  -DVINDARO_SDL=OFF -DVINDARO_BENCH=OFF > /dev/null
cmake --build build-fuzz --target chart_fuzz kit_files_fuzz -j "$jobs"
charts=(files/songs/*/*.bms tests/data/chart/corpus/* tests/data/play/song/*.bms)
run_fuzzer chart_fuzz 60 "$(list "${charts[@]}")"
run_fuzzer kit_files_fuzz 30 "$(list files/music.txt tests/data/fuzz/* tests/data/kit/*.* "${charts[@]}")"

[ $status -eq 0 ] || [ $failed -gt 0 ] || failed=1  # a build or run that broke
echo "tests: $passed passed, $failed failed"
exit $status
