#pragma once
// Test-side handle of the fake network (rede-falsa.js): starts one node process with a
// private folder, waits for its estado.json, talks to its control routes, reads its request
// log and stops it. The node process also ends when this process dies (its stdin closes).
//
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "comum/arquivos.hpp"
#include "comum/http.hpp"
#include "comum/json.hpp"

extern char** environ;

namespace testes {

class RedeFalsa {
 public:
  int porta = 0;
  std::filesystem::path pasta;
  std::string ca;        // the test CA (PEM file)
  std::string ca_outra;  // a CA nobody trusts
  std::string config;    // the QUORVEL_CONFIG_TESTE file
  std::string api = "https://api.quorvel.test";
  std::string site = "https://quorvel.test";

  RedeFalsa() = default;
  RedeFalsa(const RedeFalsa&) = delete;
  RedeFalsa& operator=(const RedeFalsa&) = delete;
  ~RedeFalsa() { parar(); }

  // Empty on success, else what went wrong.
  std::string iniciar() {
    std::string modelo = (std::filesystem::temp_directory_path() / "q-rede-XXXXXX").string();
    if (!::mkdtemp(modelo.data())) return "mkdtemp falhou";
    pasta = modelo;
    int tubo[2];
    if (::pipe2(tubo, O_CLOEXEC) != 0) return "pipe falhou";
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_adddup2(&acoes, tubo[0], 0);
    std::string script = std::string(QUORVEL_FONTE) + "/testes/rede-falsa/rede-falsa.js";
    std::string p = pasta.string();
    std::vector<char*> argv = {const_cast<char*>("node"),
                               script.data(),
                               const_cast<char*>("--pasta"),
                               p.data(),
                               const_cast<char*>("--sair-com-stdin"),
                               nullptr};
    int r = posix_spawnp(&pid_, "node", &acoes, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&acoes);
    ::close(tubo[0]);
    if (r != 0) {
      ::close(tubo[1]);
      pid_ = -1;
      return "node não iniciou";
    }
    escrita_ = tubo[1];
    auto estado_arq = pasta / "estado.json";
    for (int i = 0; i < 600 && !std::filesystem::exists(estado_arq); ++i) {
      int st = 0;
      if (::waitpid(pid_, &st, WNOHANG) == pid_) {
        pid_ = -1;
        return "a rede falsa terminou ao iniciar";
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    auto texto = comum::ler_arquivo(estado_arq);
    if (!texto) return "estado.json não apareceu";
    auto j = comum::ler_json(*texto);
    if (!j) return "estado.json inválido";
    porta = (*j)["porta"].get<int>();
    ca = (*j)["ca"].get<std::string>();
    ca_outra = (*j)["ca_outra"].get<std::string>();
    config = (*j)["config"].get<std::string>();
    return {};
  }

  void parar() {
    if (escrita_ >= 0) ::close(escrita_);
    escrita_ = -1;
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
    if (!pasta.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(pasta, ec);
      pasta.clear();
    }
  }

  // Client options that reach every fake host and trust the test CA.
  comum::http::Opcoes opcoes() const {
    comum::http::Opcoes o;
    o.tempo_conexao = std::chrono::seconds(5);
    o.tempo_leitura = std::chrono::seconds(20);
    o.ca_extra = ca;
    for (const char* h : {"api.quorvel.test", "quorvel.test", "www.quorvel.test", "meta.fornecedor.test",
                          "dados.fornecedor.test", "meta-antigo.fornecedor.test", "baixar-antigo.fornecedor.test",
                          "bibliotecas.fornecedor.test", "recursos.fornecedor.test"})
      o.resolver.push_back(std::string(h) + ":443:127.0.0.1:" + std::to_string(porta));
    return o;
  }

  // POST to a control route ("falha", "limpar", ...); true when it answered ok.
  bool controle(const std::string& rota, const comum::json& corpo = comum::json::object()) const {
    comum::http::Cliente c(opcoes());
    auto r = c.enviar(
        {"POST", api + "/__controle/" + rota, {{"Content-Type", "application/json"}}, comum::escrever_json(corpo)});
    return r && r->status == 200;
  }

  // Every request logged since the start or the last "limpar".
  std::vector<comum::json> pedidos() const {
    std::vector<comum::json> v;
    auto t = comum::ler_arquivo(pasta / "pedidos.jsonl");
    if (!t) return v;
    for (auto& l : comum::linhas_de_texto(*t))
      if (auto j = comum::ler_json(l)) v.push_back(*j);
    return v;
  }

 private:
  pid_t pid_ = -1;
  int escrita_ = -1;
};

// The process's fake network, started on first use; QUORVEL_CONFIG_TESTE then names its
// settings file, so call this before anything reads configuracao::atual(). It stops when the
// process exits.
inline RedeFalsa& rede_falsa() {
  static RedeFalsa rede;
  static const bool iniciada = [] {
    auto e = rede.iniciar();
    if (!e.empty()) {
      std::fprintf(stderr, "rede falsa: %s\n", e.c_str());
      std::abort();
    }
    ::setenv("QUORVEL_CONFIG_TESTE", rede.config.c_str(), 1);
    return true;
  }();
  (void)iniciada;
  return rede;
}

}  // namespace testes
