#pragma once
// Bringing packs into texturepacks in the 1.5.2 layout: a ZIP sent by the page (import), or a
// pack already in the folder (conversion, the original kept in originais). Both convert in
// memory, at most MAX_CONVERSOES_JUNTAS at a time, write the result under a hidden temporary
// name, put it in place under a free name claimed by a rename that replaces nothing, and
// record the conversion in texturas.json. A pack name never shows a half-made pack, and an
// interrupted conversion leaves the original in texturepacks.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "sistema/raiz.hpp"
#include "texturas/biblioteca.hpp"
#include "texturas/conversor.hpp"

namespace texturas {

inline constexpr std::uint64_t MAX_IMPORTACAO = 419'430'400;  // 400 MiB
inline constexpr int MAX_COPIAS_DE_NOME = 999;

inline constexpr std::string_view ARQUIVO_NAO_CHEGOU = "O arquivo não chegou.";
inline constexpr std::string_view PACOTE_GRANDE = "O pacote passa de 400 MB.";
inline constexpr std::string_view PASTA_GRANDE = "A pasta é grande demais.";
inline constexpr std::string_view SEM_NOME_LIVRE =
    "Já existem pacotes demais com esse nome. Apague ou renomeie alguns.";

// A body that arrived as JSON: a non-empty array of integers 0..255, decoded into the body's
// own buffer without a tree of its numbers. (A raw body is the pack's bytes as they are.)
std::expected<std::string, std::string> bytes_de_lista_json(std::string corpo);
// The x-nome header: percent-decoded when every byte is a tab or printable ASCII; read as
// UTF-8 with replacement. Missing, or with any other byte: "Pacote.zip".
std::string nome_do_cabecalho(const std::optional<std::string>& x_nome);

// A file name that passes nome_de_pacote_valido once nome_livre adds its suffix.
std::string sanear_nome_pacote(std::string_view nome);
// The first of stem.zip, stem (2).zip ... stem (999).zip that does not exist; nothing when all do.
std::optional<std::string> nome_livre(const std::filesystem::path& pasta, std::string_view nome);

// Imports and conversions that hold a pack in memory at once; later ones wait their turn.
inline constexpr int MAX_CONVERSOES_JUNTAS = 2;
// How many are waiting for their turn now.
int conversoes_esperando();

// Imports whose body may be in memory at once: those converting and a few waiting. An import
// takes its place before its body leaves the window's thread and keeps it until it answers;
// with none left it is refused with FILA_CHEIA, so waiting bodies stay a bounded few.
inline constexpr int MAX_IMPORTACOES_NA_FILA = MAX_CONVERSOES_JUNTAS + 2;
inline constexpr std::string_view FILA_CHEIA =
    "Já tem pacotes esperando para importar. Espere o atual terminar e tente de novo.";
// A held place, or nothing when every place is taken.
std::shared_ptr<void> lugar_de_importacao();

// The points an import or a conversion passes, in order, for tests that end the process or
// hold it there. `vez` comes once the call has its turn, before the pack is read.
enum class Etapa { vez, temporario_gravado, original_guardado, pacote_no_lugar, original_retirado };
using AoChegar = std::function<void(Etapa)>;
#ifdef QUORVEL_TESTES
// Test builds: every import and conversion also calls `f` at each point (empty: none), so a
// test that goes through the commands can hold them there.
void segurar_importacoes(AoChegar f);
#endif

std::expected<Pacote, std::string> importar_textura(const sistema::Raiz& raiz, std::string_view bytes,
                                                    std::string_view nome, const Limites& limites = {},
                                                    const AoChegar& ao_chegar = {});
std::expected<Pacote, std::string> converter_textura(const sistema::Raiz& raiz, std::string_view arquivo,
                                                     const Limites& limites = {}, const AoChegar& ao_chegar = {});

}  // namespace texturas
