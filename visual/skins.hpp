#pragma once
// The worn skin (skin.png of the agent folder, which the agent sends to the server) and the
// library of imported skins (folder skins, one PNG per content id, listed with display names
// in lista.json). No state in memory: every call reads its files anew.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "comum/json_fwd.hpp"
#include "sistema/raiz.hpp"

namespace visual {

struct SkinImportada {
  std::string id;    // first 16 lower-case hex digits of the PNG's SHA-256
  std::string nome;  // clean display name
  bool operator==(const SkinImportada&) const = default;
};

struct SkinDoImporte {
  SkinImportada skin;
  bool ja_existia = false;
};

inline constexpr std::size_t MAX_BYTES_SKIN = 12288;
inline constexpr std::size_t MAX_SKINS = 12;
inline constexpr std::size_t MAX_NOME_SKIN = 24;  // Unicode scalar values
inline constexpr std::string_view NOME_PADRAO_SKIN = "Minha skin";
inline constexpr std::string_view SKIN_NAO_EXISTE = "Essa skin não existe mais.";

// The skin's height (32 or 64), or the message the page shows.
std::expected<std::uint32_t, std::string> conferir_png_de_skin(std::string_view png);
std::string id_da_skin(std::string_view png);
bool id_de_skin_valido(std::string_view id);
// The clean name, or nothing when nothing is left.
std::optional<std::string> sanear_nome_skin(std::string_view nome);

std::filesystem::path pasta_skins(const sistema::Raiz& raiz);
// Bytes, empty on any failure (and for an id of another shape).
std::string ler_skin_atual(const sistema::Raiz& raiz);
std::string ler_skin_importada(const sistema::Raiz& raiz, std::string_view id);

// The list repaired against the folder; writes lista.json only when the repair changed it.
std::vector<SkinImportada> ler_lista_skins(const sistema::Raiz& raiz);
std::expected<void, std::string> gravar_lista_skins(const sistema::Raiz& raiz, const std::vector<SkinImportada>& lista);

std::expected<void, std::string> salvar_skin(const sistema::Raiz& raiz, std::string_view png);
std::expected<SkinDoImporte, std::string> importar_skin(const sistema::Raiz& raiz, std::string_view png,
                                                        std::string_view nome);
std::expected<SkinImportada, std::string> renomear_skin(const sistema::Raiz& raiz, std::string_view id,
                                                        std::string_view nome);
// True when the deleted skin's bytes equal the worn skin.png (which stays).
std::expected<bool, std::string> excluir_skin(const sistema::Raiz& raiz, std::string_view id);

// Start-up: the temporaries an interrupted write of this module's files left (skin.png,
// lista.json, visual.properties, visuais.json). Only while nothing of the module runs.
void limpar_temporarios(const sistema::Raiz& raiz);

comum::json_ordenado para_json(const SkinImportada& s);
comum::json_ordenado para_json(const std::vector<SkinImportada>& lista);
comum::json_ordenado para_json(const SkinDoImporte& r);

}  // namespace visual
