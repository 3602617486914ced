# shellcheck shell=bash disable=SC2034  # the variables are for the scripts that source this
# Shell helpers for the whole-process timings; sourced, not run, from the top
# of the worktree.

bench_tool=build/bench/quillfen-bench-tool

# timing_args DEFAULT_RUNS "DEFAULT_SIDES" "$@": sets runs and sides from a
# script's [RUNS] [SIDE...].
timing_args() {
  runs=${3:-$1}
  read -r -a sides <<<"$2"
  [ $# -le 3 ] || sides=("${@:4}")
}

# wall_us COMMAND...: one run's wall time in microseconds.
wall_us() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
}

# median_ms: the median of the microsecond figures on stdin, in ms.
median_ms() { sort -n | awk '{a[NR]=$1} END {printf "%.1f", a[int((NR+1)/2)]/1000}'; }

# median: the median of the numbers on stdin, as they are.
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# kib_to_mib KIB: KiB as MiB with one decimal.
kib_to_mib() { awk "BEGIN {printf \"%.1f\", $1 / 1024}"; }

# max_rss_mib COMMAND...: the peak memory (max RSS) of one run, in MiB.
max_rss_mib() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1 | awk '{printf "%.1f", $1/1024}'; }

# ratio A B: A / B with two decimals.
ratio() { awk "BEGIN {printf \"%.2f\", $1 / $2}"; }
