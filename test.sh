#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
#   ./test.sh            the normal build
#   ./test.sh --sanitize the same tests under the address and undefined-behaviour sanitizers
#   ./test.sh --tsan     the same tests under the thread sanitizer
#   ./test.sh --extra-fonts  installs more fonts (URW, Noto) and runs the GUI tests again: they must not see them
set -euo pipefail
cd "$(dirname "$0")"
extra_fonts=()
[ "${1:-}" = --extra-fonts ] && extra_fonts=(fonts-urw-base35 fonts-noto-core)
./scripts/install-deps.sh "${extra_fonts[@]}"

build=build
flags=()
case "${1:-}" in
  --sanitize) build=build-asan; flags=(-DFWK_SANITIZE=ON -DFWK_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug) ;;
  --tsan)     build=build-tsan; flags=(-DFWK_TSAN=ON -DFWK_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug) ;;
  --extra-fonts|"") ;;
  *) echo "usage: $0 [--sanitize|--tsan|--extra-fonts]" >&2; exit 2 ;;
esac

cmake -S . -B "$build" -G Ninja "${flags[@]}" >/dev/null
export QT_QPA_PLATFORM=offscreen

if [ "$build" = build-tsan ]; then
  # Qt is not built for the thread sanitizer: only the test programs that do not link it are built and run.
  programs=()
  for target in $(cmake --build "$build" --target help | grep -oE '^test_[a-z_]+:' | tr -d ':' | grep -v '_autogen'); do
    # The last command of a program is its link, which names every library it loads.
    if ! ninja -C "$build" -t commands "$target" | tail -n 1 | grep -q 'Qt6'; then
      programs+=("$target")
    fi
  done
  # The engine's tests load Qt through the print library: only its threaded tests run here, which touch no Qt.
  engine_threaded='*SortFilter*:*Worker*:*Parallel*:*Thread*'
  echo "thread sanitizer: ${programs[*]} test_dataengine ($engine_threaded)"
  cmake --build "$build" -j "$(nproc)" --target "${programs[@]}" test_dataengine
  export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
  for target in "${programs[@]}"; do
    "$build/tests/$target" --gtest_brief=1
  done
  "$build/tests/test_dataengine" --gtest_brief=1 --gtest_filter="$engine_threaded"
  exit 0
fi

cmake --build "$build" -j "$(nproc)"
if [ ${#extra_fonts[@]} -gt 0 ]; then
  # The test programs read only their own font configuration: with more fonts on the machine, they still pass.
  ctest --test-dir "$build" --output-on-failure -j "$(nproc)" -L gui
  exit 0
fi
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
