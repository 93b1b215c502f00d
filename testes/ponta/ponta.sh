#!/usr/bin/env bash
# End-to-end runs of the real launcher under the test display.
#   ponta.sh <quorvel> <build folder> inicio|entrega|porta_ocupada|porta_com_marca|sem_tela|entrou|jogou|atualizou|simulacao
# Each run has its own data and config folders and its own free port.
# Each run also has its own display and D-Bus session, so no other run's window can cover
# this one or take its keys and clicks. Every wait has its own bound and names what it waited for.
set -euo pipefail
quorvel=$1 build=$2 caso=$3
tmp=$(mktemp -d)
pids=()
. "$(dirname "$0")/../sessao.sh"
limpar() {
  for p in "${pids[@]}"; do kill -- "$p" 2>/dev/null || true; done
  fechar_sessao
  rm -rf "$tmp"
}
trap limpar EXIT
# A display of our own (Xvfb picks a free number) and a session bus of our own.
abrir_tela "$tmp" && abrir_barramento "$tmp" || exit 1

falha() { echo "FALHOU: $*" >&2; exit 1; }

# esperar SECONDS "what" command...: runs the command every 0.1 s until it succeeds; past the
# bound the run fails naming what it waited for.
esperar() {
  local segundos=$1 o_que=$2
  shift 2
  local limite=$((SECONDS + segundos))
  until "$@" >/dev/null 2>&1; do
    [ $SECONDS -lt $limite ] || falha "esperou $segundos s em vão por: $o_que"
    sleep 0.1
  done
}

# Bounded xdotool: its --sync waits have no limit of their own.
xdo() { timeout 15 xdotool "$@"; }
export XDG_DATA_HOME=$tmp/dados XDG_CONFIG_HOME=$tmp/config XDG_RUNTIME_DIR=$tmp/run
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
# The agent folder holds what a game session left there: the wardrobe catalogue, its images
# and the worn skin, written by the agent's own classes at build time.
mkdir -p "$XDG_DATA_HOME/.quorvel"
cp -r "$build/testes/visual/guarda-roupa-do-agente/quorvel" "$XDG_DATA_HOME/.quorvel/"
chmod 700 "$XDG_RUNTIME_DIR"
porta=$(node -e 'const s=require("net").createServer().listen(0,"127.0.0.1",()=>{console.log(s.address().port);s.close()})')
# Update checks go to a closed loopback port unless a case points them at the fake network.
sem_site='"https://127.0.0.1:9/baixar/v2/latest.json"'
echo "{\"porta_local\": $porta, \"endpoints_atualizacao\": [$sem_site, $sem_site]}" >"$tmp/config-teste.json"
export QUORVEL_CONFIG_TESTE=$tmp/config-teste.json

# Waits (up to 60 s) for a visible window of this process named Quorvel; prints its id.
esperar_janela() {
  local pid=$1 limite=$((SECONDS + 60))
  while [ $SECONDS -lt $limite ]; do
    kill -0 "$pid" 2>/dev/null || falha "o launcher terminou antes de mostrar a janela; a saída dele: $(tail -n 20 "$tmp"/saida-*.txt 2>/dev/null)"
    local w
    # --all: both conditions (xdotool otherwise takes either).
    w=$(xdo search --all --onlyvisible --pid "$pid" --name '^Quorvel$' 2>/dev/null | head -1 || true)
    if [ -n "$w" ]; then echo "$w"; return 0; fi
    sleep 0.1
  done
  falha "esperou 60 s em vão por uma janela Quorvel visível"
}

# Sets WIDTH, HEIGHT, X, Y of a window.
geometria() { eval "$(xdo getwindowgeometry --shell "$1")"; }

# Starts the launcher in the background and sets $pid. Not in a $(...) subshell, so that the
# pid reaches the list that limpar ends.
iniciar() {
  "$quorvel" >"$tmp/saida-$1.txt" 2>&1 &
  pid=$!
  pids+=("$pid")
}

tela() { timeout 30 import -window root "$build/ponta-$1.png" || true; }

# Starts the fake network in $rede and points the launcher's settings at it.
iniciar_rede() {
  rede=$tmp/rede
  mkdir -p "$rede"
  exec 3> >(exec node "$(dirname "$0")/../rede-falsa/rede-falsa.js" --pasta "$rede" --sair-com-stdin >"$rede/saida.txt" 2>&1)
  pids+=($!)
  esperar 60 "a rede falsa ($rede/saida.txt)" test -s "$rede/estado.json"
  node -e 'const fs=require("fs");const c=JSON.parse(fs.readFileSync(process.argv[1]));c.porta_local=+process.argv[2];fs.writeFileSync(process.argv[3],JSON.stringify(c))' \
    "$rede/config-teste.json" "$porta" "$QUORVEL_CONFIG_TESTE"
}

# POST to one of the fake network's control routes with a JSON body.
controle() {
  local p
  p=$(node -e 'console.log(JSON.parse(require("fs").readFileSync(process.argv[1])).porta)' "$rede/estado.json")
  curl -sf -m 10 --cacert "$rede/ca.pem" --connect-to "api.quorvel.test:443:127.0.0.1:$p" \
    -H 'content-type: application/json' --data-binary "$2" "https://api.quorvel.test/__controle/$1" >/dev/null
}

case "$caso" in
  inicio)
    iniciar 1
    janela=$(esperar_janela "$pid")
    # The page may already have moved on from its first stage; each stage size is centred.
    eval "$(xdo getdisplaygeometry --shell)"
    meio_x=$((WIDTH / 2)) meio_y=$((HEIGHT / 2))
    centrada=
    for _ in $(seq 100); do
      geometria "$janela"
      case "${WIDTH}x${HEIGHT}" in
        300x340 | 460x300 | 1140x740)
          if [ $((X + WIDTH / 2 - meio_x)) -ge -5 ] && [ $((X + WIDTH / 2 - meio_x)) -le 5 ] &&
             [ $((Y + HEIGHT / 2 - meio_y)) -ge -5 ] && [ $((Y + HEIGHT / 2 - meio_y)) -le 5 ]; then centrada=1; break; fi ;;
      esac
      sleep 0.1
    done
    [ -n "$centrada" ] || falha "janela ${WIDTH}x${HEIGHT} em $X,$Y"
    entrada=$XDG_DATA_HOME/applications/quorvel.desktop
    esperar 20 "$entrada" test -s "$entrada"
    grep -qxF "Exec=\"$(readlink -f "$quorvel")\" %u" "$entrada" || falha "linha Exec: $(cat "$entrada")"
    grep -qxF "MimeType=x-scheme-handler/quorvel;" "$entrada" || falha "MimeType"
    # The page's own scripts move on from the first stage through the bridge (redimensionar).
    seguiu=
    for _ in $(seq 300); do
      geometria "$janela"
      case "${WIDTH}x${HEIGHT}" in 460x300 | 1140x740) seguiu=1; break ;; esac
      sleep 0.1
    done
    [ -n "$seguiu" ] || falha "a página não passou da primeira etapa (${WIDTH}x${HEIGHT})"
    sleep 1
    tela inicio
    ;;
  entrega)
    iniciar 1
    esperar_janela "$pid" >/dev/null
    # The first one answers on its port: the second start hands over and exits 0.
    esperar 30 "o ponto local em 127.0.0.1:$porta" curl -s -m 2 -o /dev/null "http://127.0.0.1:$porta/estado"
    timeout 60 "$quorvel" >"$tmp/saida-2.txt" 2>&1 || falha "a segunda partida saiu com $?"
    kill -0 "$pid" || falha "o primeiro launcher parou"
    curl -s -m 5 "http://127.0.0.1:$porta/estado" | grep -qF '"app":"quorvel-launcher"' || falha "o primeiro deixou a porta"
    [ -n "$(xdo search --all --onlyvisible --pid "$pid" --name '^Quorvel$')" ] || falha "a janela do primeiro sumiu"
    tela entrega
    ;;
  porta_ocupada)
    # Another program holds the port and answers 404: the start goes on without the endpoint.
    node -e 'require("http").createServer((q,r)=>{r.statusCode=404;r.end("nada")}).listen(+process.argv[1],"127.0.0.1")' "$porta" &
    pids+=($!)
    esperar 30 "o outro programa na porta $porta" curl -s -m 2 -o /dev/null "http://127.0.0.1:$porta/"
    iniciar 1
    esperar_janela "$pid" >/dev/null
    [ "$(curl -s -m 5 -o /dev/null -w '%{http_code}' "http://127.0.0.1:$porta/estado")" = 404 ] || falha "a porta mudou de dono"
    tela porta-ocupada
    ;;
  porta_com_marca)
    # Another program holds the port and answers as a launcher would, with the data root free: it
    # is not this root's launcher, so the start runs and asks it nothing.
    node -e 'const fs=require("fs");require("http").createServer((q,r)=>{fs.appendFileSync(process.argv[2],q.url+"\n");r.end("{\"app\":\"quorvel-launcher\"}")}).listen(+process.argv[1],"127.0.0.1",()=>fs.writeFileSync(process.argv[2],""))' \
      "$porta" "$tmp/pedidos.txt" &
    pids+=($!)
    esperar 30 "o outro programa na porta $porta" test -e "$tmp/pedidos.txt"
    iniciar 1
    esperar_janela "$pid" >/dev/null
    [ ! -s "$tmp/pedidos.txt" ] || falha "o launcher pediu ao outro programa: $(cat "$tmp/pedidos.txt")"
    tela porta-com-marca
    ;;
  sem_tela)
    # Without a display the application cannot be created: message and a failure code.
    if env -u DISPLAY -u WAYLAND_DISPLAY timeout 60 "$quorvel" >"$tmp/saida-1.txt" 2>&1; then falha "saiu com 0"; fi
    grep -q "^\[inicio\] erro ao iniciar o launcher do Quorvel: " "$tmp/saida-1.txt" || falha "mensagem: $(cat "$tmp/saida-1.txt")"
    ;;
  entrou | jogou)
    # Against the fake network: the client is installed from the vendor hosts, the page goes on
    # to sign-in, and a player signs in once with e-mail and password from the keyboard.
    # jogou then presses JOGAR: the stand-in game starts with the agent, which asks the
    # launcher's endpoint for a fresh ticket with the secret it got on standard input.
    registro=$tmp/registro.json
    export QUORVEL_JOGO_FALSO_REGISTRO=$registro QUORVEL_JOGO_FALSO_NOVOS=novo
    iniciar_rede
    pedidos=$rede/pedidos.jsonl
    # Prints "METHOD path" of every request to the API host, in order.
    api() {
      [ -s "$pedidos" ] || return 0
      node -e 'for (const l of require("fs").readFileSync(process.argv[1],"utf8").split("\n")) { if (!l) continue; const p=JSON.parse(l); if (String(p.host).split(":")[0]==="api.quorvel.test") console.log(p.metodo+" "+p.caminho.split("?")[0]); }' "$pedidos"
    }
    iniciar 1
    janela=$(esperar_janela "$pid")
    # The sign-in stage is the large window; the page focuses the e-mail field when it opens.
    # The failing install takes long on a loaded machine: up to 5 minutes.
    grande=
    limite=$((SECONDS + 300))
    while [ $SECONDS -lt $limite ]; do
      kill -0 "$pid" 2>/dev/null || falha "o launcher terminou: $(cat "$tmp/saida-1.txt")"
      geometria "$janela"
      [ "${WIDTH}x${HEIGHT}" = 1140x740 ] && { grande=1; break; }
      sleep 0.1
    done
    [ -n "$grande" ] || falha "a página não chegou à entrada (${WIDTH}x${HEIGHT})"
    # Without a window manager the keyboard follows the pointer: rest it on the window.
    xdo windowraise "$janela" || true
    geometria "$janela"
    xdo mousemove --sync $((X + 20)) $((Y + HEIGHT / 2))
    xdo windowfocus --sync "$janela" 2>/dev/null || true
    # Until the sign-in request shows up: replace both fields and submit. Once it is seen the
    # keyboard is left alone, so the player signs in exactly once.
    enviado=
    for tentativa in $(seq 20); do
      if ! api | grep -qx 'POST /launcher/entrar'; then
        xdo key --clearmodifiers ctrl+a
        xdo type --delay 20 'ana@quorvel.test'
        xdo key Tab ctrl+a
        xdo type --delay 20 'senha-da-ana'
        xdo key Return
      fi
      for _ in $(seq 100); do
        api | grep -qx 'POST /launcher/entrar' && { enviado=1; break; }
        sleep 0.1
      done
      [ -n "$enviado" ] && break
      echo "tentativa $tentativa: nenhum pedido de entrada ainda" >&2
    done
    [ -n "$enviado" ] || falha "a entrada não chegou à rede: $(api | tr '\n' ';')"
    # After the sign-in the application stage asks for more (the player, news, status).
    seguiu=
    for _ in $(seq 600); do
      n=$(api | sed -n '/^POST \/launcher\/entrar$/,$p' | wc -l)
      [ "$n" -ge 3 ] && { seguiu=1; break; }
      sleep 0.1
    done
    [ -n "$seguiu" ] || falha "nada depois da entrada: $(api | tr '\n' ';')"
    [ "$(api | grep -cx 'POST /launcher/entrar')" = 1 ] || falha "mais de uma entrada: $(api | tr '\n' ';')"
    corpo=$(node -e 'for (const l of require("fs").readFileSync(process.argv[1],"utf8").split("\n")) { if (!l) continue; const p=JSON.parse(l); if (p.caminho==="/launcher/entrar") console.log(JSON.parse(p.corpo).login); }' "$pedidos")
    [ "$corpo" = ana@quorvel.test ] || falha "login enviado: $corpo"
    kill -0 "$pid" || falha "o launcher parou depois da entrada"
    echo "pedidos: $(api | tr '\n' ';')"
    sleep 2
    tela entrou
    [ "$caso" = jogou ] || { echo "ok: $caso"; exit 0; }

    # JOGAR sits at the foot of the rail, 41 px above the window's bottom edge.
    geometria "$janela"
    for tentativa in $(seq 6); do
      [ -e "$registro" ] && break
      if ! curl -s -m 5 "http://127.0.0.1:$porta/estado" | grep -qF '"jogo_aberto":true'; then
        xdo mousemove --sync $((X + 112)) $((Y + HEIGHT - 41)) click 1
      fi
      for _ in $(seq 100); do [ -e "$registro" ] && break; sleep 0.1; done
    done
    limite=$((SECONDS + 60))
    until [ -s "$registro" ] || [ $SECONDS -ge $limite ]; do sleep 0.1; done
    [ -s "$registro" ] || falha "o jogo não subiu: $(tail -5 "$tmp/saida-1.txt")"
    node -e '
      const r = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
      const erro = (m) => { console.error(m + ": " + JSON.stringify(r)); process.exit(1); };
      if (!r.agente) erro("sem agente");
      if (typeof r.bilhete !== "string" || !r.bilhete) erro("sem bilhete");
      if (!/^[0-9a-f]{64}$/.test(r.segredo || "")) erro("segredo");
      if (r.novos.length !== 1 || typeof r.novos[0] !== "string" || !r.novos[0]) erro("sem bilhete novo");
      if (r.pasta_de_trabalho !== process.argv[2] || r.quorvel_pasta !== process.argv[2]) erro("pasta");
    ' "$registro" "$XDG_DATA_HOME/.quorvel" || falha "registro do jogo"
    # The game has ended: the watcher cleared the running state.
    jogo_fechado() { curl -s -m 2 "http://127.0.0.1:$porta/estado" | grep -qF '"jogo_aberto":false'; }
    esperar 30 "o launcher dar o jogo por fechado" jogo_fechado
    echo "pedidos: $(api | tr '\n' ';')"
    tela jogou
    ;;
  atualizou)
    # A copy of the launcher in a folder of its own meets release 1.20.1 at its update stage.
    # The release is a stand-in script signed with the test key: it must replace the copy,
    # the copy must end with 0, and the script must run once the copy is gone.
    iniciar_rede
    mkdir -p "$tmp/bin"
    copia=$tmp/bin/quorvel
    cp "$quorvel" "$copia"
    marca=$tmp/marca
    artefato=$(printf '#!/bin/sh\necho "$PPID $$" >"%s"\n' "$marca")
    controle atualizacao "$(node -e 'console.log(JSON.stringify({versao: "1.20.1", artefato: process.argv[1]}))' "$artefato")" ||
      falha "o roteiro da atualização não foi aceito"
    "$copia" >"$tmp/saida-1.txt" 2>&1 &
    pid=$!
    pids+=("$pid")
    esperar_janela "$pid" >/dev/null
    esperar 120 "a nova versão rodar ($tmp/saida-1.txt)" test -s "$marca"
    esperar 30 "o launcher antigo sair" eval '! kill -0 '"$pid"
    codigo=0
    wait "$pid" || codigo=$?
    [ "$codigo" = 0 ] || falha "o launcher antigo saiu com $codigo: $(cat "$tmp/saida-1.txt")"
    [ "$(cat "$copia")" = "$artefato" ] || falha "o executável não foi trocado"
    [ -x "$copia" ] || falha "o novo executável não é executável"
    [ ! -e "$copia.novo" ] || falha "sobrou $copia.novo"
    # The new one started after the old one ended: its parent is no longer the old launcher.
    read -r pai _ <"$marca"
    [ "$pai" != "$pid" ] || falha "a nova versão rodou antes de o launcher antigo sair"
    grep -q '^GET /baixar/v2/artefatos/quorvel-1.20.1-linux-x86_64' <(node -e 'for (const l of require("fs").readFileSync(process.argv[1],"utf8").split("\n")) if (l) { const p=JSON.parse(l); console.log(p.metodo+" "+p.caminho); }' "$rede/pedidos.jsonl") ||
      falha "o artefato não foi baixado"
    ;;
  simulacao)
    # scripts/simular as scripts/rodar runs it, for a user whose home sets no XDG folder: the
    # launcher comes up against the simulation, the test accounts are printed as the fake
    # network's README lists them, and nothing lands in that user's home or runtime folder.
    # Its own build folder holds the built launcher and stand-in game, so the real build's
    # simulated data is not touched.
    sim=$tmp/build casa=$tmp/casa execucao=$tmp/execucao
    mkdir -p "$sim/app" "$sim/testes/jogo-falso" "$casa"
    mkdir -m 700 "$execucao"
    ln -s "$quorvel" "$sim/app/quorvel"
    ln -s "$build/testes/jogo-falso/jogo-falso.jar" "$sim/testes/jogo-falso/jogo-falso.jar"
    raiz=$(cd "$(dirname "$0")/../.." && pwd)
    env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_STATE_HOME -u XAUTHORITY \
      -u QUORVEL_CONFIG_TESTE HOME="$casa" XDG_RUNTIME_DIR="$execucao" \
      setsid "$raiz/scripts/simular" "$sim" >"$tmp/saida-simular.txt" 2>&1 &
    grupo=$!
    # The whole session: the script, the fake network and the launcher with its web processes.
    pids+=("-$grupo")
    janela() { xdo search --all --onlyvisible --name '^Quorvel$' | grep -q .; }
    # The fake network comes up first, then the launcher: with two suites beside it on the
    # machine, that took longer than 90 s.
    esperar 240 "a janela do launcher ($tmp/saida-simular.txt)" janela
    # The protocol registration is the last thing the start writes; xdg-mime runs on its own.
    registrado() {
      grep -qs 'x-scheme-handler/quorvel=quorvel.desktop' "$sim/dados-simulados/casa/.config/mimeapps.list" \
        "$casa/.config/mimeapps.list"
    }
    esperar 60 "o registro do protocolo quorvel:" registrado
    [ -s "$sim/dados-simulados/applications/quorvel.desktop" ] || falha "sem quorvel.desktop nos dados simulados"
    kill -- "-$grupo" 2>/dev/null || true
    wait "$grupo" 2>/dev/null || true
    for pasta in "$casa" "$execucao"; do
      fora=$(cd "$pasta" && find . -mindepth 1 | head -20)
      [ -z "$fora" ] || falha "a execução simulada escreveu em $pasta: $fora"
    done
    # Every account of the fake network's README with its password, and the second-step codes.
    contas=$(sed -n 's/^| `\([^`]*@quorvel\.test\)` | `\([^`]*\)` |.*/\1 \2/p' "$raiz/testes/rede-falsa/README.md")
    [ "$(wc -l <<<"$contas")" -ge 5 ] || falha "a tabela de contas do README da rede falsa não foi lida"
    while read -r email senha; do
      grep -Eq "^ +$email +$senha( |$)" "$tmp/saida-simular.txt" || falha "a conta $email / $senha não foi mostrada"
    done <<<"$contas"
    for codigo in 123456 ABCD-1234 EFGH-5678 JKLM-9012; do
      grep -q -- "$codigo" "$tmp/saida-simular.txt" || falha "o código $codigo não foi mostrado"
    done
    ;;
  *) falha "caso desconhecido $caso" ;;
esac
echo "ok: $caso"
