#!/usr/bin/env bash
# Under sudo, what a script wrote in the tree goes back to the user who ran sudo, and nothing
# else changes owner: not root's other files in the tree, not a link's target, not a file
# outside reached through a second name, a link put where a folder was or a bind mount, not
# without sudo. A folder swapped for a link while the walk runs is the case of the link put
# where the folder was: each chown runs from the descriptor of the folder find opened, on the
# entry's own name, so no path is looked up a second time.
#   devolver.sh <source folder>
set -euo pipefail
fonte=$(cd "$1" && pwd)
tmp=$(mktemp -d)
montado=
trap '[ -z "$montado" ] || umount "$montado"; rm -rf "$tmp"' EXIT
falha() { echo "FALHOU: $*" >&2; exit 1; }

a=$tmp/arvore
mkdir -p "$a/scripts" "$a/build/sub" "$a/build-sanitizado" "$a/node_modules/p" "$a/web" "$tmp/fora/pasta"
cp "$fonte/scripts/devolver-ao-usuario" "$a/scripts/"
touch "$a/build/a" "$a/build/sub/b" "$a/build-sanitizado/c" "$a/node_modules/p/d" "$a/web/e" \
  "$tmp/fora/c" "$tmp/fora/duro" "$tmp/fora/pasta/f"
ln -s "$tmp/fora/c" "$a/build/elo"
ln "$tmp/fora/duro" "$a/build/duro"
ln -s "$tmp/fora/pasta" "$a/build/trocada"
# Only a real root can give files away (not one mapped in a user namespace).
chown 65534:65534 "$tmp/fora/c" 2>/dev/null || { echo "sem root de verdade: nada a conferir"; exit 77; }
chown 0:0 "$tmp/fora/c"
mkdir "$a/build/montado"
if mount --bind "$tmp/fora" "$a/build/montado" 2>/dev/null; then
  montado=$a/build/montado
else
  echo "sem bind mount aqui: esse caso fica de fora"
fi
dono() { stat -c %u:%g "$1"; }

for ambiente in "" "SUDO_UID=0 SUDO_GID=0"; do
  env $ambiente "$a/scripts/devolver-ao-usuario"
  [ "$(dono "$a/build/sub/b")" = 0:0 ] || falha "sem sudo de outro usuário ($ambiente), o dono mudou"
done

SUDO_UID=65534 SUDO_GID=65534 "$a/scripts/devolver-ao-usuario"
for f in build build/a build/sub build/sub/b build-sanitizado build-sanitizado/c node_modules node_modules/p/d; do
  [ "$(dono "$a/$f")" = 65534:65534 ] || falha "$a/$f ficou de $(dono "$a/$f")"
done
[ "$(stat -c %u "$a/build/elo")" = 65534 ] || falha "o elo ficou de root"
# What the scripts did not write stays root's, and so does everything outside the tree.
for f in "$a" "$a/scripts" "$a/scripts/devolver-ao-usuario" "$a/web" "$a/web/e" "$tmp/fora" "$tmp/fora/c" \
  "$tmp/fora/duro" "$tmp/fora/pasta" "$tmp/fora/pasta/f"; do
  [ "$(dono "$f")" = 0:0 ] || falha "$f mudou de dono: $(dono "$f")"
done
echo "o que os scripts gravaram na árvore voltou ao usuário, e só isso"
