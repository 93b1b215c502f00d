#!/bin/sh
# Fuzzes the agent's channel handler for SECONDS seconds on the test game of BUILD_DIR.
# Exits non-zero on a fault, whose input is written to BUILD_DIR/fuzz/agente/.
#   rodar.sh BUILD_DIR SECONDS [SEED]         the seed makes a run repeat itself
#   rodar.sh BUILD_DIR --reproduzir FILE      replays a written failure (.bin or .seq)
set -eu
if [ $# -lt 2 ] || [ $# -gt 3 ]; then
  echo "uso: $0 BUILD_DIR SEGUNDOS [SEMENTE] | BUILD_DIR --reproduzir ARQUIVO" >&2
  exit 2
fi
aqui=$(cd "$(dirname "$0")" && pwd)
saida=$(cd "$1" && pwd)/fuzz/agente
[ -f "$saida/ambiente.sh" ] || { echo "$saida/ambiente.sh: construa com -DQUORVEL_TESTES=ON" >&2; exit 2; }
. "$saida/ambiente.sh"
opcoes="-Xmx384m -Xss1m -Djava.awt.headless=true"
if [ "$2" = "--reproduzir" ]; then
  [ $# -eq 3 ] || { echo "uso: $0 BUILD_DIR --reproduzir ARQUIVO" >&2; exit 2; }
  exec "$JAVA" $opcoes -cp "$CP" FuzzCanal --reproduzir "$3" "$saida"
fi
exec "$JAVA" $opcoes -cp "$CP" FuzzCanal "$aqui/semente" "$saida" "$2" ${3:+"$3"}
