// The readers that turn a reply from outside into a record, one target each: this file is
// built once per reader, named by QUORVEL_LEITOR. The body arrives as chamar_api reads it
// (the lenient JSON reader); every record is written back as the page gets it.
#include <filesystem>
#include <string>

#include "api/cliente.hpp"
#include "api/jogador.hpp"
#include "api/servidor.hpp"
#include "api/sessao.hpp"
#include "comum/json.hpp"
#include "configuracao/configuracao.hpp"
#include "fuzz/alvo.hpp"
#include "instalador/plano.hpp"
#include "loja/loja.hpp"

namespace {

namespace fs = std::filesystem;

std::optional<comum::json> json_de(std::string_view texto) {
  auto j = comum::ler_json(texto);
  if (!j) return std::nullopt;
  return std::move(*j);
}

// A path the installer writes stays inside `base`, whatever the document names.
bool dentro(const fs::path& base, const fs::path& caminho) {
  const auto relativo = caminho.lexically_normal().lexically_relative(base);
  return !relativo.empty() && *relativo.begin() != "..";
}

const fs::path RAIZ = "/raiz-do-fuzz/.quorvel";

// Status code (first two bytes) and body of one exchange.
[[maybe_unused]] void resposta(std::string_view texto) {
  if (texto.size() < 2) return;
  comum::http::Resposta r;
  r.status = 100 + (static_cast<unsigned char>(texto[0]) << 8 | static_cast<unsigned char>(texto[1])) % 500;
  r.corpo = std::string(texto.substr(2));
  const auto lida = api::ler_resposta(r);
  // A code may be empty (the server's own "erro": ""); every code has a message.
  if (!lida) EXIGIR(!api::mensagem_de_erro(lida.error()).empty());
}

[[maybe_unused]] void jogador(std::string_view texto) {
  if (auto j = json_de(texto)) (void)comum::escrever_json(api::para_json(api::ler_jogador(*j)));
}

[[maybe_unused]] void login(std::string_view texto) {
  if (auto j = json_de(texto)) {
    const auto r = api::sucesso_de_login(*j);
    (void)comum::escrever_json(api::para_json(r));
    EXIGIR(r.ok != r.erro.has_value());
  }
}

[[maybe_unused]] void estado(std::string_view texto) {
  if (auto j = json_de(texto)) (void)comum::escrever_json(api::para_json(api::ler_estado_servidor(*j)));
}

[[maybe_unused]] void novidades(std::string_view texto) {
  if (auto j = json_de(texto)) (void)comum::escrever_json(api::para_json(api::ler_novidades(*j)));
}

[[maybe_unused]] void catalogo(std::string_view texto) {
  if (auto j = json_de(texto))
    if (auto c = loja::ler_catalogo(*j)) {
      EXIGIR(c->produtos.size() <= loja::MAX_PRODUTOS_LIDOS);
      (void)comum::escrever_json(loja::para_json(*c));
    }
}

// The vendor's three documents (first byte: which), each planned into files under the root.
[[maybe_unused]] void manifestos_do_jogo(std::string_view texto) {
  if (texto.empty()) return;
  auto j = json_de(texto.substr(1));
  if (!j) return;
  static const auto origens = instalador::origens_de(configuracao::atual(), instalador::plataforma_linux());
  const sistema::Raiz raiz(RAIZ);
  switch (static_cast<unsigned char>(texto[0]) % 3) {
    case 0:
      if (auto p = instalador::planejar_jogo(*j, raiz, origens))
        for (const auto& a : p->arquivos) EXIGIR(dentro(RAIZ, a.destino));
      break;
    case 1:
      for (const auto& a : instalador::planejar_recursos(*j, raiz, origens)) EXIGIR(dentro(RAIZ, a.destino));
      break;
    default: {
      const auto p = instalador::planejar_runtime(*j, raiz);
      for (const auto& a : p.arquivos) EXIGIR(dentro(raiz.java(), a.destino));
      for (const auto& pasta : p.pastas) EXIGIR(dentro(raiz.java(), pasta));
      for (const auto& l : p.links) {
        EXIGIR(dentro(raiz.java(), l.caminho));
        EXIGIR(dentro(raiz.java(), l.caminho.parent_path() / l.alvo));
      }
    }
  }
}

}  // namespace

QUORVEL_ALVO_FUZZ(texto) { QUORVEL_LEITOR(texto); }
