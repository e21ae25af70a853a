#!/bin/bash
# Regenerates the game's assets in data/ (sprites, font, tiles, pictures,
# sounds) with tools/make_assets.py. Installs the Debian packages the
# generator needs when they are missing. Shaders in data/shader/ are not
# touched. Usage: tools/make_assets.sh [data-dir]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=tools/deps.sh
source "$here/deps.sh"
install_packages python3 python3-pil vorbis-tools fonts-dejavu-core
exec /usr/bin/python3 "$here/make_assets.py" "$@"
