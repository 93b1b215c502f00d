#!/usr/bin/env bash
# What a session of use leaves behind: the launcher idle on the Play tab after rounds of the
# friends, support and store tabs, beside a fresh start of the same build idle on the same tab.
#   bench/sessao/sessao.sh [build] [rounds] [pairs]     (defaults: build/, 30 rounds, 3 pairs)
# QUORVEL_OCIOSO_S sets how long each side idles on the Play tab before it is read (30 s).
raiz=$(cd "$(dirname "$0")/../.." && pwd)
exec "$raiz/bench/na-tela.sh" "${1:-$raiz/build}" "$raiz/bench/sessao/sessao.js" "${2:-30}" "${3:-3}"
