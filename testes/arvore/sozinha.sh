#!/usr/bin/env bash
# The source tree stands on its own: a copy of it in a folder with nothing beside it
# configures, and builds the agent archive and the test game, both checked against the client
# mapping, which must come from inside the tree.
#   sozinha.sh <source folder>
set -euo pipefail
fonte=$(cd "$1" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
falha() { echo "FALHOU: $*" >&2; exit 1; }

# What a clone holds: the tracked files as they are now, plus new files not ignored; a tree
# without git (an exported one) is copied as it is, without build folders.
mkdir -p "$tmp/so/arvore" "$tmp/build"
copia=$tmp/so/arvore
if git -C "$fonte" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$fonte" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
    tar -c --null -T - -f -) | tar -x -C "$copia"
else
  tar -C "$fonte" --exclude='./build*' --exclude=./node_modules -c -f - . | tar -x -C "$copia"
fi
[ "$(ls -A "$tmp/so")" = arvore ] || falha "a pasta da cópia tem vizinhos"

# No file of the tree names a folder beside the repository.
if grep -rIn --exclude-dir=node_modules -e '\.\./shared' -e '/work/[s]hared' "$copia"; then
  falha "a árvore cita uma pasta de fora do repositório"
fi

log=$tmp/build/configurar.txt
t0=$SECONDS
cmake -S "$copia" -B "$tmp/build" -G Ninja -DQUORVEL_TESTES=ON -DQUORVEL_CCACHE=OFF >"$log" 2>&1 ||
  { tail -n 30 "$log"; falha "o configure da cópia falhou"; }
referencia=$(realpath -m "$(sed -n 's/^QUORVEL_REFERENCIA:INTERNAL=//p' "$tmp/build/CMakeCache.txt")")
case "$referencia" in
  "$copia"/*) ;;
  *) falha "o mapeamento vem de fora da cópia: '$referencia'" ;;
esac
t1=$SECONDS
cmake --build "$tmp/build" -j2 --target agente_jar jogo_teste >"$tmp/build/construir.txt" 2>&1 ||
  { tail -n 30 "$tmp/build/construir.txt"; falha "o arquivo do agente ou o jogo de teste não foi construído"; }
[ -s "$tmp/build/agente/korrin-cliente.jar" ] || falha "sem korrin-cliente.jar"
echo "ok: a cópia configura em $((t1 - t0)) s e constrói o agente e o jogo de teste em $((SECONDS - t1)) s, sozinha"
