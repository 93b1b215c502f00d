# Sourced by the test runners: a display and a session bus of their own for one run.
# The bus writes to a file, so nothing it starts on demand (the accessibility bus and registry
# the web view asks for) inherits the caller's pipes; at the end every process started on that
# bus is ended too, since such services outlive the bus and would keep ctest's pipe open.
#   abrir_tela PASTA        starts an Xvfb on a free display; exports DISPLAY
#   abrir_barramento PASTA  starts the bus; exports DBUS_SESSION_BUS_ADDRESS
#   fechar_sessao           ends both and what was started on the bus

abrir_tela() {
  Xvfb -displayfd 5 -screen 0 1920x1080x24 -nolisten tcp 5>"$1/tela" >"$1/xvfb.txt" 2>&1 &
  sessao_xvfb=$!
  local _
  for _ in $(seq 300); do grep -q '^[0-9]' "$1/tela" 2>/dev/null && break; sleep 0.1; done
  grep -q '^[0-9]' "$1/tela" || { echo "o Xvfb não subiu (saída em $1/xvfb.txt)" >&2; return 1; }
  export DISPLAY=:$(head -1 "$1/tela")
}

abrir_barramento() {
  dbus-daemon --session --fork --nopidfile --print-address=3 --print-pid=4 3>"$1/barramento" 4>"$1/barramento.pid" \
    </dev/null >"$1/dbus.txt" 2>&1 || { echo "o barramento de sessão não subiu (saída em $1/dbus.txt)" >&2; return 1; }
  sessao_barramento=$(head -1 "$1/barramento")
  sessao_barramento_pid=$(head -1 "$1/barramento.pid")
  export DBUS_SESSION_BUS_ADDRESS=$sessao_barramento
}

fechar_sessao() {
  if [ -n "${sessao_barramento:-}" ]; then
    kill "$sessao_barramento_pid" 2>/dev/null || true
    local e p
    for e in /proc/[0-9]*/environ; do
      grep -qzxF "DBUS_SESSION_BUS_ADDRESS=$sessao_barramento" "$e" 2>/dev/null || continue
      p=${e#/proc/}
      p=${p%/environ}
      [ "$p" = $$ ] || kill "$p" 2>/dev/null || true
    done
    sessao_barramento=
  fi
  if [ -n "${sessao_xvfb:-}" ]; then
    kill "$sessao_xvfb" 2>/dev/null || true
    sessao_xvfb=
  fi
}
