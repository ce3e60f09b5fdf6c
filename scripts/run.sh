#!/usr/bin/env bash
# Sets up, builds and starts the program. Arguments go to the program (e.g. --data-root DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
exec build/bin/quorvane "$@"
