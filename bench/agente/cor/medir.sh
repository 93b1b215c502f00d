#!/bin/sh
# The colour pass and the menu blur at 1920 x 1080 under Mesa, in a real LWJGL window on an
# Xvfb of its own (the window test tier's runner). Arguments: build folder, frames per kind.
set -eu
raiz=$(cd "$(dirname "$0")/../../.." && pwd)
build=$(cd "${1:-$raiz/build}" && pwd)
quadros=${2:-300}
jt=$build/testes/jogo-teste
trabalho=$build/bench/agente/cor-trabalho
cp=$build/bench/agente/cor:/usr/share/java/lwjgl.jar:$jt/jogo:$jt/lwjgl:/usr/share/java/jinput.jar:/usr/share/java/asm.jar
# rodar.sh passes the picture folder and the game folder; the frame count goes in the environment.
QUORVEL_QUADROS=$quadros exec "$raiz/testes/jogo-janela/rodar.sh" java "$build/agente/korrin-cliente.jar" "$cp" \
  "$trabalho/fotos" "$trabalho" BenchCor 1920x1080
