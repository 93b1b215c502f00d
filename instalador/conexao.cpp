/*
 * Sets up the HTTP options and streams a GET body block by block to the caller's receiver. Only
 * redirect targets are checked against the prefixes here, so callers check the first URL
 * themselves.
 */
#include "instalador/conexao.hpp"

#include <optional>

#include "comum/registro.hpp"
#include "configuracao/configuracao.hpp"

namespace instalador {

comum::http::Opcoes opcoes_do_produto(const configuracao::Configuracao& c) {
  comum::http::Opcoes o;
  o.tempo_conexao = std::chrono::seconds(15);
  o.tempo_leitura = std::chrono::seconds(60);
  o.agente = "Quorvel-Launcher/1.0";
  return comum::http::opcoes_da_configuracao(c, o);
}

// The prefixes are held by reference and must outlive this connection.
ConexaoHttp::ConexaoHttp(const comum::http::Opcoes& opcoes, const Prefixos& prefixos)
    : cliente_(opcoes), prefixos_(prefixos) {}

std::expected<void, std::string> ConexaoHttp::obter(const std::string& url, const Receptor& receber) {
  std::optional<long> status_de_erro;
  std::string erro_do_receptor;
  auto r = cliente_.enviar(
      {"GET", url, {}, std::nullopt},
      [&](const comum::http::Resposta& cabeca, std::string_view bloco) {
        // Tested before the receiver runs, so an error page's body never reaches the file or
        // document being gathered.
        if (cabeca.status >= 400) {
          status_de_erro = cabeca.status;
          return false;
        }
        if (auto x = receber(bloco); !x) {
          erro_do_receptor = x.error();
          return false;
        }
        return true;
      },
      [this](const std::string& destino) { return url_permitida(prefixos_, destino); });
  // Returning false above also ends the transfer early, so the recorded causes are read before the
  // client's own result.
  if (!erro_do_receptor.empty()) return std::unexpected(erro_do_receptor);
  if (status_de_erro) return std::unexpected("HTTP " + std::to_string(*status_de_erro));
  if (!r) {
    // The player reads the words; libcurl's text is kept for the diagnostic line.
    if (!r.error().detalhe.empty()) comum::registrar("rede", url + ": " + r.error().detalhe);
    return std::unexpected(r.error().texto);
  }
  // Catches an error status that came without a body, when no block arrived to record it.
  if (r->status >= 400) return std::unexpected("HTTP " + std::to_string(r->status));
  return {};
}

}  // namespace instalador
