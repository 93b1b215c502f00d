#pragma once
// Embedded asset tables: each entry holds one file's bytes compressed with Brotli, found by its
// path through a perfect-hash index made at build time (ferramentas/embutir).
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace casca {

struct AtivoEmbutido {
  std::string_view comprimido;
  std::size_t tamanho_original = 0;
};

struct TabelaDeAtivos {
  std::optional<AtivoEmbutido> (*buscar)(std::string_view caminho) = nullptr;
  std::span<const std::string_view> caminhos;  // every key, in the index's order
};

// The decompressed bytes of the asset at `caminho` ("/index.html"), or nothing when the path
// is not in the table or its bytes do not decode to the recorded size. The whole pages of the
// compressed bytes are handed back to the system once decoded.
std::optional<std::string> abrir_ativo(const TabelaDeAtivos& tabela, std::string_view caminho);

// Content type by the path's extension; application/octet-stream when unknown.
std::string_view tipo_de_conteudo(std::string_view caminho);

}  // namespace casca
