#!/usr/bin/env bash
# Runs the camera probe under Wine and compares what it printed, and what the
# camera commands wrote to the debugger output, with what they must be when
# no camera is attached.
# Usage: check_probe.sh PROBE.exe WINEPREFIX WORKDIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
probe="$1"
export WINEPREFIX="$2"
work="$3"
mkdir -p "$work"

# A private 64-bit prefix, no display and no offer to install Mono or Gecko:
# nothing may wait for a user.
export WINEARCH=win64
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEDEBUG=-all
unset DISPLAY WAYLAND_DISPLAY
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  if ! timeout 300 wineboot --init </dev/null >"$work/wineboot.log" 2>&1; then
    cat "$work/wineboot.log"
    echo "could not create the Wine prefix $WINEPREFIX"
    exit 1
  fi
  wineserver -w
fi

# Wine's debugstr channel is where OutputDebugStringA's text becomes visible.
status=0
WINEDEBUG=-all,+debugstr timeout 300 wine "$probe" </dev/null >"$work/stdout.raw" 2>"$work/stderr.txt" ||
  status=$?
tr -d '\r' <"$work/stdout.raw" >"$work/transcript.txt"
sed -n 's/^.*:debugstr:OutputDebugStringA //p' "$work/stderr.txt" >"$work/traces.txt"

failed=0
if [ "$status" -ne 0 ]; then
  echo "the probe exited with $status"
  cat "$work/stderr.txt"
  failed=1
fi
if ! diff -u "$here/expected_output.txt" "$work/transcript.txt"; then
  echo "the probe's standard output differs from the expected one (above)"
  failed=1
fi
if ! diff -u "$here/expected_traces.txt" "$work/traces.txt"; then
  echo "the debugger output differs from the expected one (above)"
  failed=1
fi

echo "debugger output seen under Wine:"
sed 's/^/  /' "$work/traces.txt"
if [ "$failed" -ne 0 ]; then
  echo "camera probe under Wine: FAILED"
  exit 1
fi
echo "camera probe under Wine: $(grep -c '^= ' "$work/transcript.txt") commands and $(wc -l <"$work/traces.txt") traces as expected"
