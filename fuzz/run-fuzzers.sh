#!/usr/bin/env bash
# run-fuzzers.sh BUILD SECONDS [TARGET...]
#
# Runs the fuzz targets of BUILD (configured with -DVARNEL_FUZZ=ON, target fuzz_targets
# built) FUZZ_JOBS at a time (default 2), each for SECONDS, over its corpus in
# BUILD/fuzz-corpus/<target> (new inputs are added there), then replays every input kept
# in fuzz/regressions/<target>/. Prints one line per target: executions, coverage, corpus,
# peak memory and time; the libFuzzer logs are in BUILD/fuzz-logs/. Exits 1 when a target
# crashed, hung, leaked, ran out of memory or failed a check; the input that did it is in
# BUILD/fuzz-artifacts/<target>/. With FUZZ_NEW_FINDINGS=report (what CI uses) a finding of
# this run is printed with its input but does not fail the run: a time-limited fuzz run is not
# reproducible, and CI must not pass or fail by chance. The kept regression inputs always fail
# the run when one fails again.
set -uo pipefail

if [[ $# -lt 2 ]]; then
    echo "usage: $0 BUILD SECONDS [TARGET...]" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
seconds=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
jobs=${FUZZ_JOBS:-2}
all=(loader seg2_descriptors header_records segd_headers field_convert sample_convert sercel408
     sercel388 quick408 vqc88 io_system_two seg2_headers page_display seg2_loader)
targets=("$@")
[[ ${#targets[@]} -eq 0 ]] && targets=("${all[@]}")

# Input size limits, dictionaries and the largest single allocation per target: none needs
# more than a few megabytes for its largest input (the loader's trace store stays within a
# small multiple of its 128 kB file), so memory sized from a count in the input shows.
options_for() {
    local d=$here/dictionaries
    case $1 in
        loader | header_records) echo "-max_len=131072 -dict=$d/segd.dict" ;;
        seg2_descriptors) echo "-max_len=65536 -dict=$d/seg2.dict" ;;
        seg2_loader) echo "-max_len=131072 -dict=$d/seg2.dict" ;;
        seg2_headers) echo "-max_len=64 -dict=$d/seg2.dict" ;;
        field_convert) echo "-max_len=512 -dict=$d/text.dict" ;;
        page_display) echo "-max_len=16384 -dict=$d/text.dict" ;;
        sample_convert) echo "-max_len=4096 -dict=$d/segd.dict" ;;
        vqc88) echo "-max_len=4096 -dict=$d/segd.dict" ;;
        quick408) echo "-max_len=2048 -dict=$d/segd.dict" ;;
        sercel408 | sercel388) echo "-max_len=1100 -dict=$d/segd.dict" ;;
        *) echo "-max_len=64 -dict=$d/segd.dict" ;;
    esac
}

mkdir -p "$build/fuzz-logs"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

run_one() {
    local name=$1
    local bin=$build/bin/fuzz_$name
    local corpus=$build/fuzz-corpus/$name
    local artifacts=$build/fuzz-artifacts/$name
    local log=$build/fuzz-logs/$name.log
    mkdir -p "$corpus" "$artifacts"
    local start end rc
    start=$(date +%s)
    # shellcheck disable=SC2046
    "$bin" "$corpus" $(options_for "$name") -max_total_time="$seconds" -timeout=25 \
        -rss_limit_mb=2048 -malloc_limit_mb=64 -artifact_prefix="$artifacts/" -print_final_stats=1 >"$log" 2>&1
    rc=$?
    end=$(date +%s)
    local runs cov peak
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | awk '{print $2}')
    peak=$(grep -o 'stat::peak_rss_mb: *[0-9]*' "$log" | awk '{print $2}')
    cov=$(grep -E '^#[0-9]+' "$log" | grep -o 'cov: [0-9]* ft: [0-9]* corp: [0-9]*/[0-9a-zA-Z]*' | tail -1)
    local verdict=ok
    [[ $rc -ne 0 ]] && verdict="FAILED (exit $rc, see $log)"
    printf '%-17s %10s runs  %-40s peak %5s MB  %4ss  %s\n' "$name" "${runs:-?}" "${cov:-?}" \
        "${peak:-?}" "$((end - start))" "$verdict" >"$build/fuzz-logs/$name.summary"
    return $rc
}

failed=0
running=0
for name in "${targets[@]}"; do
    if [[ ! -x $build/bin/fuzz_$name ]]; then
        echo "no fuzz target $name in $build (build the fuzz_targets target)" >&2
        exit 2
    fi
    run_one "$name" &
    running=$((running + 1))
    if [[ $running -ge $jobs ]]; then
        wait -n || failed=1
        running=$((running - 1))
    fi
done
while [[ $running -gt 0 ]]; do
    wait -n || failed=1
    running=$((running - 1))
done
for name in "${targets[@]}"; do cat "$build/fuzz-logs/$name.summary"; done
if [[ $failed -ne 0 && ${FUZZ_NEW_FINDINGS:-fail} == report ]]; then
    echo "NEW FUZZ FINDINGS (reported, not failing this run): inputs under $build/fuzz-artifacts/"
    find "$build/fuzz-artifacts" -type f -printf '  %p\n'
    failed=0
fi

# The kept regression inputs, each run once through its target.
for name in "${targets[@]}"; do
    dir=$here/regressions/$name
    [[ -d $dir ]] || continue
    mapfile -t inputs < <(find "$dir" -type f ! -name '*.md' | sort)
    [[ ${#inputs[@]} -eq 0 ]] && continue
    if "$build/bin/fuzz_$name" "${inputs[@]}" >"$build/fuzz-logs/$name.replay.log" 2>&1; then
        echo "$name: ${#inputs[@]} regression inputs replayed"
    else
        echo "$name: a regression input fails again, see $build/fuzz-logs/$name.replay.log"
        failed=1
    fi
done
exit $failed
