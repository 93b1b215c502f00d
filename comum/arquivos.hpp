#pragma once
// Whole-file reads and writes, replace-by-rename, and text lines.
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace comum {

namespace fs = std::filesystem;

// Reads the whole file. The error is a short Portuguese text naming the file.
std::expected<std::string, std::string> ler_arquivo(const fs::path& caminho);

// Creates the folder and its parents; the error names the folder.
std::expected<void, std::string> criar_pastas(const fs::path& pasta);

// Writes the whole file in place (created or truncated).
std::expected<void, std::string> gravar_arquivo(const fs::path& caminho, std::string_view dados);

// Writes `temporario` whole, flushes it and renames it over `destino`, so a reader
// never sees a half-written file. The temporary is removed when anything fails.
std::expected<void, std::string> substituir_arquivo(const fs::path& destino, const fs::path& temporario,
                                                    std::string_view dados);

// Splits at each "\n"; a "\r" right before it is dropped. A final line without "\n" counts.
std::vector<std::string> linhas_de_texto(std::string_view texto);

// Path of the running executable, when it can be had.
std::expected<fs::path, std::string> caminho_do_executavel();

}  // namespace comum
