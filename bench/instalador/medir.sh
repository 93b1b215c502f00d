#!/usr/bin/env bash
# Full install from the fake vendor next to curl --parallel --parallel-max 6 + sha1sum fetching
# the same URLs (documents included), then a verify-only pass next to the five documents with
# curl + find | xargs -P6 -n64 sha1sum on the same tree (warm cache). Every side is timed as a
# whole process, pinned to the same cores; the two sides alternate which goes first; a first,
# cold round is run and dropped. Ends with the medians and their ratios (ours / reference), and
# the reference's fixed cost (the same commands for one document) with the ratio without it.
# The fake vendor's files are served to both sides by a pool of processes
# (fornecedor-estatico.js) on other cores, so its one thread is not what is measured.
# Usage: bench/instalador/medir.sh [build folder]
#   QUORVEL_RODADAS          measured rounds (pairs), 7 by default
#   QUORVEL_FORNECEDOR_OBJETOS  asset objects of the fake vendor (1000 by default)
#   QUORVEL_FORNECEDOR_TAMANHOS "reais" (default): files of a real client's sizes (bench/README.md);
#                            anything else: the test suite's files of a few bytes
#   QUORVEL_NUCLEOS          cores both sides run on (taskset list), "2,3" by default
#   QUORVEL_NUCLEOS_FORNECEDOR  cores of the vendor's pool (taskset list), "4-7" by default;
#                            one serving process per core
#   QUORVEL_BENCH_INSTALADOR the binary measured (another build's, to compare)
#   QUORVEL_CARGA_SUJA_MB    before each timed side of the install pairs, another program's
#                            unwritten data of this many MiB (dd, no sync) on the same file
#                            system, deleted after; 0 (default): none
set -euo pipefail
raiz=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$raiz/build}
rodadas=${QUORVEL_RODADAS:-7}
nucleos=${QUORVEL_NUCLEOS:-2,3}
nucleos_fornecedor=${QUORVEL_NUCLEOS_FORNECEDOR:-4-7}
suja_mb=${QUORVEL_CARGA_SUJA_MB:-0}
bin=${QUORVEL_BENCH_INSTALADOR:-$build/bench/instalador/bench_instalador}
tmp=$(mktemp -d)
rede=; pool=
trap 'kill $rede $pool 2>/dev/null || true; rm -rf "$tmp"' EXIT

# The fake network, off the measured cores, writes every vendor file out for the pool.
export QUORVEL_FORNECEDOR_TAMANHOS=${QUORVEL_FORNECEDOR_TAMANHOS:-reais}
QUORVEL_FORNECEDOR_EXPORTAR=$tmp/arquivos taskset -c "$nucleos_fornecedor" \
  node "$raiz/testes/rede-falsa/rede-falsa.js" --pasta "$tmp/rede" &
rede=$!
for _ in $(seq 300); do [ -f "$tmp/rede/estado.json" ] && break; sleep 0.1; done
[ -f "$tmp/rede/estado.json" ] || { echo "a rede falsa não subiu" >&2; exit 1; }
export QUORVEL_CONFIG_TESTE=$tmp/rede/config-teste.json
porta=$(node -e "console.log(require('$tmp/rede/estado.json').porta)")
agora() { date +%s%N; }
mediana() { sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }

# curl's redirections of the vendor's hosts to port $1.
conectar_em() {
  conecta=()
  for h in meta dados meta-antigo baixar-antigo bibliotecas recursos; do
    conecta+=(--connect-to "$h.fornecedor.test:443:127.0.0.1:$1")
  done
}
# The launcher trusts the system's CAs and the test CA: so does curl.
cat "$(openssl version -d | sed 's/^OPENSSLDIR: "\(.*\)"$/\1/')/cert.pem" "$tmp/rede/ca.pem" > "$tmp/confianca.pem"

# Another program's dirty data beside the measured side: written, never synced.
sujar() {
  [ "$suja_mb" -gt 0 ] || return 0
  dd if=/dev/zero of="$tmp/sujo" bs=1M count="$suja_mb" status=none
}
limpar_sujo() { rm -f "$tmp/sujo"; }

# Wall time in ms of one whole process on the measured cores; `sujo` first: with the load.
medir() {
  sync
  if [ "$1" = sujo ]; then
    shift
    sujar
  fi
  local t0 t1
  t0=$(agora)
  taskset -c "$nucleos" "$@" > "$tmp/saida" || { cat "$tmp/saida" >&2; echo "falhou: $*" >&2; exit 1; }
  t1=$(agora)
  limpar_sujo
  echo "$(( (t1 - t0) / 1000 ))" | awk '{printf "%.1f", $1/1000}'
}

# The references run in a child bash: the connect-to list goes there as text.
curl_de() {
  local conecta
  read -ra conecta <<< "$conecta_txt"
  curl -s --no-progress-meter --fail --parallel --parallel-max 6 --create-dirs --cacert "$tmp/confianca.pem" \
    "${conecta[@]}" -K "$1"
}
instalar_ref() { curl_de "$tmp/urls.cfg" && find "$tmp/c" -type f -print0 | xargs -0 -P6 -n64 sha1sum >/dev/null; }
# The reference's fixed cost: the same commands for one document (curl's start, its CA bundle,
# one connection, one sha1sum), whatever the number of files.
fixo_ref() { curl_de "$tmp/um.cfg" && find "$tmp/u" -type f -print0 | xargs -0 -P6 -n64 sha1sum >/dev/null; }
conferir_ref() { curl_de "$tmp/docs.cfg" && find "$tmp/r" -type f -print0 | xargs -0 -P6 -n64 sha1sum >/dev/null; }
export -f curl_de instalar_ref conferir_ref fixo_ref
export tmp

# The URLs of one install, from a first run against the fake network that is not counted.
"$bin" "$tmp/rede" "$tmp/r" > /dev/null
node -e "
  const fs = require('fs');
  const l = fs.readFileSync('$tmp/rede/pedidos.jsonl','utf8').trim().split('\n').map(JSON.parse);
  const cfg = (p, pasta) => 'url = \"https://' + p.host + p.caminho + '\"\noutput = \"$tmp/' + pasta + '/' + p.host + p.caminho + '\"';
  fs.writeFileSync('$tmp/urls.cfg', l.map((p) => cfg(p, 'c')).join('\n') + '\n');
  fs.writeFileSync('$tmp/docs.cfg', l.filter((p) => p.caminho.endsWith('.json')).map((p) => cfg(p, 'd')).join('\n') + '\n');
"
arquivos=$(grep -c '^url' "$tmp/urls.cfg")
pedidos_na_rede=$(wc -l < "$tmp/rede/pedidos.jsonl")
sed "/^output/ s|\"$tmp/d/|\"$tmp/u/|" "$tmp/docs.cfg" | head -2 > "$tmp/um.cfg"
rm -rf "$tmp/r"

# From here on both sides fetch from the pool: the launcher through a copy of the settings
# whose vendor hosts lead to the pool's port, curl through its connect-to list.
taskset -c "$nucleos_fornecedor" node "$raiz/bench/instalador/fornecedor-estatico.js" --arquivos "$tmp/arquivos" \
  --rede "$tmp/rede" --processos "$(taskset -c "$nucleos_fornecedor" nproc)" --estado "$tmp/pool.json" &
pool=$!
for _ in $(seq 300); do [ -f "$tmp/pool.json" ] && break; sleep 0.1; done
[ -f "$tmp/pool.json" ] || { echo "o servidor do fornecedor não subiu" >&2; exit 1; }
porta=$(node -e "console.log(require('$tmp/pool.json').porta)")
node -e "
  const fs = require('fs');
  const c = JSON.parse(fs.readFileSync('$QUORVEL_CONFIG_TESTE', 'utf8'));
  c.resolver = c.resolver.map((r) => r.split(':')[0].endsWith('.fornecedor.test')
    ? r.replace(/:[0-9]+\$/, ':$porta') : r);
  fs.writeFileSync('$tmp/config-bench.json', JSON.stringify(c));
"
export QUORVEL_CONFIG_TESTE=$tmp/config-bench.json
conectar_em "$porta"
export conecta_txt="${conecta[*]}"

: > "$tmp/instalar.txt"; : > "$tmp/curl.txt"; : > "$tmp/conferir.txt"; : > "$tmp/xargs.txt"; : > "$tmp/fixo.txt"
for i in $(seq 0 "$rodadas"); do
  # Round 0 is the cold one, run and dropped.
  nosso_i() { medir sujo "$bin" "$tmp/rede" "$tmp/r"; }
  ref_i() { medir sujo bash -c instalar_ref; }
  if (( i % 2 )); then a=$(nosso_i); b=$(ref_i); else b=$(ref_i); a=$(nosso_i); fi
  nosso_c() { medir "$bin" "$tmp/rede" "$tmp/r"; }
  ref_c() { medir bash -c conferir_ref; }
  if (( i % 2 )); then c=$(nosso_c); d=$(ref_c); else d=$(ref_c); c=$(nosso_c); fi
  f=$(medir bash -c fixo_ref)
  rm -rf "$tmp/r" "$tmp/c" "$tmp/d" "$tmp/u"
  echo "{\"rodada\":$i,\"instalacao_ms\":$a,\"curl_ms\":$b,\"conferencia_ms\":$c,\"xargs_ms\":$d,\"fixo_ms\":$f}"
  [ "$i" = 0 ] && continue
  echo "$f" >> "$tmp/fixo.txt"
  echo "$a $b" >> "$tmp/instalar.txt"
  echo "$c $d" >> "$tmp/conferir.txt"
done

# Nothing measured went to the fake network itself.
if [ "$(wc -l < "$tmp/rede/pedidos.jsonl")" != "$pedidos_na_rede" ]; then
  echo "falhou: pedidos medidos chegaram à rede falsa, não ao servidor do fornecedor" >&2
  exit 1
fi

# Medians of each side and of the pairs' ratios.
resumo() {
  local m_nosso m_ref razao
  m_nosso=$(awk '{print $1}' "$1" | mediana)
  m_ref=$(awk '{print $2}' "$1" | mediana)
  razao=$(awk '{printf "%.3f\n", $1 / $2}' "$1" | mediana)
  echo "{\"$2_ms\":$m_nosso,\"referencia\":\"$3\",\"referencia_ms\":$m_ref,\"razao\":$razao}"
}
mb=$(du -sm --apparent-size "$tmp/arquivos" | cut -f1)
echo "== medianas de $rodadas pares ($arquivos URLs, ${mb} MiB no fornecedor, tamanhos $QUORVEL_FORNECEDOR_TAMANHOS," \
  "núcleos $nucleos, fornecedor nos núcleos $nucleos_fornecedor, carga suja ${suja_mb} MiB)"
resumo "$tmp/instalar.txt" instalacao "curl --parallel --parallel-max 6 + xargs -P6 -n64 sha1sum"
resumo "$tmp/conferir.txt" conferencia "curl dos 5 documentos + xargs -P6 -n64 sha1sum"
# What the reference's fixed cost is, and the install's ratio against the reference without it.
fixo=$(mediana < "$tmp/fixo.txt")
razao_sem=$(awk -v f="$fixo" '$2 > f {printf "%.3f\n", $1 / ($2 - f)}' "$tmp/instalar.txt" | mediana)
echo "{\"custo_fixo_da_referencia_ms\":$fixo,\"razao_instalacao_sem_o_custo_fixo\":${razao_sem:-null}}"
