#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
#   ./test.sh            the normal build
#   ./test.sh --sanitize the same tests under the address and undefined-behaviour sanitizers
#   ./test.sh --tsan     the same tests under the thread sanitizer
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh

build=build
flags=()
case "${1:-}" in
  --sanitize) build=build-asan; flags=(-DFWK_SANITIZE=ON -DFWK_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug) ;;
  --tsan)     build=build-tsan; flags=(-DFWK_TSAN=ON -DFWK_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug) ;;
  "") ;;
  *) echo "usage: $0 [--sanitize|--tsan]" >&2; exit 2 ;;
esac

cmake -S . -B "$build" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
