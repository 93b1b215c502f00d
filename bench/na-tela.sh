#!/usr/bin/env bash
# Runs a node bench of the real window on a display and session bus of its own, against the
# launcher of a build.
#   bench/na-tela.sh <build> <bench.js> [arguments...]
set -uo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
build=$1
shift
tmp=$(mktemp -d)
. "$raiz/testes/sessao.sh"
trap 'fechar_sessao; rm -rf "$tmp"' EXIT
abrir_tela "$tmp" && abrir_barramento "$tmp" || exit 1
QUORVEL_BIN=$build/app/quorvel QUORVEL_CAPTURAS=$tmp/capturas node "$@"
