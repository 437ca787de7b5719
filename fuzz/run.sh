#!/usr/bin/env bash
# Runs every fuzz target for a bounded time and prints executions and findings per target.
#   fuzz/run.sh BUILD_DIR SECONDS [PARALLEL] [TARGET...]
# Each target starts from its committed seeds (fuzz/seeds/<target>), the test fixtures of its
# kind (tests/fixtures/<target>), the files of its kind in the generated sample tree and what
# earlier runs kept (BUILD_DIR/fuzz-corpus/<target>). A finding stops libFuzzer; the target is
# then started again on the time left, without the input that stopped it, a few times at most. Every new fault is copied to
# fuzz/findings/<target>/, which `make test` replays.
set -uo pipefail

build=${1:?build dir}
seconds=${2:?seconds per target}
parallel=${3:-1}
shift 3 2>/dev/null || shift $#
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$build" && pwd)

# target | share of SECONDS in % | max input length | seconds an input may take | sample-tree files
# BMP and GIF mostly exercise Qt's own readers, so they get a short run. A target's malloc
# limit is its own (kfuzz::kTargets), given by the program itself. An RTF input is read and laid
# out as the view shows it: the largest inputs that Qt lays out in linear time (64 KB of text in
# tables four deep, a thousand table rows) take 1 to 4 s in this build the first time, and Qt's
# search of fallback fonts for each style and script adds up to a second; one that takes more
# than 10 s, on a machine however shared, lays out in more than linear time.
targets=(
  "rtf      | 100 | 65536 | 10 | *.rtf"
  "jpeg     | 100 | 65536 | 10 | *.jpg *.jpeg"
  "bmp      |  20 | 65536 | 10 | *.bmp"
  "gif      |  20 | 65536 | 10 | *.gif"
  "wav      | 100 | 65536 | 10 | *.wav"
  "codepage | 100 |  4096 | 10 | *.pas *.txt"
  "paths    | 100 |   512 | 10 |"
  "metafile | 100 | 65536 | 10 |"
)
max_restarts=10

export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
# Fontconfig and SDL keep caches for the life of the process; the test suites suppress the same.
export LSAN_OPTIONS="suppressions=$here/../tests/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

trim() { local s=$1; s=${s#"${s%%[![:space:]]*}"}; echo "${s%"${s##*[![:space:]]}"}"; }

# Every starting input of one target linked into one folder under the SHA-1 of its content,
# the name libFuzzer gives a finding: an input that breaks the target is then taken out by name,
# so that the next start does not stop on it again. Sample-tree files match in any letter case.
link_inputs() {
  local name=$1 patterns=$2 out=$build/fuzz-inputs/$1
  rm -rf "$out"; mkdir -p "$out"
  {
    local dir
    for dir in "$here/seeds/$name" "$here/../tests/fixtures/$name"; do
      [ -d "$dir" ] && find "$dir" -type f -print0
    done
    if [ -n "$patterns" ]; then
      local tree args=() p
      for p in $patterns; do args+=(-iname "$p" -o); done
      unset 'args[${#args[@]}-1]'
      for tree in "$build"/content-tree "$here"/../build*/content-tree; do
        [ -d "$tree" ] || continue
        find "$tree" -type f \( "${args[@]}" \) -size -1024k -print0
        break
      done
    fi
  } | while IFS= read -r -d '' f; do ln -sf "$f" "$out/$(sha1sum <"$f" | cut -c1-40)"; done
}

# What a finding broke: the sanitizer's or the check's message and the first frame in our code.
signature_of() {
  local first frame
  first=$(grep -m1 -E 'runtime error:|ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|fuzz check failed' "$1" |
          sed -E 's/==[0-9]+==//g; s/0x[0-9a-f]+//g; s/\(malloc\([0-9]+\)\)/(malloc)/')
  frame=$(grep -E '^ +#[0-9]+ .* in (kp::|kfuzz::)' "$1" | grep -v 'kfuzz::Require' | head -1 |
          sed -E 's/^ +#[0-9]+ 0x[0-9a-f]+ in //')
  echo "$first @ $frame"
}

run_target() {
  local line=$1 name share maxlen timeout patterns
  IFS='|' read -r name share maxlen timeout patterns <<<"$line"
  name=$(trim "$name"); share=$(trim "$share"); maxlen=$(trim "$maxlen"); timeout=$(trim "$timeout")
  patterns=$(trim "$patterns")
  local budget=$(( seconds * share / 100 )); [ "$budget" -ge 1 ] || budget=1
  local exe=$build/fuzz/fuzz_$name corpus=$build/fuzz-corpus/$name
  local artifacts=$build/fuzz-artifacts/$name/ log=$build/fuzz-logs/$name.log
  mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
  : >"$log"; rm -f "$build/fuzz-logs/$name.findings"
  # Earlier findings stay out: each would stop the run at once; the replay suite checks them.
  link_inputs "$name" "$patterns"
  local inputs=$build/fuzz-inputs/$name
  # The format's own words (fuzz/dicts/<target>.dict) help mutations past its parser's checks.
  local dict=()
  [ -f "$here/dicts/$name.dict" ] && dict=(-dict="$here/dicts/$name.dict")
  local start=$SECONDS execs=0 runs=0 found=() signatures=() known=() run_log=$build/fuzz-logs/$name.run
  rm -rf "$artifacts"; mkdir -p "$artifacts"
  # Committed findings that still fail: what they break is known, not found again.
  local f
  for f in "$here/findings/$name"/*; do
    [ -f "$f" ] || continue
    "$exe" "$f" >"$run_log" 2>&1 && continue
    signatures+=("$(signature_of "$run_log")")
    known+=("$(basename "$f")")
  done
  while :; do
    local left=$(( budget - (SECONDS - start) ))
    [ "$left" -ge 1 ] && [ "$runs" -le "$max_restarts" ] || break
    runs=$((runs + 1))
    "$exe" -max_total_time="$left" -max_len="$maxlen" -timeout="$timeout" -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$artifacts" "${dict[@]}" "$corpus" "$inputs" >"$run_log" 2>&1
    local rc=$? n
    cat "$run_log" >>"$log"
    n=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$run_log" | tail -1 | grep -o '[0-9]*$')
    execs=$((execs + ${n:-0}))
    [ "$rc" -eq 0 ] && break
    # One fixture per fault: a shallow fault is found again on every restart.
    local unit signature
    unit=$(grep -o "Test unit written to .*" "$run_log" | tail -1 | sed 's/^Test unit written to //')
    signature=$(signature_of "$run_log")
    if [ -n "$unit" ] && [ -f "$unit" ]; then
      rm -f "$corpus/${unit##*-}" "$inputs/${unit##*-}"
      if printf '%s\n' "${signatures[@]}" | grep -qxF -- "$signature"; then
        rm -f "$unit"
      else
        signatures+=("$signature")
        found+=("$(basename "$unit")")
        mkdir -p "$here/findings/$name"
        cp "$unit" "$here/findings/$name/"
        echo "$name: $(basename "$unit"): $signature" >>"$build/fuzz-logs/$name.findings"
      fi
    fi
  done
  rm -f "$run_log"
  printf '%-9s %8ds %12d %9d %6d   %s\n' "$name" "$((SECONDS - start))" "$execs" "${#found[@]}" "${#known[@]}" \
    "$( [ ${#found[@]} -gt 0 ] && echo "new in fuzz/findings/$name/, log $log")" >"$build/fuzz-logs/$name.summary"
}

selected=("$@")
lines=()
for line in "${targets[@]}"; do
  name=$(trim "${line%%|*}")
  if [ ${#selected[@]} -eq 0 ] || printf '%s\n' "${selected[@]}" | grep -qx "$name"; then lines+=("$line"); fi
done

mkdir -p "$build/fuzz-logs"
running=0
for line in "${lines[@]}"; do
  name=$(trim "${line%%|*}")
  rm -f "$build/fuzz-logs/$name.summary"
  echo "fuzzing $name ..."
  run_target "$line" &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then wait -n; running=$((running - 1)); fi
done
wait

echo
# findings: faults new in this run; known: committed findings that still fail.
printf '%-9s %9s %12s %9s %6s\n' target time executions findings known
total=0 known=0
for line in "${lines[@]}"; do
  name=$(trim "${line%%|*}")
  cat "$build/fuzz-logs/$name.summary"
  total=$(( total + $(awk '{print $4}' "$build/fuzz-logs/$name.summary") ))
  known=$(( known + $(awk '{print $5}' "$build/fuzz-logs/$name.summary") ))
done
for line in "${lines[@]}"; do
  name=$(trim "${line%%|*}")
  [ -f "$build/fuzz-logs/$name.findings" ] && cat "$build/fuzz-logs/$name.findings"
done
[ "$known" -eq 0 ] || echo "$known committed finding(s) still fail: \`make test\` reports them."
if [ "$total" -gt 0 ]; then
  echo "$total new finding(s) copied under fuzz/findings/: commit them; \`make test\` replays them."
  exit 1
fi
echo "No new findings."
