#!/usr/bin/env bash
# make run: opens the bundled demo record in the viewer; without a display it draws the
# record's first page to a PNG instead and says where it is.
set -euo pipefail
build=${1:-build}
demo="$build/share/demo.segd"
varnel="$build/bin/varnel"
if [[ ! -x "$varnel" || ! -f "$demo" ]]; then
    echo "run: $varnel or $demo is missing; run 'make build' first" >&2
    exit 1
fi
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
    echo "Opening $demo in the viewer"
    exec "$varnel" "$demo"
fi
picture="$build/demo-page.png"
"$varnel" render "$demo" -o "$picture" --gain-mode normalised
echo "No display (DISPLAY and WAYLAND_DISPLAY are unset): the demo record's first page is in"
echo "  $(cd "$(dirname "$picture")" && pwd)/$(basename "$picture")"
