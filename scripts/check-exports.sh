#!/usr/bin/env bash
# check-exports.sh LIB EXPECTED: the library's defined dynamic symbols are exactly the
# names in EXPECTED (one per line).
set -euo pipefail
lib=$1 expected=$2
actual=$(nm -D --defined-only "$lib" | awk '{print $3}' | grep -v '^$' | sed 's/@.*//' | sort -u)
want=$(grep -v '^#' "$expected" | grep -v '^$' | sort -u)
if [ "$actual" != "$want" ]; then
  echo "exported names of $lib differ from $expected:"
  diff <(echo "$want") <(echo "$actual") || true
  exit 1
fi
echo "$(echo "$want" | wc -l) names exported, as listed"
