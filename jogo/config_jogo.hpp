#pragma once
// Settings of the agent's client modules: config.properties in the agent folder (shared
// with the agent, which keeps the keys it does not know), its JSON copy launcher.json, and
// its backup inside the preferences.
#include <array>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "comum/json_fwd.hpp"
#include "jogo/propriedades.hpp"
#include "sistema/raiz.hpp"

namespace jogo {

struct Macro {
  std::string tecla;
  std::string comando;
  bool operator==(const Macro&) const = default;
};

struct AutoClick {
  std::string tecla = "MOUSE4";
  std::string botao = "esq";
  std::uint32_t intervalo = 100;
  bool operator==(const AutoClick&) const = default;
};

inline AutoClick autoclick_padrao() { return {}; }
inline constexpr std::string_view zoom_tecla_padrao = "C";
inline constexpr std::string_view brilho_tecla_padrao = "G";
inline constexpr std::string_view agachar_tecla_padrao = "V";
inline constexpr std::string_view andar_tecla_padrao = "B";

struct ConfigJogo {
  std::map<std::string, bool> modulos;
  std::vector<Macro> macros;
  AutoClick autoclick;
  std::string zoom_tecla{zoom_tecla_padrao};
  std::string brilho_tecla{brilho_tecla_padrao};
  std::string agachar_tecla{agachar_tecla_padrao};
  std::string andar_tecla{andar_tecla_padrao};
  bool operator==(const ConfigJogo&) const = default;
};

// The modules the launcher manages, in the order they are written.
extern const std::array<std::string_view, 59> TABELA_MODULOS;
// The 58 key names: F1..F12, NUMPAD0..NUMPAD9, A..Z, 0..9.
extern const std::array<std::string_view, 58> NOMES_DE_TECLA;

inline constexpr std::string_view CABECALHO_CONFIG = "# Gerado pelo launcher do Quorvel. Mude pela aba Modulos.";
inline constexpr std::string_view CABECALHO_RESTAURADO =
    "# Refeito pelo launcher do Quorvel a partir das suas preferencias.";

bool tecla_valida(std::string_view texto);
bool chave_avulsa(std::string_view chave);
ConfigJogo sanear_config_jogo(ConfigJogo c);

// The JSON form from the page or launcher.json; the error names what is wrong.
std::expected<ConfigJogo, std::string> config_jogo_de_json(const comum::json& v);
comum::json_ordenado para_json(const ConfigJogo& c);

// The record from the pairs of config.properties (not normalised).
ConfigJogo config_de_propriedades(const MapaDePropriedades& p);
// The text of config.properties: managed keys, then the extras of `anterior` in key order.
std::string texto_config_properties(const ConfigJogo& c, std::string_view endereco_servidor,
                                    const MapaDePropriedades& anterior);

// The file's text with invalid UTF-8 replaced; the error only when it exists but cannot be read.
std::expected<std::optional<std::string>, std::string> ler_config_properties(const sistema::Raiz& raiz);

// Replaces config.properties whole through config.properties.novo (written, flushed, then
// renamed): the agent re-reads it at any moment and must never see it half written.
std::expected<void, std::string> regravar_config_properties(const sistema::Raiz& raiz, std::string_view texto);
// Replaces the game's options.txt (through options.txt.quorvel, flushed, then renamed): an empty
// options.txt would reset every option of the game.
std::expected<void, std::string> gravar_options_txt(const sistema::Raiz& raiz, std::string_view texto);

void restaurar_config_properties(const sistema::Raiz& raiz);

// Never fails.
ConfigJogo ler_config_jogo(const sistema::Raiz& raiz);
std::expected<ConfigJogo, std::string> salvar_config_jogo(const sistema::Raiz& raiz, const ConfigJogo& config,
                                                          std::string_view endereco_servidor);

}  // namespace jogo
