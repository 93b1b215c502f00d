#pragma once
// The agent archive the launcher carries, and its copy in the data root.
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace agente {

// The embedded korrin-cliente.jar, byte for byte.
std::string_view bytes_do_agente();

// Makes `raiz`/korrin-cliente.jar equal to the embedded archive: true when it wrote the file,
// false when the file already held the same bytes (left untouched, a running game may hold it),
// or the I/O error. The data root and its parents are created when missing.
std::expected<bool, std::string> gravar_agente(const std::filesystem::path& raiz);

// Start-up: removes the temporary an interrupted gravar_agente left in `raiz`.
void limpar_temporarios(const std::filesystem::path& raiz);

}  // namespace agente
