#!/usr/bin/env bash
# The launcher's network process after a ticket with five photos is shown, the page's way (the
# launcher fetches the photos) beside the same five addresses loaded by the web view itself.
#   bench/suporte/fotos.sh [build] [pairs]     (defaults: build/, 5 pairs)
raiz=$(cd "$(dirname "$0")/../.." && pwd)
exec "$raiz/bench/na-tela.sh" "${1:-$raiz/build}" "$raiz/bench/suporte/fotos.js" "${2:-5}"
