#!/usr/bin/env bash
# Installs what is missing, builds the program (only it and what it links: ./test.sh builds the tests and
# benchmarks), and starts Fernwick.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)" --target fwk
exec build/app/fwk "$@"
