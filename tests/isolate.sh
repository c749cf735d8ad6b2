#!/bin/sh
# Runs one test with a fresh HOME and working folder, removed afterwards.
root=$(mktemp -d "${TMPDIR:-/tmp}/quorlin-test.XXXXXX") || exit 1
mkdir -p "$root/home" "$root/work"
chmod 700 "$root/home"
trap 'rm -rf "$root"' EXIT INT TERM
cd "$root/work" || exit 1
HOME="$root/home" XDG_RUNTIME_DIR="$root/home" "$@"
