#pragma once
// The player record the page keeps for the signed-in account.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "comum/json_fwd.hpp"

namespace configuracao {
struct Configuracao;
}

namespace api {

struct Jogador {
  std::uint32_t id = 0;
  std::string nick;
  std::string email;
  std::string rank;
  std::uint8_t rank_numero = 0;
  std::string proximo_rank;
  std::uint8_t progresso = 0;
  std::optional<std::string> vip;
  std::uint16_t vip_dias = 0;
  std::string skin = "padrao";
  std::string desde;  // "MM/AAAA"
  std::string cargo = "jogador";
  std::optional<std::string> avatar;
  std::optional<std::string> badge;
  std::optional<std::string> cla;
  std::string perfil;

  bool operator==(const Jogador&) const = default;
};

// The game's rule for a nick: 1 to 16 of A-Z, a-z, 0-9 and `_`. Anything else would reach the
// game's command line as an option or as more than one argument.
inline bool nick_valido(std::string_view nick) {
  if (nick.empty() || nick.size() > 16) return false;
  for (char c : nick)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

// Flattens, caps and defaults the API's `jogador` object; anything that is not an object
// gives the record of defaults; a nick outside the game's rule reads as "". Never fails.
Jogador ler_jogador(const comum::json& valor);

// The sixteen keys in the record's order.
comum::json_ordenado para_json(const Jogador& j);

// GET /launcher/eu with the token: the record, or nothing on any error code.
std::optional<Jogador> buscar_eu(const configuracao::Configuracao& c);

}  // namespace api
