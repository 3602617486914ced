# shellcheck shell=bash disable=SC2034  # the variables are for the scripts that source this
# Sourced by the whole-process timing scripts, from the top of the worktree:
# builds the CLI and the bench tool, makes a scratch project with all four
# density folders (removed on exit) and gives the timing helpers.
#   timing_args DEFAULT_RUNS "$@"   sets runs and sides from [RUNS] [SIDE...]
bench_tool=build/bench/quillfen-bench-tool
quillfen_cli=build/cli/quillfen-cli
densities=(ldpi mdpi hdpi xhdpi)

scripts/build --target quillfen-cli quillfen-bench-tool >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
project=$work/app
for density in "${densities[@]}"; do mkdir -p "$project/res/drawable-$density"; done

timing_args() {
  runs=${2:-$1}
  sides=("${@:3}")
  [ ${#sides[@]} -gt 0 ] || sides=(512 1024 2048 4096)
}
# wall_us COMMAND...: one run's wall time in microseconds.
wall_us() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
}
# The median of the microsecond figures on standard input, in ms.
median_ms() { sort -n | awk '{a[NR]=$1} END {printf "%.1f", a[int((NR+1)/2)]/1000}'; }
max_rss_mib() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1 | awk '{printf "%.1f", $1/1024}'; }
ratio() { awk "BEGIN {printf \"%.2f\", $1 / $2}"; }
