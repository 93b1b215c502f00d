#pragma once
// Capes, wings and saved looks. The agent writes the player's catalogue (guarda-roupa.json)
// and one image per item (cache-capas); the launcher reads them, records the chosen cape and
// wings in visual.properties for the agent to ask the server, and keeps up to 12 saved looks
// in visuais.json. No state in memory.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "comum/json_fwd.hpp"
#include "sistema/raiz.hpp"

namespace visual {

enum class TipoItem : std::uint8_t { capa = 0, asas = 1, skin = 2 };

struct Item {
  std::string id;
  std::string nome;
  TipoItem tipo = TipoItem::capa;
  bool imagem = false;
  bool operator==(const Item&) const = default;
};

struct GuardaRoupa {
  std::string capa;
  std::string asas;
  std::uint64_t atualizado = 0;
  std::vector<Item> itens;
  bool operator==(const GuardaRoupa&) const = default;
};

struct Visual {
  std::string nome;
  std::string skin;
  std::string capa;
  std::string asas;
  bool operator==(const Visual&) const = default;
};

inline constexpr std::size_t MAX_VISUAIS = 12;
inline constexpr std::size_t MAX_IMAGEM_ITEM = 4u << 20;
inline constexpr std::string_view LINHA_DO_LAUNCHER =
    "# Gerado pelo launcher (Guarda-roupa). O QuorvelCliente pede ao servidor.";

// 1 to 32 bytes of ASCII letters, digits, '-' and '_'.
bool id_de_item_valido(std::string_view id);
// The kind as the catalogue may give it (0..2, "0".."2", "capa", "asas", "skin"); else nothing.
std::optional<TipoItem> ler_tipo_item(const comum::json& v);
// Without the game's colour and style codes, white space runs joined by one space.
std::string limpar_nome_item(std::string_view nome);
// The cape size rule of the agent: width 1..512, height 1..4096, at most 2,097,152 pixels.
bool imagem_de_item_aceitavel(std::string_view png);

// The catalogue as the strict reader sees the text; the empty catalogue for anything broken.
GuardaRoupa guarda_roupa_do_texto(std::string_view texto);
GuardaRoupa ler_guarda_roupa(const sistema::Raiz& raiz);
std::string imagem_item(const sistema::Raiz& raiz, std::string_view id);
// Each given value replaces the file's; an empty text means none.
std::expected<void, std::string> vestir(const sistema::Raiz& raiz, const std::optional<std::string>& capa,
                                        const std::optional<std::string>& asas);

std::vector<Visual> sanear_visuais(std::vector<Visual> lista);
// The page's and the file's shape: objects with a text "nome" and optional texts "skin",
// "capa", "asas"; nothing for any other shape.
std::optional<std::vector<Visual>> visuais_de_json(const comum::json& v);
std::vector<Visual> ler_visuais(const sistema::Raiz& raiz);
std::expected<std::vector<Visual>, std::string> salvar_visuais(const sistema::Raiz& raiz, std::vector<Visual> lista);

comum::json_ordenado para_json(const Item& i);
comum::json_ordenado para_json(const GuardaRoupa& g);
comum::json_ordenado para_json(const Visual& v);
comum::json_ordenado para_json(const std::vector<Visual>& lista);

}  // namespace visual
