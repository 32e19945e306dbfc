#!/usr/bin/env bash
# Installs what is missing, builds, and starts Fernwick.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)"
if [ -x build/app/fwk ]; then
  exec build/app/fwk "$@"
fi
echo "The program fwk is not there yet: the libraries are built, the application is not."
