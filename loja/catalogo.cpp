#include <algorithm>
#include <array>
#include <cmath>

#include "api/auxiliares.hpp"
#include "comum/utf8.hpp"
#include "loja/loja.hpp"

namespace loja {

namespace {

constexpr std::array<std::string_view, 4> CATEGORIAS{"vip", "creditos", "booster", "extra"};
constexpr std::size_t MAX_CODIGO = 40, MAX_NOME = 80, MAX_DESCRICAO = 255;
constexpr double MAX_PRECO = 100000.0;

bool codigo_valido(std::string_view s) {
  if (s.empty() || s.size() > MAX_CODIGO) return false;
  for (char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

const std::string* texto(const comum::json& entrada, std::string_view chave) {
  auto* v = api::aux::membro(entrada, chave);
  return v && v->is_string() ? v->get_ptr<const std::string*>() : nullptr;
}

}  // namespace

std::optional<Produto> ler_produto(const comum::json& entrada) {
  if (!entrada.is_object()) return std::nullopt;
  Produto p;
  auto* codigo = texto(entrada, "produto");
  if (!codigo || !codigo_valido(*codigo)) return std::nullopt;
  p.produto = *codigo;

  auto* categoria = texto(entrada, "categoria");
  if (!categoria || std::find(CATEGORIAS.begin(), CATEGORIAS.end(), *categoria) == CATEGORIAS.end())
    return std::nullopt;
  p.categoria = *categoria;

  auto* nome = texto(entrada, "nome");
  if (!nome) return std::nullopt;
  p.nome = std::string(comum::aparar(*nome));
  const auto n = comum::contar_codigos(p.nome);
  if (n < 1 || n > MAX_NOME) return std::nullopt;

  // Absent or null: none; a text is measured before it is trimmed.
  auto* descricao = api::aux::membro(entrada, "descricao");
  if (descricao && !descricao->is_null()) {
    if (!descricao->is_string()) return std::nullopt;
    const auto& d = descricao->get_ref<const std::string&>();
    if (comum::contar_codigos(d) > MAX_DESCRICAO) return std::nullopt;
    auto aparada = comum::aparar(d);
    if (!aparada.empty()) p.descricao = std::string(aparada);
  }

  auto* preco = api::aux::membro(entrada, "preco");
  if (!preco || !preco->is_number()) return std::nullopt;
  const double reais = preco->get<double>();
  if (!std::isfinite(reais) || !(reais > 0.0) || reais > MAX_PRECO) return std::nullopt;
  // The product in double first: 0.285 gives 28, 19.995 gives 2000 (std::round takes halves
  // away from zero).
  p.centavos = static_cast<std::uint64_t>(std::round(reais * 100.0));
  return p;
}

std::expected<Catalogo, api::CodigoDeErro> ler_catalogo(const comum::json& resposta) {
  auto* ok = api::aux::membro(resposta, "ok");
  if (!ok || !ok->is_boolean() || !ok->get<bool>()) {
    auto erro = texto(resposta, "erro");
    return std::unexpected(erro ? *erro : std::string(api::erro::erro_interno));
  }
  Catalogo c;
  auto* aberta = api::aux::membro(resposta, "aberta");
  c.aberta = aberta && aberta->is_boolean() && aberta->get<bool>();
  auto* produtos = api::aux::membro(resposta, "produtos");
  if (produtos && produtos->is_array()) {
    const std::size_t n = std::min(produtos->size(), MAX_PRODUTOS_LIDOS);
    for (std::size_t i = 0; i < n; ++i)
      if (auto p = ler_produto((*produtos)[i])) c.produtos.push_back(std::move(*p));
  }
  return c;
}

std::expected<Catalogo, api::CodigoDeErro> buscar_catalogo(const configuracao::Configuracao& c) {
  auto r = api::chamar_api(c, "GET", "/loja/catalogo", std::nullopt, false);
  if (!r) return std::unexpected(r.error());
  return ler_catalogo(*r);
}

comum::json para_json(const Produto& p) {
  return {{"produto", p.produto},
          {"categoria", p.categoria},
          {"nome", p.nome},
          {"descricao", p.descricao ? comum::json(*p.descricao) : comum::json()},
          {"centavos", p.centavos}};
}

comum::json para_json(const Catalogo& c) {
  comum::json produtos = comum::json::array();
  for (const auto& p : c.produtos) produtos.push_back(para_json(p));
  return {{"ok", true}, {"aberta", c.aberta}, {"produtos", std::move(produtos)}};
}

comum::json resposta_de_erro(std::string_view codigo) { return {{"ok", false}, {"erro", codigo}}; }

}  // namespace loja
