#pragma once
// The game's screenshots: PNG files in the folder screenshots of the data root. Every name
// that comes from the page passes nome_de_print_valido before it reaches the file system.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "comum/json_fwd.hpp"
#include "sistema/raiz.hpp"

namespace jogo {

struct InfoPrint {
  std::string nome;
  std::uint64_t tamanho = 0;
  std::uint64_t data = 0;  // last write, ms since 1970 UTC; 0 before 1970
  bool operator==(const InfoPrint&) const = default;
};

inline constexpr std::size_t MAX_PRINTS = 300;
inline constexpr std::string_view NOME_DE_PRINT_INVALIDO = "Nome de print inválido.";
inline constexpr std::string_view PRINT_SUMIU = "Esse print não existe mais.";
inline constexpr std::string_view PRINT_NAO_COPIADO = "Não consegui copiar a imagem.";
// A screenshot of an 8K screen stored without compression (7680×4320 RGB) is 100 MB;
// anything larger is no screenshot.
inline constexpr std::uint64_t MAX_TAMANHO_PRINT = 128ull << 20;
inline constexpr std::string_view PRINT_GRANDE_DEMAIS = "Esse arquivo é grande demais para ser um print.";
// The game saves the window's framebuffer: an 8K screen (7680×4320) and three 2560×1440
// screens side by side fit, with room; decoded, the largest is 256 MiB of RGBA.
inline constexpr std::uint64_t MAX_PIXELS_PRINT = 8192ull * 8192;

// 1 to 80 bytes, ends in ".png" in any case, no "/", "\", ":", "..", nor control characters.
bool nome_de_print_valido(std::string_view nome);

std::filesystem::path pasta_de_prints(const sistema::Raiz& raiz);
// The screenshot's file, which must be a regular file itself (a link is refused, as the
// listing hides it).
std::expected<std::filesystem::path, std::string> caminho_do_print(const sistema::Raiz& raiz, std::string_view nome);

// A time since 1970 as listed: 0 before 1970, else whole milliseconds.
std::uint64_t milissegundos_de(std::int64_t segundos, long nanossegundos);

// Newest first (ties by name, descending bytes), at most MAX_PRINTS; only directory
// entries are read. A folder that cannot be listed gives the empty list.
std::vector<InfoPrint> listar_prints(const sistema::Raiz& raiz);
comum::json_ordenado para_json(const std::vector<InfoPrint>& lista);

// The screenshot's bytes, opened without following a link at its name; a file past
// MAX_TAMANHO_PRINT is refused before it is read. Waits on the disk: off the main thread.
std::expected<std::string, std::string> ler_print(const sistema::Raiz& raiz, std::string_view nome);

// Opens the folder in the desktop's file manager, with the screenshot selected when named.
// The folder is created first.
std::expected<void, std::string> abrir_prints(const sistema::Raiz& raiz, const std::optional<std::string>& nome);

// Runs a step on the main thread and waits for it.
using NaPrincipal = std::function<void(const std::function<void()>&)>;

// Puts the screenshot on the clipboard as an image, held by this process: its header's width ×
// height checked against MAX_PIXELS_PRINT first, then read as ler_print reads it and decoded
// on the calling thread (off the main one); only the decoded image goes to the clipboard
// through `na_principal`.
std::expected<void, std::string> copiar_print(const sistema::Raiz& raiz, std::string_view nome,
                                              const NaPrincipal& na_principal);

}  // namespace jogo
