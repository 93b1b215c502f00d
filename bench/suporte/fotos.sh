#!/usr/bin/env bash
# The launcher's network process after a ticket with five photos is shown, the page's way (the
# launcher fetches the photos) beside the same five addresses loaded by the web view itself.
#   bench/suporte/fotos.sh [build] [pairs]     (defaults: build/, 5 pairs)
set -uo pipefail
raiz=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$raiz/build}
tmp=$(mktemp -d)
. "$raiz/testes/sessao.sh"
trap 'fechar_sessao; rm -rf "$tmp"' EXIT
abrir_tela "$tmp" && abrir_barramento "$tmp" || exit 1
QUORVEL_BIN=$build/app/quorvel QUORVEL_CAPTURAS=$tmp/capturas node "$raiz/bench/suporte/fotos.js" "${2:-5}"
