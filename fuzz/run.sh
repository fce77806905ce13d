#!/bin/sh
# Runs every fuzz target for a while and says what each found.
#   fuzz/run.sh BUILD_DIR [SECONDS_PER_TARGET] [TARGET...]
# Each target starts from the committed seeds (fuzz/corpus/<target>) and
# keeps what it learns in BUILD_DIR/fuzz-corpus/<target>; an input that
# fails is written to BUILD_DIR/fuzz-findings/. Once the fault is mended,
# copy it into fuzz/corpus/<target>/ (as crash-<what>) so it stays mended.
set -u

build=${1:?usage: fuzz/run.sh BUILD_DIR [SECONDS] [TARGET...]}
seconds=${2:-60}
if [ $# -ge 2 ]; then shift 2; else shift 1; fi
here=$(cd "$(dirname "$0")" && pwd)
fuzzer="$build/bin/qz_fuzz"
findings="$build/fuzz-findings"
mkdir -p "$findings"

total=0
for entry in $("$build/bin/qz_fuzz_replay" --list | tr ' ' ':'); do
    name=${entry%%:*}
    maxlen=${entry#*:}
    if [ $# -gt 0 ] && ! printf '%s\n' "$@" | grep -qx "$name"; then
        continue
    fi
    work="$build/fuzz-corpus/$name"
    mkdir -p "$work"
    log="$build/fuzz-$name.log"
    dict=""
    [ -f "$here/dict/$name.dict" ] && dict="-dict=$here/dict/$name.dict"
    before=$(ls "$findings" | grep -c "^$name-")
    echo "== $name: ${seconds} s"
    # shellcheck disable=SC2086
    QZ_FUZZ_TARGET=$name "$fuzzer" -max_total_time="$seconds" -max_len="$maxlen" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/$name-" $dict \
        "$work" "$here/corpus/$name" >"$log" 2>&1
    after=$(ls "$findings" | grep -c "^$name-")
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    found=$((after - before))
    total=$((total + found))
    echo "   $name: ${runs:-?} runs, $(ls "$work" | wc -l) inputs in its corpus, $found findings (log: $log)"
done

if [ "$total" -gt 0 ]; then
    echo "$total findings; the inputs are in $findings"
    exit 1
fi
