#!/usr/bin/env bash
# Installs the Debian 12 packages that building (and, with --test, testing) Quorvane needs,
# then configures and builds into build/. Safe to run again: installed packages are skipped.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(build-essential cmake ninja-build pkg-config
          qt6-base-dev libdxflib-dev libxlsxwriter-dev libzip-dev libpugixml-dev
          libgtest-dev
          fonts-wqy-microhei xdg-utils qt6-translations-l10n)
if [[ "${1:-}" == "--test" ]]; then
  # Independent readers the test suite checks our DXF and workbook files with, and the formatter
  # scripts/check_format.sh runs.
  packages+=(python3-ezdxf libreoffice-calc-nogui poppler-utils clang-format)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# QV_WERROR=ON (as CI sets it) makes every compiler warning stop the build.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_WERROR="${QV_WERROR:-OFF}"
cmake --build build --parallel "$(nproc)"
