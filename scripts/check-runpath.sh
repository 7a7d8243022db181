#!/usr/bin/env bash
# check-runpath.sh FOLDER...: every ELF program and library under the folders has RUNPATH
# (and RPATH) entries that are absolute or start with $ORIGIN. An empty entry (glibc reads
# it as the current folder) or a relative one fails, naming the file.
set -uo pipefail
bad=0 checked=0
while IFS= read -r -d '' f; do
  [ "$(head -c 4 "$f" 2>/dev/null)" = $'\177ELF' ] || continue
  checked=$((checked + 1))
  while IFS= read -r path; do
    while IFS= read -r e; do
      case "$e" in
        /* | '$ORIGIN' | '$ORIGIN/'* | '${ORIGIN}' | '${ORIGIN}/'*) ;;
        '') echo "$f: empty entry in [$path]"; bad=1 ;;
        *) echo "$f: relative entry '$e' in [$path]"; bad=1 ;;
      esac
    done < <(printf '%s\n' "$path" | awk -F: '{ for (i = 1; i <= NF || i == 1; i++) print $i }')
  done < <(readelf -d "$f" 2>/dev/null | sed -n 's/.*(R\(UN\)\{0,1\}PATH).*\[\(.*\)\]$/\2/p')
done < <(find "$@" -type f -print0)
[ "$checked" -gt 0 ] || { echo "no programs or libraries under $*"; exit 1; }
[ "$bad" -eq 0 ] && echo "$checked programs and libraries: every RUNPATH entry absolute or \$ORIGIN"
exit "$bad"
