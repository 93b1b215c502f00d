#include <array>

#include "comum/http.hpp"
#include "comum/json.hpp"
#include "loja/loja.hpp"

namespace loja {

namespace {

using std::string_view;

constexpr std::array<string_view, 4> AMIGOS_GET{"/amigos", "/amigos/online", "/amigos/escutar", "/amigos/conversa"};
constexpr std::array<string_view, 7> AMIGOS_POST{
    "/amigos/pedir",  "/amigos/responder",          "/amigos/remover",   "/amigos/bloquear",
    "/amigos/enviar", "/amigos/conversa/responder", "/amigos/denunciar",
};
constexpr std::array<string_view, 2> SUPORTE_GET{"/suporte/tickets", "/moderacao/tickets/resumo"};
constexpr std::array<string_view, 7> SUPORTE_POST{
    "/suporte/ticket/criar",     "/suporte/ticket/responder", "/suporte/ticket/fechar",    "/suporte/denunciar",
    "/moderacao/ticket/assumir", "/moderacao/ticket/liberar", "/moderacao/ticket/reabrir",
};
constexpr std::array<string_view, 6> FILTROS{"abertos", "respondidos", "meus", "fechados", "todos", "com_outros"};

template <std::size_t N>
bool em(const std::array<string_view, N>& lista, string_view x) {
  for (auto s : lista)
    if (s == x) return true;
  return false;
}

// The route goes into the request line as it is: visible ASCII only.
bool visivel(string_view s) {
  for (unsigned char c : s)
    if (c < 0x21 || c > 0x7E) return false;
  return true;
}

bool digitos(string_view s, std::size_t min, std::size_t max) {
  if (s.size() < min || s.size() > max) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

bool nick_valido(string_view s) {
  if (s.size() < 3 || s.size() > 16) return false;
  for (char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

// Some text after `prefixo`, or nothing when `s` does not start with it.
std::optional<string_view> depois(string_view s, string_view prefixo) {
  if (!s.starts_with(prefixo)) return std::nullopt;
  return s.substr(prefixo.size());
}

// "filtro=F&pagina=N[&nick=X]", in that order and nothing else.
bool consulta_da_equipe(string_view q) {
  std::vector<string_view> pedacos;
  for (std::size_t i = 0;;) {
    auto e = q.find('&', i);
    pedacos.push_back(q.substr(i, e == string_view::npos ? string_view::npos : e - i));
    if (e == string_view::npos) break;
    i = e + 1;
  }
  if (pedacos.size() < 2 || pedacos.size() > 3) return false;
  auto filtro = depois(pedacos[0], "filtro=");
  if (!filtro || !em(FILTROS, *filtro)) return false;
  auto pagina = depois(pedacos[1], "pagina=");
  if (!pagina || !digitos(*pagina, 1, 4) || *pagina == "0") return false;
  if (pedacos.size() == 3) {
    auto nick = depois(pedacos[2], "nick=");
    if (!nick || !nick_valido(*nick)) return false;
  }
  return true;
}

comum::json encaminhar(const configuracao::Configuracao& c, bool permitida, string_view metodo, string_view caminho,
                       const comum::json& corpo) {
  if (!permitida) return resposta_de_erro(api::erro::caminho_invalido);
  auto r = api::chamar_api(c, metodo, caminho, corpo.is_null() ? std::nullopt : std::optional(corpo), true);
  if (!r) return resposta_de_erro(r.error());
  return std::move(*r);
}

}  // namespace

bool rota_de_amigos_permitida(string_view metodo, string_view caminho) {
  if (!visivel(caminho)) return false;
  const auto q = caminho.find('?');
  const string_view rota = caminho.substr(0, q);
  if (q != string_view::npos && caminho.find('#', q) != string_view::npos) return false;
  if (metodo == "GET") return em(AMIGOS_GET, rota) && (rota != "/amigos/conversa" || q != string_view::npos);
  if (metodo == "POST") return q == string_view::npos && em(AMIGOS_POST, rota);
  return false;
}

bool rota_de_suporte_permitida(string_view metodo, string_view caminho) {
  if (!visivel(caminho)) return false;
  if (metodo == "POST") return em(SUPORTE_POST, caminho);
  if (metodo != "GET") return false;
  if (em(SUPORTE_GET, caminho)) return true;
  if (auto id = depois(caminho, "/suporte/ticket?id=")) return digitos(*id, 1, 10);
  if (auto q = depois(caminho, "/moderacao/tickets?")) return consulta_da_equipe(*q);
  return false;
}

comum::json proxy_amigos(const configuracao::Configuracao& c, string_view metodo, string_view caminho,
                         const comum::json& corpo) {
  return encaminhar(c, rota_de_amigos_permitida(metodo, caminho), metodo, caminho, corpo);
}

comum::json proxy_suporte(const configuracao::Configuracao& c, string_view metodo, string_view caminho,
                          const comum::json& corpo) {
  return encaminhar(c, rota_de_suporte_permitida(metodo, caminho), metodo, caminho, corpo);
}

comum::json enviar_anexo(const configuracao::Configuracao& c, const std::optional<std::string>& token,
                         string_view bytes, string_view tipo) {
  if (tipo != "image/jpeg" && tipo != "image/png") return resposta_de_erro(api::erro::tipo_de_foto_invalido);
  if (bytes.empty() || bytes.size() > MAX_ANEXO) return resposta_de_erro(api::erro::corpo_grande_demais);
  if (!token) return resposta_de_erro(api::erro::sessao_expirada);
  comum::http::Pedido p;
  p.metodo = "POST";
  p.url = api::url_base_da_api(c) + "/suporte/anexo";
  p.cabecalhos = {{"Authorization", "Bearer " + *token}, {"Content-Type", std::string(tipo)}};
  p.corpo = std::string(bytes);
  auto cliente = api::novo_cliente_http(c);
  // Redirects only over https to the API's own origin: the token and the photo go nowhere else.
  auto r = api::ler_resposta(
      cliente.enviar(p, [&c](const std::string& url) { return api::redirecionamento_permitido(c, url); }));
  if (!r) return resposta_de_erro(r.error());
  return std::move(*r);
}

std::string foto_da_api(const configuracao::Configuracao& c, string_view url, std::size_t maximo,
                        std::optional<std::chrono::milliseconds> prazo) {
  const std::string base = api::url_base_da_api(c) + "/";
  if (url.size() > MAX_ENDERECO_DE_FOTO || !url.starts_with(base) || !visivel(url)) return {};
  comum::http::Pedido p;
  p.url = std::string(url);
  std::string bytes;
  bool aceita = true;
  auto receber = [&](const comum::http::Resposta& cabeca, string_view pedaco) {
    auto tipo = cabeca.cabecalho("content-type").value_or("");
    tipo = tipo.substr(0, tipo.find(';'));
    aceita = cabeca.status == 200 && (tipo == "image/png" || tipo == "image/jpeg" || tipo == "image/svg+xml") &&
             bytes.size() + pedaco.size() <= maximo;
    if (aceita) bytes.append(pedaco);
    return aceita;
  };
  auto cliente = api::novo_cliente_http(c, prazo.value_or(prazo_da_foto(maximo)));
  auto r = cliente.enviar(p, receber, [&c](const std::string& u) { return api::redirecionamento_permitido(c, u); });
  if (!r || !aceita || r->status != 200) return {};
  return bytes;
}

}  // namespace loja
