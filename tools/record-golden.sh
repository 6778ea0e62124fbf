#!/usr/bin/env bash
# Records tests/tools/golden_outputs.txt from this tree: romrun's outputs for the demo cartridge
# and ../shared/roms. Run it only when a change alters the picture or the sound on purpose, and
# say in the commit which behaviour changed and why.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
cmake --preset native >/dev/null
cmake --build --preset native -j "${TALUVEN_JOBS:-8}" --target romrun demo_cartridge test_tools >/dev/null
TALUVEN_GOLDEN_RECORD=1 build/native/test_tools --gtest_filter='GoldenOutputs.*'
git --no-pager diff --stat -- tests/tools/golden_outputs.txt
