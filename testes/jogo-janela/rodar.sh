#!/bin/sh
# Runs JanelaTeste on a display of its own: Xvfb picks a free number (-displayfd); every wait
# is bounded. Arguments: java, agent archive, class path, picture folder, work folder, and
# optionally the main class (JanelaTeste) and the screen size (1280x800).
set -eu
java=$1 agente=$2 cp=$3 fotos=$4 trabalho=$5 classe=${6:-JanelaTeste} tela=${7:-1280x800}
rm -rf "$trabalho" && mkdir -p "$trabalho/pasta" "$fotos"
Xvfb -displayfd 3 -screen 0 ${tela}x24 -nolisten tcp 3>"$trabalho/display" 2>"$trabalho/xvfb.log" &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
n=0
while [ ! -s "$trabalho/display" ]; do
  n=$((n + 1))
  if [ $n -gt 100 ]; then echo "Xvfb nao abriu" >&2; exit 1; fi
  sleep 0.1
done
DISPLAY=:$(head -n1 "$trabalho/display") LIBGL_ALWAYS_SOFTWARE=1 timeout 120 "$java" -Djava.library.path=/usr/lib/jni \
  -javaagent:"$agente" -cp "$cp" "$classe" "$fotos" "$trabalho/pasta"
