#pragma once
// Shared by the tests that run against the fake network.
#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "../rede-falsa/rede_falsa.hpp"
#include "comum/arquivos.hpp"
#include "comum/json.hpp"
#include "configuracao/configuracao.hpp"
#include "instalador/plano.hpp"
#include "instalador/tipos.hpp"

namespace testes {

// A private folder removed at the end.
struct PastaTemporaria {
  std::filesystem::path p;
  PastaTemporaria() {
    std::string modelo = (std::filesystem::temp_directory_path() / "q-inst-XXXXXX").string();
    if (::mkdtemp(modelo.data())) p = modelo;
  }
  ~PastaTemporaria() {
    std::error_code ec;
    std::filesystem::remove_all(p, ec);
  }
};

// The body the fake vendor's fault routes serve as the right file.
inline std::string corpo_certo(const std::string& nome) {
  std::string s;
  for (int i = 0; i < 50; ++i) s += "conteudo de " + nome + "\n";
  return s;
}

// The body of the routes `tamanho-N` and `cortar-N`: the right body repeated, cut at N bytes.
inline std::string corpo_de_tamanho(const std::string& nome, size_t n) {
  const auto base = corpo_certo(nome);
  std::string s;
  while (s.size() < n) s += base;
  s.resize(n);
  return s;
}

// Collects progress events from any thread.
struct Eventos {
  std::mutex m;
  std::vector<instalador::ProgressoInstalacao> v;
  auto aviso() {
    return [this](const instalador::ProgressoInstalacao& p) {
      std::lock_guard g(m);
      v.push_back(p);
    };
  }
};

// The product's sources for Linux, with the substitute digests of the fake vendor's builds.
inline instalador::Origens origens_de_teste(const RedeFalsa& rede) {
  auto o = instalador::origens_de(configuracao::atual(), instalador::plataforma_linux());
  auto f = comum::ler_json(comum::ler_arquivo(rede.pasta / "fornecedor.json").value_or("{}"));
  o.plataforma.trocas.clear();
  for (auto& t : (*f)["trocas"]["linux"])
    o.plataforma.trocas.push_back({t["nome_manifesto"], t["caminho_repositorio"], t["sha1"], t["tamanho"]});
  return o;
}

// Vendor requests in the log whose path contains the text.
inline std::vector<comum::json> pedidos_com(const RedeFalsa& rede, const std::string& trecho) {
  std::vector<comum::json> v;
  for (auto& p : rede.pedidos())
    if (p["caminho"].get<std::string>().find(trecho) != std::string::npos) v.push_back(p);
  return v;
}

}  // namespace testes
