#!/usr/bin/env bash
# Fills a photo album folder for the demo client with pictures and a short
# video of our own, drawn by ffmpeg's test sources. Leaves a folder that
# already exists alone. Usage: scripts/seed-album.sh <folder>
set -euo pipefail

ALBUM="${1:?album folder}"
# QR pictures for the scanner (a sample page of the gateway on its default
# port 18080, a member, the company, a discussion that asks to be let in);
# added to an existing album too.
qr_pictures() {
  for f in "$(dirname "$0")/../testing/album/"QR_*.png; do
    [ -f "$1/$(basename "$f")" ] || cp "$f" "$1/"
  done
}
if [ -d "$ALBUM" ]; then qr_pictures "$ALBUM"; exit 0; fi
if ! command -v ffmpeg >/dev/null; then
  echo "ffmpeg missing: the demo album stays empty" >&2
  mkdir -p "$ALBUM"
  exit 0
fi

# A folder of this run's own: runs side by side (the random-input runs) draw
# at once, and the first to finish puts its album in place.
mkdir -p "$(dirname "$ALBUM")"
TMP="$(mktemp -d "$ALBUM.partial.XXXXXX")"
trap 'rm -rf "$TMP"' EXIT
mkdir -p "$TMP/旅行"

picture() {  # source, file
  ffmpeg -nostdin -loglevel error -y -f lavfi -i "$1" -frames:v 1 -q:v 3 "file:$2"
}

picture "mandelbrot=size=1200x1600:start_scale=2.5" "$TMP/IMG_0001.jpg"
picture "testsrc2=size=1600x1200" "$TMP/IMG_0002.jpg"
picture "smptehdbars=size=1280x720" "$TMP/IMG_0003.jpg"
picture "life=size=640x640:mold=10:ratio=0.3:death_color=#1E6FD9:life_color=#F2C14E" "$TMP/IMG_0004.png"
picture "cellauto=size=900x1200:rule=110" "$TMP/IMG_0005.jpg"
picture "mandelbrot=size=2000x1500:start_x=-0.75:start_y=0.1:start_scale=0.4" "$TMP/旅行/IMG_0101.jpg"
picture "rgbtestsrc=size=1024x768" "$TMP/旅行/IMG_0102.jpg"
ffmpeg -nostdin -loglevel error -y -f lavfi -i "testsrc=size=320x240:rate=15:duration=4" \
  -pix_fmt yuv420p "file:$TMP/VID_0001.mp4"

qr_pictures "$TMP"
chmod 755 "$TMP"
mv -T "$TMP" "$ALBUM" 2>/dev/null || qr_pictures "$ALBUM"
