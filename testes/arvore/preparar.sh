#!/usr/bin/env bash
# The README's one-time set-up (preparar --so-instalar) installs and ends: it neither
# configures nor builds, so the build that follows runs as the user, configured once; without
# it, preparar still configures and builds, as scripts/rodar and scripts/testar need.
#   preparar.sh <source folder>
set -euo pipefail
fonte=$(cd "$1" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
falha() { echo "FALHOU: $*" >&2; exit 1; }

# A copy of the scripts alone, with stand-ins that record what preparar asks of the system:
# every package installed, apt-get and cmake only noted.
mkdir -p "$tmp/arvore/scripts" "$tmp/bin"
cp "$fonte/scripts/preparar" "$fonte/scripts/devolver-ao-usuario" "$tmp/arvore/scripts/"
registro=$tmp/registro
cat >"$tmp/bin/dpkg-query" <<'FIM'
#!/usr/bin/env bash
shift 2
for p in "$@"; do printf '%s\tinstall ok installed\n' "$p"; done
FIM
for programa in apt-get cmake; do
  printf '#!/usr/bin/env bash\necho "%s $*" >>"%s"\n' "$programa" "$registro" >"$tmp/bin/$programa"
done
chmod +x "$tmp/bin/"*

preparar() { : >"$registro"; mkdir -p "$tmp/build"; PATH="$tmp/bin:$PATH" QUORVEL_BUILD="$tmp/build" "$tmp/arvore/scripts/preparar" "$@"; }

for argumentos in "--so-instalar" "--ferramentas-de-teste --so-instalar" "--so-instalar --ferramentas-de-teste"; do
  # shellcheck disable=SC2086
  preparar $argumentos || falha "preparar $argumentos terminou com $?"
  [ ! -s "$registro" ] || falha "preparar $argumentos chamou: $(cat "$registro")"
done

preparar --ferramentas-de-teste --build-de-teste || falha "preparar --build-de-teste terminou com $?"
grep -q '^cmake -S \. -B .*-DQUORVEL_TESTES=ON' "$registro" || falha "a build de teste não foi configurada"
grep -q '^cmake --build ' "$registro" || falha "a build de teste não foi feita"
! grep -q '^apt-get' "$registro" || falha "com tudo instalado, apt-get rodou"
echo "--so-instalar só instala; sem ele, preparar configura e faz a build"
