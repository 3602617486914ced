#!/usr/bin/env bash
# The command links neither librsvg nor what it brings (cairo, GLib, Pango...),
# nor libxml2 and its ICU; it still draws SVG sources and reads XML by
# loading each library when a run first needs it, and without one fails only
# for what needs it, with a clear message.
#   svg_library_on_use.sh QUILLFEN_CLI
set -euo pipefail
source "$(dirname "$0")/library_on_use.sh"
not_linked librsvg libcairo libglib libgobject libgio libpango libharfbuzz libxml2 libicu

mkdir -p "$work/app/res/drawable-hdpi"
printf '%s' "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 40 30'><circle cx='20' cy='15' r='12' fill='#3366cc'/></svg>" >"$work/logo.svg"

"$cli" -q --size 0.5 "$work/logo.svg" "$work/app" >/dev/null || fail "the SVG source was not drawn"
copy=$work/app/res/drawable-hdpi/logo.png
if [ -f "$copy" ]; then
  [ "$(png_size "$copy")" = "120 90" ] || fail "the SVG's copy is $(png_size "$copy"), not 120 90"
else
  fail "no copy of the SVG source"
fi

# Without librsvg: the SVG source fails with the cause, a PNG source still works.
status=0
err=$(QUILLFEN_LIBRSVG=/nonexistent/librsvg-2.so.2 "$cli" -q --size 0.5 --name other "$work/logo.svg" "$work/app" 2>&1 >/dev/null) ||
  status=$?
[ "$status" -ne 0 ] || fail "an SVG source without librsvg succeeded"
grep -qF "Cannot read image \"$work/logo.svg\": SVG sources need librsvg: /nonexistent/librsvg-2.so.2: " <<<"$err" ||
  fail "without librsvg, the SVG source's error is: $err"
[ ! -e "$work/app/res/drawable-hdpi/other.png" ] || fail "a copy was written without librsvg"
if [ -f "$copy" ]; then
  QUILLFEN_LIBRSVG=/nonexistent/librsvg-2.so.2 "$cli" -q --size 0.25 --name from_png "$copy" "$work/app" >/dev/null ||
    fail "without librsvg, a PNG source failed"
  [ -f "$work/app/res/drawable-hdpi/from_png.png" ] || fail "without librsvg, a PNG source wrote nothing"
fi
# Without libxml2: an SVG converted to a vector drawable fails with the cause.
status=0
err=$(QUILLFEN_LIBXML2=/nonexistent/libxml2.so.2 "$cli" -q --format vector --name mark "$work/logo.svg" "$work/app" 2>&1 >/dev/null) ||
  status=$?
[ "$status" -ne 0 ] || fail "a vector conversion without libxml2 succeeded"
grep -qF "reading XML needs libxml2: /nonexistent/libxml2.so.2: " <<<"$err" ||
  fail "without libxml2, the conversion's error is: $err"
[ ! -e "$work/app/res/drawable/mark.xml" ] || fail "a vector drawable was written without libxml2"
"$cli" -q --format vector --name mark "$work/logo.svg" "$work/app" >/dev/null || fail "the SVG was not converted with libxml2"
[ -f "$work/app/res/drawable/mark.xml" ] || fail "no vector drawable written with libxml2"
exit $failed
