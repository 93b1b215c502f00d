#!/usr/bin/env bash
# Under sudo, what a script wrote in the tree goes back to the user who ran sudo, and nothing
# else changes owner: not a link's target, not a file beside the tree, not without sudo.
#   devolver.sh <source folder>
set -euo pipefail
fonte=$(cd "$1" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
falha() { echo "FALHOU: $*" >&2; exit 1; }

mkdir -p "$tmp/arvore/scripts" "$tmp/arvore/build/sub" "$tmp/fora"
cp "$fonte/scripts/devolver-ao-usuario" "$tmp/arvore/scripts/"
touch "$tmp/arvore/build/a" "$tmp/arvore/build/sub/b" "$tmp/fora/c"
ln -s "$tmp/fora/c" "$tmp/arvore/build/elo"
# Only a real root can give files away (not one mapped in a user namespace).
chown 65534:65534 "$tmp/fora/c" 2>/dev/null || { echo "sem root de verdade: nada a conferir"; exit 77; }
chown 0:0 "$tmp/fora/c"
dono() { stat -c %u:%g "$1"; }

for ambiente in "" "SUDO_UID=0 SUDO_GID=0"; do
  env $ambiente "$tmp/arvore/scripts/devolver-ao-usuario"
  [ "$(dono "$tmp/arvore/build/sub/b")" = 0:0 ] || falha "sem sudo de outro usuário ($ambiente), o dono mudou"
done

SUDO_UID=65534 SUDO_GID=65534 "$tmp/arvore/scripts/devolver-ao-usuario"
for f in "" build build/a build/sub build/sub/b scripts scripts/devolver-ao-usuario; do
  [ "$(dono "$tmp/arvore/$f")" = 65534:65534 ] || falha "$tmp/arvore/$f ficou de $(dono "$tmp/arvore/$f")"
done
[ "$(stat -c %u "$tmp/arvore/build/elo")" = 65534 ] || falha "o elo ficou de root"
[ "$(dono "$tmp/fora/c")" = 0:0 ] || falha "o alvo do elo, fora da árvore, mudou de dono"
echo "tudo o que root gravou na árvore voltou ao usuário"
