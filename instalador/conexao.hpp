#pragma once
// HTTPS GET for the vendor's hosts: one handle per thread, so each worker keeps its connection
// open between files. Redirects are followed only over HTTPS and only to allowed URLs.
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "instalador/caminhos.hpp"

namespace instalador {

struct OpcoesHttp {
  long conectar_s = 15;
  long ler_s = 60;  // a transfer that receives nothing for this long fails
  std::string agente = "Quorvel-Launcher/1.0";
  std::string ca_extra;               // extra CA file trusted beside the system's (tests)
  std::vector<std::string> resolver;  // connect-to redirections (tests)
};
OpcoesHttp opcoes_do_produto();

// Receives one block of the final body; an error stops the transfer with that text.
using Receptor = std::function<std::expected<void, std::string>(std::string_view bloco)>;

class ConexaoHttp {
 public:
  ConexaoHttp(const OpcoesHttp& opcoes, const Prefixos& prefixos);
  ~ConexaoHttp();
  ConexaoHttp(const ConexaoHttp&) = delete;
  ConexaoHttp& operator=(const ConexaoHttp&) = delete;

  // A transport failure, a status of 400 or above, or a refused redirect is an error text.
  std::expected<void, std::string> obter(const std::string& url, const Receptor& receber);

 private:
  struct Estado;
  std::unique_ptr<Estado> e_;
};

// The installer's client: one per run, shared by every request of the run.
struct ClienteHttp {
  OpcoesHttp opcoes;
  Prefixos prefixos;
  ConexaoHttp documentos{opcoes, prefixos};  // the installer's own thread
  ClienteHttp(OpcoesHttp o, Prefixos p) : opcoes(std::move(o)), prefixos(std::move(p)) {}
};

}  // namespace instalador
