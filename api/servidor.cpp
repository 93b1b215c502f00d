#include "api/servidor.hpp"

#include <netinet/in.h>
#include <sys/socket.h>

#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>

#include "api/auxiliares.hpp"
#include "api/cliente.hpp"
#include "comum/caixa.hpp"
#include "comum/texto.hpp"
#include "comum/utf8.hpp"
#include "configuracao/configuracao.hpp"
#include "sistema/tcp.hpp"

namespace api {

namespace {

using aux::membro;

constexpr std::uint32_t MAX_U32 = std::numeric_limits<std::uint32_t>::max();

// A JSON integer of 0 or more; counts beyond 32 bits saturate.
std::uint32_t contagem(const comum::json* v) {
  if (!v || !v->is_number_integer()) return 0;
  if (v->is_number_unsigned()) {
    auto n = v->get<std::uint64_t>();
    return n > MAX_U32 ? MAX_U32 : static_cast<std::uint32_t>(n);
  }
  return 0;  // negative
}

// Bytes [ini, ini+n) of s; a cut that splits a character gives the empty text.
std::string_view corte(std::string_view s, std::size_t ini, std::size_t n) {
  if (ini >= s.size()) return {};
  std::size_t fim = std::min(s.size(), ini + n);
  if (comum::dentro_de_caractere(s, ini) || comum::dentro_de_caractere(s, fim)) return {};
  return s.substr(ini, fim - ini);
}

// An optional "+" and decimal digits only, within 32 bits.
std::optional<std::uint32_t> decimal_u32(std::string_view s) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  std::uint64_t n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<unsigned>(c - '0');
    if (n > MAX_U32) return std::nullopt;
  }
  return static_cast<std::uint32_t>(n);
}

constexpr std::array<const char*, 12> MESES{"jan", "fev", "mar", "abr", "mai", "jun",
                                            "jul", "ago", "set", "out", "nov", "dez"};

std::optional<std::uint32_t> numero_do_campo(std::u16string_view f) {
  while (!f.empty() && comum::espaco_unicode(f.front())) f.remove_prefix(1);
  while (!f.empty() && comum::espaco_unicode(f.back())) f.remove_suffix(1);
  std::string ascii;
  for (char16_t c : f) {
    if (c > 0x7F) return std::nullopt;
    ascii += static_cast<char>(c);
  }
  return decimal_u32(ascii);
}

// The float as JSON: its shortest decimal form, so 19.97 reads back as 19.97.
comum::json_ordenado numero_float(float f) {
  std::array<char, 32> b{};
  auto [fim, ec] = std::to_chars(b.data(), b.data() + b.size(), f);
  double d = 0.0;
  if (ec == std::errc()) std::from_chars(b.data(), fim, d);
  return d;
}

// A banner goes into an <img>: only a picture from the web or one carried in the address, never
// a file of this computer or another scheme the page's policy alone would have to stop.
std::optional<std::string> endereco_de_banner(std::optional<std::string> banner) {
  if (!banner) return banner;
  const auto comeca = [&](std::string_view prefixo) {
    return banner->size() > prefixo.size() && comum::minusculas_ascii(banner->substr(0, prefixo.size())) == prefixo;
  };
  if (comeca("https://") || comeca("data:")) return banner;
  return std::nullopt;
}

}  // namespace

std::string data_curta(std::string_view criado_em) {
  if (criado_em.size() < 10) return {};
  auto mes = decimal_u32(corte(criado_em, 5, 2)).value_or(1);
  std::size_t indice = mes == 0 ? 0 : mes > 12 ? 11 : mes - 1;
  std::string_view dia = corte(criado_em, 8, 2);
  while (!dia.empty() && dia.front() == '0') dia.remove_prefix(1);
  return std::string(dia) + " " + MESES[indice];
}

EstadoServidor ler_estado_servidor(const comum::json& r) {
  EstadoServidor e;
  e.online = contagem(membro(r, "online"));
  if (auto* t = membro(r, "tps"); t && t->is_number()) {
    float f = static_cast<float>(t->get<double>());
    e.tps = std::isfinite(f) ? f : 0.0f;
  }
  if (auto* a = membro(r, "no_ar"); a && a->is_boolean()) {
    e.aberto = a->get<bool>();
    e.conhecido = true;
  }
  return e;
}

std::vector<Novidade> ler_novidades(const comum::json& r) {
  std::vector<Novidade> lista;
  auto* itens = membro(r, "novidades");
  if (!itens || !itens->is_array()) return lista;
  lista.reserve(itens->size());
  for (const auto& el : *itens) {
    Novidade n;
    n.data = data_curta(aux::texto_ou_vazio(el, "criado_em"));
    n.titulo = aux::texto_ou_vazio(el, "titulo");
    if (auto* et = membro(el, "etiqueta"); et)
      if (auto* nome = membro(*et, "nome"); nome && nome->is_string())
        n.etiqueta = comum::maiusculas_unicode(nome->get<std::string>());
    n.url = aux::texto_ou_vazio(el, "url");
    n.banner = endereco_de_banner(aux::texto(el, "banner"));
    n.resumo = aux::texto_ou_vazio(el, "inicio");
    if (auto* re = membro(el, "reacoes"); re) n.reacoes = contagem(membro(*re, "total"));
    n.comentarios = contagem(membro(el, "respostas"));
    lista.push_back(std::move(n));
  }
  return lista;
}

EstadoServidor buscar_estado_servidor(const configuracao::Configuracao& c) {
  auto r = chamar_api(c, "GET", "/publico/status", std::nullopt, false);
  return r ? ler_estado_servidor(*r) : EstadoServidor{};
}

std::vector<Novidade> buscar_novidades(const configuracao::Configuracao& c) {
  auto r = chamar_api(c, "GET", "/publico/forum/novidades", std::nullopt, false);
  return r ? ler_novidades(*r) : std::vector<Novidade>{};
}

std::u16string unidades_utf16_be(std::string_view bytes) {
  std::u16string u;
  u.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    u += static_cast<char16_t>((static_cast<unsigned char>(bytes[i]) << 8) | static_cast<unsigned char>(bytes[i + 1]));
  for (std::size_t i = 0; i < u.size(); ++i) {
    const bool alto = u[i] >= 0xD800 && u[i] <= 0xDBFF;
    const bool baixo = u[i] >= 0xDC00 && u[i] <= 0xDFFF;
    if (alto && i + 1 < u.size() && u[i + 1] >= 0xDC00 && u[i + 1] <= 0xDFFF) {
      ++i;
    } else if (alto || baixo) {
      u[i] = 0xFFFD;
    }
  }
  return u;
}

std::optional<MedicaoServidor> ler_resposta_de_ping(std::u16string_view texto) {
  std::vector<std::u16string_view> campos;
  for (std::size_t ini = 0;;) {
    auto p = texto.find(u'\0', ini);
    campos.push_back(texto.substr(ini, p == std::u16string_view::npos ? std::u16string_view::npos : p - ini));
    if (p == std::u16string_view::npos) break;
    ini = p + 1;
  }
  if (campos.size() != 6 || campos[0] != u"\u00A71") return std::nullopt;
  auto online = numero_do_campo(campos[4]);
  auto maximo = numero_do_campo(campos[5]);
  if (!online || !maximo) return std::nullopt;
  MedicaoServidor m;
  m.online = *online;
  m.maximo = *maximo;
  m.versao = comum::utf8_de_utf16(campos[2]);
  return m;
}

MedicaoServidor pingar_servidor(const std::string& host, int porta) {
  using namespace std::chrono;
  constexpr sistema::Milissegundos LIMITE{2500};
  auto endereco = sistema::resolver_tcp(host, porta);
  if (!endereco) return {};
  const auto inicio = steady_clock::now();
  auto conexao = sistema::conectar_tcp(*endereco, LIMITE);
  if (!conexao) return {};
  const auto ms = duration_cast<milliseconds>(steady_clock::now() - inicio).count();
  MedicaoServidor alcancado;
  alcancado.alcancado = true;
  alcancado.ping = ms <= 0 ? 1 : ms > MAX_U32 ? MAX_U32 : static_cast<std::uint32_t>(ms);

  auto ler = [&]() -> std::optional<MedicaoServidor> {
    const int fd = conexao->fd();
    sistema::sem_atraso_tcp(fd);
    if (!sistema::escrever_tudo_tcp(fd, std::string_view("\xFE\x01", 2), LIMITE)) return std::nullopt;
    std::array<char, 3> cabeca{};
    if (!sistema::ler_exato_tcp(fd, cabeca, LIMITE)) return std::nullopt;
    if (static_cast<unsigned char>(cabeca[0]) != 0xFF) return std::nullopt;
    const std::size_t n = (static_cast<unsigned char>(cabeca[1]) << 8) | static_cast<unsigned char>(cabeca[2]);
    if (n < 1 || n > 512) return std::nullopt;
    std::string corpo(2 * n, '\0');
    if (!sistema::ler_exato_tcp(fd, corpo, LIMITE)) return std::nullopt;
    return ler_resposta_de_ping(unidades_utf16_be(corpo));
  };
  auto lido = ler();
  sistema::encerrar_tcp(*conexao);
  if (lido) {
    lido->alcancado = true;
    lido->ping = alcancado.ping;
    return *lido;
  }
  return alcancado;
}

comum::json_ordenado para_json(const EstadoServidor& e) {
  comum::json_ordenado j;
  j["online"] = e.online;
  j["tps"] = numero_float(e.tps);
  j["ping"] = e.ping;
  j["aberto"] = e.aberto;
  j["conhecido"] = e.conhecido;
  return j;
}

comum::json_ordenado para_json(const std::vector<Novidade>& lista) {
  auto a = comum::json_ordenado::array();
  for (const auto& n : lista) {
    comum::json_ordenado j;
    j["data"] = n.data;
    j["titulo"] = n.titulo;
    j["etiqueta"] = n.etiqueta;
    j["url"] = n.url;
    j["banner"] = comum::ou_nulo(n.banner);
    j["resumo"] = n.resumo;
    j["reacoes"] = n.reacoes;
    j["comentarios"] = n.comentarios;
    a.push_back(std::move(j));
  }
  return a;
}

comum::json_ordenado para_json(const MedicaoServidor& m) {
  comum::json_ordenado j;
  j["alcancado"] = m.alcancado;
  j["ping"] = m.ping;
  j["online"] = m.online;
  j["maximo"] = m.maximo;
  j["versao"] = m.versao;
  return j;
}

}  // namespace api
