#!/usr/bin/env bash
# One file of the real-window tests on a display and session bus of its own.
#   rodar.sh <node> <arquivo.test.js>
set -uo pipefail
tmp=$(mktemp -d)
. "$(dirname "$0")/../sessao.sh"
trap 'fechar_sessao; rm -rf "$tmp"' EXIT
abrir_tela "$tmp" && abrir_barramento "$tmp" || exit 1
# Each case and hook bounds itself (node:test timeouts); ctest bounds the file.
"$1" --test --test-concurrency=1 "$2"
