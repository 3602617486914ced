# shellcheck shell=bash disable=SC2034  # the variables are for the scripts that source this
# Sourced by the whole-process timing scripts, from the top of the worktree:
# builds the CLI and the bench tool, makes a scratch project with all six
# density folders (removed on exit) and gives the helpers of bench/lib.sh.
. bench/lib.sh

quillfen_cli=build/cli/quillfen-cli
densities=(ldpi mdpi hdpi xhdpi xxhdpi xxxhdpi)

scripts/build --target quillfen-cli quillfen-bench-tool >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
project=$work/app
for density in "${densities[@]}"; do mkdir -p "$project/res/drawable-$density"; done
