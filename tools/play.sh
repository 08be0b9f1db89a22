#!/usr/bin/env bash
# play.sh -- sets up, builds and starts the game on the bundled demo songs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVINDARO_BENCH=OFF > /dev/null
cmake --build build --target vindaro -j "$(nproc)"
exec ./build/vindaro
