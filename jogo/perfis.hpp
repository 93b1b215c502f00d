#pragma once
// Option profiles: named sets of client-module settings (config.properties of the agent
// folder) and game options (options.txt of the data root) applied with one click. The
// player's own profiles live in perfis.json of the agent folder.
#include <cstddef>
#include <expected>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "comum/json_fwd.hpp"
#include "sistema/raiz.hpp"

namespace jogo {

struct Perfil {
  std::string nome;
  std::map<std::string, std::string> valores;  // config.properties keys
  std::map<std::string, std::string> opcoes;   // options.txt keys
  bool operator==(const Perfil&) const = default;
};

inline constexpr std::size_t MAX_PERFIS = 10;
inline constexpr std::string_view PERFIL_SEM_NOME = "Perfil sem nome.";

// A config.properties key a profile may carry: a "modulo." key other than an auto-click one,
// or one of the agent's distance, colour and video settings.
bool chave_de_perfil_valida(std::string_view chave);
bool par_de_opcao_valido(std::string_view chave, std::string_view valor);

// The cleaned profile, or nothing when its name is empty after clean-up.
std::optional<Perfil> sanear_perfil(Perfil p);
// The first MAX_PERFIS valid profiles, cleaned, in list order.
std::vector<Perfil> sanear_perfis(std::vector<Perfil> lista);

// The JSON shape of a profile from the page or the file: an object with a text "nome" and
// optional "valores"/"opcoes" objects of texts; other members are skipped. Nothing for any
// other shape.
std::optional<Perfil> perfil_de_json(const comum::json& v);
std::optional<std::vector<Perfil>> perfis_de_json(const comum::json& v);
comum::json_ordenado para_json(const Perfil& p);
comum::json_ordenado para_json(const std::vector<Perfil>& lista);

// perfis.json: its text as written, and the list read from a text (empty when malformed).
std::string texto_de_perfis(const std::vector<Perfil>& lista);
std::vector<Perfil> perfis_do_texto(std::string_view texto);

// "Atual": the profile keys of config.properties and options.txt as they are now.
Perfil perfil_atual(const sistema::Raiz& raiz);
std::vector<Perfil> ler_perfis(const sistema::Raiz& raiz);
std::expected<std::vector<Perfil>, std::string> salvar_perfis(const sistema::Raiz& raiz, std::vector<Perfil> lista);

// Writes the profile's settings into config.properties at once. Its game options go into
// options.txt when the game is closed (true), or wait in the pending file while it runs
// (false). `jogo_rodando` is the game-running flag, read once by the caller.
std::expected<bool, std::string> aplicar_perfil(const sistema::Raiz& raiz, const Perfil& perfil, bool jogo_rodando);

}  // namespace jogo
