#!/bin/bash
# Survey speed: `varnel info --json` over a folder of records against one `varnel info` per
# record. The batch must cost no more per record than a single run.
#   bash bench/survey_info.sh [BUILD_DIR] [RECORDS]    (default: build, 1000)
# The records (about 1 MB each, from the record writer) live in a temporary folder that is
# deleted at the end.
set -euo pipefail
build=${1:-build}
count=${2:-1000}
singles=${SINGLES:-50}
bin="$build/bin"
dir=$(mktemp -d /tmp/varnel-survey-XXXXXX)
trap 'rm -rf "$dir"' EXIT

# 60 seismic traces x 4000 samples x 4 bytes: about 1 MB.
"$bin/segd-write" -q --traces 60 --samples 4000 --aux 0 -o "$dir/shot1.segd"
for ((i = 2; i <= count; i++)); do cp "$dir/shot1.segd" "$dir/shot$i.segd"; done
size=$(stat -c %s "$dir/shot1.segd")

now() { date +%s.%N; }
start=$(now)
"$bin/varnel" info --json "$dir" >"$dir.jsonl"
batch=$(echo "$(now) - $start" | bc -l)
lines=$(wc -l <"$dir.jsonl")
rm -f "$dir.jsonl"

start=$(now)
for ((i = 1; i <= singles; i++)); do "$bin/varnel" info --json "$dir/shot$i.segd" >/dev/null; done
single=$(echo "$(now) - $start" | bc -l)

per_batch=$(echo "1000 * $batch / $count" | bc -l)
per_single=$(echo "1000 * $single / $singles" | bc -l)
printf 'records: %d of %d bytes (%d JSON lines)\n' "$count" "$size" "$lines"
printf 'varnel info --json FOLDER: %.2f s, %.2f ms a record\n' "$batch" "$per_batch"
printf 'varnel info --json FILE:   %.2f ms a record (%d runs)\n' "$per_single" "$singles"
if (($(echo "$per_batch <= $per_single" | bc -l))); then echo "batch per record <= single: yes"
else echo "batch per record <= single: NO"; exit 1; fi
