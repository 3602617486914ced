# What the tests of libraries loaded on first use share; sourced with the
# command's path as $1. Sets cli, work (removed at exit) and failed.
cli=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
  echo "$*" >&2
  failed=1
}

# Fails for each library (a file name's start) that the command links.
not_linked() {
  local needed
  needed=$(readelf -d "$cli" | sed -n -E 's/.*\(NEEDED\).*\[(.*)\]/\1/p')
  [ -n "$needed" ] || fail "no NEEDED entries read from $cli"
  for library in "$@"; do
    if grep -q "^$library" <<<"$needed"; then fail "$cli links $library: $(grep "^$library" <<<"$needed")"; fi
  done
}

# The PNG header's width and height, as "W H".
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}'; }
