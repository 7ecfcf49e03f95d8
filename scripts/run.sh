#!/usr/bin/env bash
# Installs what is missing, builds, starts the fake gateway with its seeded
# world on loopback and opens the client pointed at it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh

PRESET="${ZO_PRESET:-debug}"
BUILD="build/$PRESET"
# Configure once: afterwards the build itself re-runs CMake when a CMake file
# or a source folder's file list changed.
if [ ! -f "$BUILD/build.ninja" ]; then
  cmake --preset "$PRESET" >/dev/null
fi
cmake --build --preset "$PRESET" --target zo8 zo8-gateway

DATA_ROOT="${ZO8_DATA_ROOT:-$HOME/.local/share/zo8-demo}"
PORT="${ZO8_GATEWAY_PORT:-18080}"
# The demo's photo album: pictures of our own under the data root.
ALBUM="$DATA_ROOT/PhotoAlbum"
bash scripts/seed-album.sh "$ALBUM"

# The address book: a copy of the sample vCard (seeded members' numbers and
# some strangers) under the data root; a book of one's own is left alone.
BOOK="$DATA_ROOT/AddressBook/contacts.vcf"
if [ ! -f "$BOOK" ]; then
  mkdir -p "$(dirname "$BOOK")"
  cp testing/addressbook.vcf "$BOOK"
fi

# The position the map screens use when no device answers: inside the
# shipped places (Hangzhou), unless the preferences already hold one.
PREFS="$DATA_ROOT/preferences.json"
mkdir -p "$DATA_ROOT"
FIXED='"LocationFixedLatitude": 30.2741, "LocationFixedLongitude": 120.1551'
if [ ! -s "$PREFS" ] || ! grep -q '"' "$PREFS"; then
  echo "{$FIXED}" > "$PREFS"
elif ! grep -q LocationFixedLatitude "$PREFS"; then
  sed -i "0,/{/s//{$FIXED, /" "$PREFS"
fi

# The gateway keeps its sessions and world changes under the data root, so a
# second run goes on where the first stopped; its request lines go to
# $DATA_ROOT/gateway/gateway.log.
# One gateway serves every member's client: a second run on another data
# root with the same port uses the gateway already listening there.
SERVER="http://127.0.0.1:$PORT"
GATEWAY_PID=
if (exec 3<>"/dev/tcp/127.0.0.1/$PORT") 2>/dev/null; then
  echo "Using the gateway already listening on port $PORT."
else
  "$BUILD/testing/zo8-gateway" --port "$PORT" --world testing/world.json --data "$DATA_ROOT/gateway" &
  GATEWAY_PID=$!
fi
# Other clients of this gateway still running (another member's window).
other_clients() { pgrep -f -- "--server $SERVER( |\$)" >/dev/null; }
# The gateway this run started stops with its client unless other clients
# still use it: then it keeps serving until the last of them closes.
stop_gateway() {
  [ -n "$GATEWAY_PID" ] || return 0
  if other_clients; then
    echo "Other clients still use the gateway on port $PORT: it keeps serving until the last one closes."
    ( while other_clients && kill -0 "$GATEWAY_PID" 2>/dev/null; do sleep 2; done
      kill "$GATEWAY_PID" 2>/dev/null || true ) >/dev/null 2>&1 &
    disown
  else
    kill "$GATEWAY_PID" 2>/dev/null || true
  fi
}
trap stop_gateway EXIT

# The local push stand-in long-polls the gateway, which wakes it when a
# message is queued, and the local map client gets its key (a services.ini of
# one's own is left alone).
SERVICES="$DATA_ROOT/services.ini"
if [ ! -f "$SERVICES" ] || grep -q '^; written by scripts/run.sh' "$SERVICES"; then
  mkdir -p "$DATA_ROOT"
  printf '; written by scripts/run.sh\n[push]\nappId=local\nappKey=local\nappSecret=local\nwakeAddress=http://127.0.0.1:%s/local/wake\n[map]\nkey=local\n[addressBook]\nfile=%s\n' \
    "$PORT" "$BOOK" > "$SERVICES"
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found. To see the window, run this under a virtual display:"
  echo "  xvfb-run -a -s '-screen 0 1024x768x24' bash scripts/run.sh"
  echo "Starting the client on the offscreen platform now."
  export QT_QPA_PLATFORM=offscreen
fi
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi

"$BUILD/zo8/zo8" --data-root "$DATA_ROOT" --server "$SERVER" --photo-album "$ALBUM" "$@"
