#!/usr/bin/env bash
# Runs a command (by default the Windows workflow: cross-build, then every test under Wine) in a
# Wine environment of its own, and exits with the command's status.
#
# - a fresh Wine prefix in a temporary folder, removed afterwards;
# - one persistent wineserver, started and warmed up before the command, so that no server is
#   started by a test and holds ctest's output pipe open after the test ends;
# - the crash debugger switched off, so that a crashing program exits with its exception code
#   instead of 0;
# - no diagnostics of Wine's own (WINEDEBUG=-all), no Mono or Gecko installer at first start.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -eq 0 ]; then
    set -- cmake --workflow --preset windows
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/quenmar-wine.XXXXXX")
export WINEPREFIX="$work/prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$WINEPREFIX"

cleanup() {
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT

wineserver -p </dev/null >/dev/null 2>&1
wineboot --init </dev/null >/dev/null 2>&1
# "false" is no debugger Wine can start, so a crashing process ends with its exception code.
aedebug='HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug'
wine reg add "$aedebug" /v Debugger /t REG_SZ /d false /f </dev/null >/dev/null 2>&1
wine reg add "$aedebug" /v Auto /t REG_SZ /d 1 /f </dev/null >/dev/null 2>&1

"$@"
