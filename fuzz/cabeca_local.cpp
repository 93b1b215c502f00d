// The local endpoint's request head, as the connection thread reads it (at most 8 KiB plus
// one read block), with every route's source answering.
#include <memory>
#include <string>

#include "app/servidor_local.hpp"
#include "fuzz/alvo.hpp"

namespace {

const app::FontesDoServidorLocal& fontes() {
  static const app::FontesDoServidorLocal f{
      .versao = "1.20.0",
      .origens_site = {"https://quorvel.com.br", "https://www.quorvel.com.br"},
      .nick_da_sessao = [] { return std::optional<std::string>("Jogador"); },
      .jogo_rodando = [] { return true; },
      .segredo_de_lancamento = [] { return std::optional<std::string>("segredo"); },
      .pedir_bilhete = [] { return std::expected<std::string, std::string>("bilhete"); },
      .mostrar_janela_na_thread_principal = [] {},
  };
  return f;
}

}  // namespace

QUORVEL_ALVO_FUZZ(texto) {
  const auto resposta = app::responder_cabeca(texto.substr(0, 8192 + 1023), fontes());
  if (resposta) EXIGIR(resposta->starts_with("HTTP/1.1 ") && resposta->find("\r\n\r\n") != std::string::npos);
}
