#!/usr/bin/env bash
# Full install from the fake vendor next to curl --parallel-max 6 + sha1sum fetching the same
# files, then a verify-only pass next to find | xargs -P6 sha1sum on the same tree (warm cache),
# each side by side in every round; ends with the medians and their ratios.
# Usage: bench/instalador/medir.sh [build folder]   (QUORVEL_FORNECEDOR_OBJETOS sets the asset
# count, QUORVEL_RODADAS the number of rounds, 7 by default)
set -euo pipefail
raiz=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$raiz/build}
rodadas=${QUORVEL_RODADAS:-7}
bin=$build/bench/instalador/bench_instalador
tmp=$(mktemp -d)
trap 'kill $rede 2>/dev/null || true; rm -rf "$tmp"' EXIT

node "$raiz/testes/rede-falsa/rede-falsa.js" --pasta "$tmp/rede" &
rede=$!
for _ in $(seq 100); do [ -f "$tmp/rede/estado.json" ] && break; sleep 0.1; done
export QUORVEL_CONFIG_TESTE=$tmp/rede/config-teste.json
porta=$(node -e "console.log(require('$tmp/rede/estado.json').porta)")
ms() { date +%s%N | awk '{printf "%.1f", $1/1e6}'; }
campo() { sed -n "s/.*\"$1\":\([0-9.]*\).*/\1/p"; }
mediana() { sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }

conecta=()
for h in meta dados meta-antigo baixar-antigo bibliotecas recursos; do
  conecta+=(--connect-to "$h.fornecedor.test:443:127.0.0.1:$porta")
done
# The launcher trusts the system's CAs and the test CA: so does curl.
cat "$(openssl version -d | sed 's/^OPENSSLDIR: "\(.*\)"$/\1/')/cert.pem" "$tmp/rede/ca.pem" > "$tmp/confianca.pem"

: > "$tmp/instalar.txt"; : > "$tmp/curl.txt"; : > "$tmp/conferir.txt"; : > "$tmp/xargs.txt"
for i in $(seq "$rodadas"); do
  echo "== rodada $i: instalação completa"
  "$bin" "$tmp/rede" "$tmp/r" | tee "$tmp/linha.json"
  campo ms < "$tmp/linha.json" >> "$tmp/instalar.txt"

  if [ "$i" = 1 ]; then
    # The same files with curl: every non-document URL the install asked for.
    node -e "
      const l = require('fs').readFileSync('$tmp/rede/pedidos.jsonl','utf8').trim().split('\n').map(JSON.parse);
      for (const p of l) if (!p.caminho.endsWith('.json')) console.log('url = \"https://' + p.host + p.caminho + '\"\noutput = \"$tmp/c/' + p.host + p.caminho + '\"');
    " > "$tmp/urls.cfg"
  fi
  t0=$(ms)
  curl -s --no-progress-meter --parallel --parallel-max 6 --create-dirs --cacert "$tmp/confianca.pem" "${conecta[@]}" -K "$tmp/urls.cfg"
  find "$tmp/c" -type f -print0 | xargs -0 sha1sum >/dev/null
  t1=$(ms)
  echo "$t1 - $t0" | bc >> "$tmp/curl.txt"
  echo "{\"referencia\":\"curl --parallel-max 6 + sha1sum\",\"arquivos\":$(grep -c '^url' "$tmp/urls.cfg"),\"ms\":$(tail -1 "$tmp/curl.txt")}"

  echo "== rodada $i: só conferência (cache quente)"
  "$bin" "$tmp/rede" "$tmp/r" | tee "$tmp/linha.json"
  campo ms < "$tmp/linha.json" >> "$tmp/conferir.txt"
  t0=$(ms)
  find "$tmp/r" -type f -print0 | xargs -0 -P6 -n 64 sha1sum >/dev/null
  t1=$(ms)
  echo "$t1 - $t0" | bc >> "$tmp/xargs.txt"
  echo "{\"referencia\":\"find | xargs -0 -P6 sha1sum\",\"ms\":$(tail -1 "$tmp/xargs.txt")}"
  rm -rf "$tmp/r" "$tmp/c"
done

mi=$(mediana < "$tmp/instalar.txt"); mc=$(mediana < "$tmp/curl.txt")
mv=$(mediana < "$tmp/conferir.txt"); mx=$(mediana < "$tmp/xargs.txt")
echo "== medianas de $rodadas rodadas"
echo "{\"instalacao_ms\":$mi,\"curl_ms\":$mc,\"razao\":$(echo "scale=2; $mi / $mc" | bc)}"
echo "{\"conferencia_ms\":$mv,\"xargs_ms\":$mx,\"razao\":$(echo "scale=2; $mv / $mx" | bc)}"
