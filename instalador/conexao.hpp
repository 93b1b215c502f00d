#pragma once
// GET for the vendor's hosts over the shared HTTP client: one connection per thread, so each
// worker keeps its connection open between files; redirects only to allowed URLs.
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "comum/http.hpp"
#include "instalador/caminhos.hpp"

namespace instalador {

// Connect 15 s, read 60 s, "Quorvel-Launcher/1.0", plus the settings' test redirections.
comum::http::Opcoes opcoes_do_produto(const configuracao::Configuracao& c);

// Receives one block of the final body; an error stops the transfer with that text.
using Receptor = std::function<std::expected<void, std::string>(std::string_view bloco)>;

class ConexaoHttp {
 public:
  ConexaoHttp(const comum::http::Opcoes& opcoes, const Prefixos& prefixos);
  // A transport failure, a status of 400 or above, or a refused redirect is an error text.
  std::expected<void, std::string> obter(const std::string& url, const Receptor& receber);

 private:
  comum::http::Cliente cliente_;
  const Prefixos& prefixos_;
};

// The installer's client: one per run, shared by every request of the run. Its connections
// (the documents' one and each worker's) share their DNS answers.
struct ClienteHttp {
  ClienteHttp(comum::http::Opcoes o, Prefixos p) : opcoes(compartilhando(std::move(o))), prefixos(std::move(p)) {}
  comum::http::Opcoes opcoes;
  Prefixos prefixos;
  ConexaoHttp documentos{opcoes, prefixos};  // used by the installer's own thread

 private:
  static comum::http::Opcoes compartilhando(comum::http::Opcoes o) {
    if (!o.compartilhado) o.compartilhado = std::make_shared<comum::http::Compartilhamento>();
    return o;
  }
};

}  // namespace instalador
