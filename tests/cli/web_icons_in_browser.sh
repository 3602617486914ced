#!/usr/bin/env bash
# The web app's icons and manifest as a browser loads them: the launcher run
# on a Flutter-shaped web folder, served over local HTTP (a page from file://
# may not fetch), and a test page in a copy of it that fetches the manifest,
# loads every manifest icon and every <link rel=icon|apple-touch-icon|manifest>
# target of index.html into an Image, and writes each one's decoded size into
# the page; headless Chromium prints the page, and each size must be the one
# stated.
#   web_icons_in_browser.sh QUILLFEN_CLI
set -euo pipefail
cli=$1
browser=$(command -v chromium || command -v chromium-browser || true)
if [ -z "$browser" ]; then
  echo "chromium is not installed (scripts/install-deps installs it)" >&2
  exit 1
fi
work=$(mktemp -d)
server=
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# Flutter's web template, with a favicon.ico the site already had.
mkdir -p "$work/root/web/icons"
cat >"$work/root/web/manifest.json" <<'JSON'
{
    "name": "my_app",
    "short_name": "my_app",
    "start_url": ".",
    "display": "standalone",
    "background_color": "#0175C2",
    "theme_color": "#0175C2",
    "icons": [
        {
            "src": "icons/Icon-192.png",
            "sizes": "192x192",
            "type": "image/png"
        },
        {
            "src": "icons/Icon-maskable-512.png",
            "sizes": "512x512",
            "type": "image/png",
            "purpose": "maskable"
        }
    ]
}
JSON
cat >"$work/root/web/index.html" <<'HTML'
<!DOCTYPE html>
<html>
<head>
  <meta charset="UTF-8">
  <link rel="apple-touch-icon" href="icons/Icon-192.png">
  <link rel="icon" type="image/png" href="favicon.png"/>
  <title>my_app</title>
  <link rel="manifest" href="manifest.json">
</head>
<body></body>
</html>
HTML
printf 'old' >"$work/root/web/favicon.ico"
python3 - "$work/fg.png" <<'PY'
import struct, sys, zlib
side = 96
rows = b"".join(b"\0" + b"".join(
    bytes((30, 140, 220, 255)) if (x - 48) ** 2 + (y - 48) ** 2 <= 40 ** 2 else bytes(4)
    for x in range(side)) for y in range(side))
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 6, 0, 0, 0))
       + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
open(sys.argv[1], "wb").write(png)
PY

"$cli" --launcher --platforms web "$work/fg.png" "$work/root" >/dev/null

cp -r "$work/root/web" "$work/site"
cat >"$work/site/quillfen-test.html" <<'HTML'
<!DOCTYPE html>
<html><head><meta charset="UTF-8"></head>
<body><pre id="result"></pre>
<script>
const lines = [];
function say(line) { lines.push(line); }
function size(url) {
  return new Promise(resolve => {
    const image = new Image();
    image.onload = () => resolve(image.naturalWidth + "x" + image.naturalHeight);
    image.onerror = () => resolve("error");
    image.src = url;
  });
}
async function run() {
  const page = new DOMParser().parseFromString(await (await fetch("index.html")).text(), "text/html");
  const links = [...page.querySelectorAll("link[rel=icon], link[rel=apple-touch-icon], link[rel=manifest]")];
  const manifestUrl = page.querySelector("link[rel=manifest]").getAttribute("href");
  const response = await fetch(manifestUrl);
  say((response.ok ? "PASS" : "FAIL") + " manifest " + manifestUrl + " " + response.status);
  const manifest = await response.json();
  for (const icon of manifest.icons) {
    const got = await size(new URL(icon.src, response.url).href);
    say((got === icon.sizes ? "PASS" : "FAIL") + " manifest-icon " + icon.src + " " + got + " stated " + icon.sizes);
  }
  for (const link of links) {
    const href = link.getAttribute("href");
    if (link.rel === "manifest") continue;
    const got = await size(href);
    say((got !== "error" ? "PASS" : "FAIL") + " link-" + link.rel + " " + href + " " + got);
  }
  for (const [file, wanted] of [["favicon.png", "32x32"], ["apple-touch-icon.png", "180x180"], ["favicon.ico", "48x48"]]) {
    const got = await size(file);
    say((got === wanted ? "PASS" : "FAIL") + " file " + file + " " + got + " stated " + wanted);
  }
}
run().catch(error => say("FAIL script " + error)).finally(() => {
  document.getElementById("result").textContent = lines.join("\n") + "\nDONE";
});
</script></body></html>
HTML

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server --bind 127.0.0.1 --directory "$work/site" "$port" >"$work/server.log" 2>&1 &
server=$!
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/index.html')" 2>/dev/null && break
  sleep 0.1
done

sandbox=()
[ "$(id -u)" = 0 ] && sandbox=(--no-sandbox)
dom=$(timeout 120 "$browser" --headless "${sandbox[@]}" --disable-gpu --no-first-run --user-data-dir="$work/profile" \
  --virtual-time-budget=20000 --dump-dom "http://127.0.0.1:$port/quillfen-test.html" 2>"$work/browser.log" || true)
result=$(sed -n '/<pre id="result">/,/DONE/p' <<<"$dom" | sed -e 's/.*<pre id="result">//')
echo "$result"
if ! grep -q DONE <<<"$result"; then
  echo "the page did not finish; the browser said:" >&2
  tail -20 "$work/browser.log" >&2
  exit 1
fi
passed=$(grep -c '^PASS' <<<"$result" || true)
failed=$(grep -c '^FAIL' <<<"$result" || true)
# Four manifest icons, two links, three files and the manifest itself.
if [ "$failed" != 0 ] || [ "$passed" -lt 10 ]; then
  echo "$passed passed, $failed failed" >&2
  exit 1
fi
