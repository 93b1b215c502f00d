#include "api/jogador.hpp"

#include <algorithm>
#include <limits>

#include "api/auxiliares.hpp"
#include "api/cliente.hpp"
#include "comum/texto.hpp"
#include "comum/utf8.hpp"

namespace api {

using aux::membro;
using aux::texto;

namespace {

// A JSON integer of 0 or more (not 2.0, not 1e3), capped at `teto`; else 0.
std::uint64_t natural(const comum::json& v, const char* chave, std::uint64_t teto) {
  auto* m = membro(v, chave);
  if (!m) return 0;
  if (m->is_number_unsigned()) return std::min<std::uint64_t>(m->get<std::uint64_t>(), teto);
  if (m->is_number_integer() && m->get<std::int64_t>() >= 0)
    return std::min<std::uint64_t>(static_cast<std::uint64_t>(m->get<std::int64_t>()), teto);
  return 0;
}

// "AAAA-MM..." → "MM/AAAA"; a cut that would split a character gives "".
std::string mes_e_ano(const std::optional<std::string>& desde) {
  if (!desde || desde->size() < 7) return {};
  const auto& s = *desde;
  for (std::size_t corte : {0, 4, 5, 7})
    if (comum::dentro_de_caractere(s, corte)) return {};
  return s.substr(5, 2) + "/" + s.substr(0, 4);
}

}  // namespace

Jogador ler_jogador(const comum::json& v) {
  Jogador j;
  if (!v.is_object()) return j;
  static const comum::json nada;
  const auto* marca_p = membro(v, "marca");
  const auto& marca = marca_p ? *marca_p : nada;
  const auto* proxima_p = membro(marca, "proxima");

  // Out-of-range ids and rank numbers saturate at the field's largest value.
  j.id = static_cast<std::uint32_t>(natural(v, "id", std::numeric_limits<std::uint32_t>::max()));
  if (auto nick = texto(v, "nick"); nick && nick_valido(*nick)) j.nick = std::move(*nick);
  j.email = texto(v, "email").value_or("");
  j.rank = texto(marca, "nome").value_or("");
  j.rank_numero = static_cast<std::uint8_t>(natural(marca, "numero", 255));
  j.proximo_rank = proxima_p ? texto(*proxima_p, "nome").value_or("") : "";
  j.progresso = static_cast<std::uint8_t>(natural(marca, "progresso", 100));
  if (auto vip = texto(v, "vip")) j.vip = comum::maiusculas_ascii(*vip);
  j.vip_dias = static_cast<std::uint16_t>(natural(v, "vip_dias", 9999));
  j.desde = mes_e_ano(texto(v, "desde"));
  j.cargo = texto(v, "cargo").value_or("jogador");
  j.avatar = texto(v, "avatar");
  j.badge = texto(v, "badge");
  if (auto* cla = membro(v, "cla"); cla && cla->is_object()) j.cla = texto(*cla, "tag");
  j.perfil = texto(v, "perfil").value_or("");
  return j;
}

comum::json_ordenado para_json(const Jogador& j) {
  comum::json_ordenado o;
  o["id"] = j.id;
  o["nick"] = j.nick;
  o["email"] = j.email;
  o["rank"] = j.rank;
  o["rank_numero"] = j.rank_numero;
  o["proximo_rank"] = j.proximo_rank;
  o["progresso"] = j.progresso;
  o["vip"] = comum::ou_nulo(j.vip);
  o["vip_dias"] = j.vip_dias;
  o["skin"] = j.skin;
  o["desde"] = j.desde;
  o["cargo"] = j.cargo;
  o["avatar"] = comum::ou_nulo(j.avatar);
  o["badge"] = comum::ou_nulo(j.badge);
  o["cla"] = comum::ou_nulo(j.cla);
  o["perfil"] = j.perfil;
  return o;
}

std::optional<Jogador> buscar_eu(const configuracao::Configuracao& c) {
  auto r = chamar_api(c, "GET", "/launcher/eu", std::nullopt, true);
  if (!r) return std::nullopt;
  static const comum::json nada;
  const auto* jogador = r->is_object() && r->contains("jogador") ? &(*r)["jogador"] : &nada;
  return ler_jogador(*jogador);
}

}  // namespace api
