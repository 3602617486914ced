#!/usr/bin/env bash
# The command links neither libjpeg nor libwebp (nor libwebpdemux): most runs
# read no JPEG and write no WebP, and each linked library is loaded at every
# start. It still reads JPEG and writes WebP by loading the library when a
# run first needs it, and without it fails only for what needs it, with a
# clear message.
#   codec_library_on_use.sh QUILLFEN_CLI
set -euo pipefail
source "$(dirname "$0")/library_on_use.sh"
not_linked libjpeg libwebp libsharpyuv

mkdir -p "$work/app/res/drawable-hdpi"
# A 16 x 16 JPEG photo (quality 90).
base64 -d >"$work/photo.jpg" <<<'/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAMCAgMCAgMDAwMEAwMEBQgFBQQEBQoHBwYIDAoMDAsKCwsNDhIQDQ4RDgsLEBYQERMUFRUVDA8XGBYUGBIUFRT/2wBDAQMEBAUEBQkFBQkUDQsNFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBT/wAARCAAQABADASIAAhEBAxEB/8QAHwAAAQUBAQEBAQEAAAAAAAAAAAECAwQFBgcICQoL/8QAtRAAAgEDAwIEAwUFBAQAAAF9AQIDAAQRBRIhMUEGE1FhByJxFDKBkaEII0KxwRVS0fAkM2JyggkKFhcYGRolJicoKSo0NTY3ODk6Q0RFRkdISUpTVFVWV1hZWmNkZWZnaGlqc3R1dnd4eXqDhIWGh4iJipKTlJWWl5iZmqKjpKWmp6ipqrKztLW2t7i5usLDxMXGx8jJytLT1NXW19jZ2uHi4+Tl5ufo6erx8vP09fb3+Pn6/8QAHwEAAwEBAQEBAQEBAQAAAAAAAAECAwQFBgcICQoL/8QAtREAAgECBAQDBAcFBAQAAQJ3AAECAxEEBSExBhJBUQdhcRMiMoEIFEKRobHBCSMzUvAVYnLRChYkNOEl8RcYGRomJygpKjU2Nzg5OkNERUZHSElKU1RVVldYWVpjZGVmZ2hpanN0dXZ3eHl6goOEhYaHiImKkpOUlZaXmJmaoqOkpaanqKmqsrO0tba3uLm6wsPExcbHyMnK0tPU1dbX2Nna4uPk5ebn6Onq8vP09fb3+Pn6/9oADAMBAAIRAxEAPwDwy5hWHU7e2QsSTjjtXu+kaWNN8MxNIpDMnTp6V5V8HPCtx4u1x9Xu0KWSNvUsRg4+tetXd1J4u8QwaPpKB4kYK5Q8da/P8040nHFY3Fc37yqrPXZeZ7vh5XUqtDCqXwJOb7H/2Q=='

"$cli" -q --size 0.1 "$work/photo.jpg" "$work/app" >/dev/null || fail "the JPEG source was not read"
copy=$work/app/res/drawable-hdpi/photo.png
if [ -f "$copy" ]; then
  [ "$(png_size "$copy")" = "24 24" ] || fail "the JPEG's copy is $(png_size "$copy"), not 24 24"
else
  fail "no copy of the JPEG source"
fi
"$cli" -q --size 0.1 --format webp --name lossless "$work/photo.jpg" "$work/app" >/dev/null ||
  fail "no WebP copy was written"
[ -s "$work/app/res/drawable-hdpi/lossless.webp" ] || fail "no WebP copy with libwebp"

# Without libjpeg: the JPEG source fails with the cause, a PNG source still works.
status=0
err=$(QUILLFEN_LIBJPEG=/nonexistent/libjpeg.so.62 "$cli" -q --size 0.1 --name other "$work/photo.jpg" "$work/app" 2>&1 >/dev/null) ||
  status=$?
[ "$status" -ne 0 ] || fail "a JPEG source without libjpeg succeeded"
grep -qF "Cannot read image \"$work/photo.jpg\": JPEG sources need libjpeg: /nonexistent/libjpeg.so.62: " <<<"$err" ||
  fail "without libjpeg, the JPEG source's error is: $err"
[ ! -e "$work/app/res/drawable-hdpi/other.png" ] || fail "a copy was written without libjpeg"
if [ -f "$copy" ]; then
  QUILLFEN_LIBJPEG=/nonexistent/libjpeg.so.62 "$cli" -q --size 0.1 --name from_png "$copy" "$work/app" >/dev/null ||
    fail "without libjpeg, a PNG source failed"
  [ -f "$work/app/res/drawable-hdpi/from_png.png" ] || fail "without libjpeg, a PNG source wrote nothing"

  # Without libwebp: WebP copies fail with the cause and nothing is written.
  status=0
  err=$(QUILLFEN_LIBWEBP=/nonexistent/libwebp.so.7 "$cli" -q --size 0.1 --format webp --name nowebp "$copy" "$work/app" 2>&1 >/dev/null) ||
    status=$?
  [ "$status" -ne 0 ] || fail "WebP copies without libwebp succeeded"
  grep -qF "WebP copies need libwebp: /nonexistent/libwebp.so.7: " <<<"$err" ||
    fail "without libwebp, the WebP copies' error is: $err"
  [ ! -e "$work/app/res/drawable-hdpi/nowebp.webp" ] || fail "a WebP copy was written without libwebp"
fi
exit $failed
