#!/usr/bin/env bash
# screenshot.sh [BUILD]: the pictures of README.md and docs/user-guide.md, made from the
# program itself on a virtual display: the real window with the demo record (ImageMagick's
# `import` of the X window), and each dialog and the header window (varnel-shots).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
out=$root/docs/images
demo=$build/share/demo.segd

for tool in xvfb-run import xwininfo; do
    if ! command -v "$tool" >/dev/null; then
        echo "screenshot: $tool is missing (apt-get install xvfb x11-utils imagemagick)" >&2
        exit 1
    fi
done
cmake --build "$build" --target varnel_app varnel-shots demo_record >/dev/null
mkdir -p "$out"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Display settings for a first look at a shot: peak-normalised at 6 dB, VA fill with a
# navy-to-red gradient (the 668-byte settings record, little-endian).
perl -e '
  my $s = pack("A4 A4 l<7 A4 A256 l<2 f< l<2 f<2 l< f<3 l<2 f< A256 l<7 l< f<4 l<3",
    "10", "3", 0, 1, 0, 0, 1, 0x800000, 0x0000FF, "1", "", 0, 0, 6, 0, 1, 24, 6,
    0, 1, 2, 20, 0, 1, 12, "", 0, 0, 0, 1, 0, 0, 0, 0, 5, 12, 100, 150, 1, 1, 0);
  length($s) == 668 or die "settings record of " . length($s) . " bytes\n";
  print $s;' >"$work/Varnel.def"

# The real window: started on the demo record, photographed once it is up.
VARNEL_SETTINGS="$work/Varnel.def" xvfb-run -a -s "-screen 0 1280x860x24" bash -c '
    "$1" "$2" &
    pid=$!
    for i in $(seq 1 100); do
        id=$(xwininfo -root -tree | awk "/Varnel - SEGD Viewer\"/ {print \$1; exit}")
        [ -n "$id" ] && break
        sleep 0.2
    done
    [ -n "$id" ] || { echo "screenshot: the window did not appear" >&2; kill $pid; exit 1; }
    sleep 2   # the record loads and the page is drawn
    import -window "$id" "$3"
    kill $pid
' _ "$build/bin/varnel" "$demo" "$out/viewer.png"

# The dialogs and the header window.
VARNEL_SETTINGS="$work/Varnel.def" xvfb-run -a -s "-screen 0 1280x860x24" \
    "$build/bin/varnel-shots" "$demo" "$out"
echo "screenshot: pictures written to $out"
ls "$out"
