#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer, the core instrumented for coverage) in their own
# build directory and runs each for a short, bounded time. Fails on any crash,
# sanitizer report, timeout or memory blow-up.
#
#   scripts/fuzz.sh              10 seconds per target
#   FUZZ_SECONDS=300 scripts/fuzz.sh   seconds per target
#   FUZZ_JOBS=6 scripts/fuzz.sh  builds with 6 jobs (default: every core)
set -euo pipefail

cd "$(dirname "$0")/.."
build=${FUZZ_BUILD:-build-fuzz}
each=${FUZZ_SECONDS:-10}

cmake -S . -B "$build" \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUIRN_FUZZ=ON -DQUIRN_BENCH=OFF -DQUIRN_SANITIZE=ON \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" >/dev/null

targets=()
for source in fuzz/*-fuzz.cpp; do
  targets+=("$(basename "$source" .cpp)")
done
cmake --build "$build" --target "${targets[@]}" -j "${FUZZ_JOBS:-$(nproc)}"

# The longest input per target. Patterns typed on the search line are short;
# 256 bytes leaves room for deep nesting and large classes. The scan target
# describes its long texts in a few bytes.
max_len() {
  case "$1" in
    search-scan-fuzz) echo 96 ;;
    frame-fuzz) echo 2048 ;;  # texts need room for several long lines
    *) echo 256 ;;
  esac
}

for target in "${targets[@]}"; do
  corpus=$(mktemp -d)
  trap 'rm -rf "$corpus"' EXIT
  seeds=fuzz/seeds/${target%-fuzz}
  [[ -d "$seeds" ]] || seeds=
  echo "== $target for ${each}s"
  # The automaton is capped at 10,000 rows of 1 KB: memory stays far below
  # the limit unless something is wrong.
  "$build/fuzz/$target" -max_total_time="$each" -rss_limit_mb=1024 -malloc_limit_mb=512 \
    -max_len="$(max_len "$target")" -timeout=30 -print_final_stats=1 "$corpus" ${seeds:+"$seeds"}
  rm -rf "$corpus"
  trap - EXIT
done
