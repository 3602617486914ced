#!/usr/bin/env bash
# Every option that `quillfen-cli --help` lists is in the manual page and in
# the bash completion, and the completion offers the values of --unit.
#   options_documented.sh QUILLFEN_CLI MAN_PAGE COMPLETION
set -euo pipefail
cli=$1 page=$2 completion=$3
failed=0
fail() {
  echo "$*" >&2
  failed=1
}

# The option column of the help text: "  -j, --jobs N    ..." gives "-j, --jobs N".
columns=$("$cli" --help | sed -n -E 's/^  +(-[^ ].*[^ ])  +.*$/\1/p; s/^  +(-[^ ]+( [^ ]+)?)$/\1/p')
mapfile -t options < <(grep -oE -- '(^|[ ,])-{1,2}[A-Za-z0-9][-A-Za-z0-9]*' <<<"$columns" | tr -d ' ,')
[ ${#options[@]} -ge 5 ] || fail "no options found in the help text: $columns"
units=$(sed -n -E 's/^--unit ([a-z|]+).*/\1/p' <<<"$columns" | tr '|' ' ')
[ -n "$units" ] || fail "no --unit values found in the help text"

for option in "${options[@]}"; do
  grep -qF -- "${option//-/\\-}" "$page" || fail "$page does not describe $option"
done

# bash-completion's own helpers, then the completion itself.
source /usr/share/bash-completion/bash_completion
source "$completion"
complete_words() {
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE="${COMP_WORDS[*]}"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _quillfen_cli
  printf '%s\n' "${COMPREPLY[@]}"
}
# Options of check and fill are offered after their command.
offered=$(complete_words quillfen-cli -; complete_words quillfen-cli check -; complete_words quillfen-cli fill -)
for option in "${options[@]}"; do
  grep -qxF -- "$option" <<<"$offered" || fail "the completion does not offer $option"
done
offered=$(complete_words quillfen-cli --unit '')
for unit in $units; do
  grep -qxF -- "$unit" <<<"$offered" || fail "the completion does not offer --unit $unit"
done
offered=$(complete_words quillfen-cli check --rule '')
rules=$("$cli" check --rule none . 2>&1 | sed -n -E 's/.*the rules are (.*)$/\1/p' | tr -d ',') || true
[ -n "$rules" ] || fail "no rules named in check --rule's usage error"
for rule in $rules; do
  grep -qxF -- "$rule" <<<"$offered" || fail "the completion does not offer --rule $rule"
done
exit $failed
