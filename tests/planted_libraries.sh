#!/usr/bin/env bash
# planted_libraries.sh PLANTED PROGRAM [ARGS...]: runs the program from a folder holding a
# copy of PLANTED under the name of every library the program loads (ldd); PLANTED leaves a
# marker file there when loaded, and none may appear. (The kernel implementation names are
# planted by the dispatcher's own test, from its list.)
set -euo pipefail
planted=$1
shift
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
names=$(ldd "$1" | awk '$2 == "=>" || $1 ~ /^lib/ {print $1}' | sed 's#.*/##')
for n in $names; do cp "$planted" "$folder/$n"; done
echo "planted: $(ls "$folder" | tr '\n' ' ')"
(cd "$folder" && "$@" >/dev/null)
markers=$(cd "$folder" && ls loaded-* 2>/dev/null || true)
if [ -n "$markers" ]; then
  echo "loaded from the current folder: $markers"
  exit 1
fi
echo "no planted library was loaded"
