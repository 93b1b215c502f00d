#include "casca/ativos.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <utility>

#include "comum/cripto.hpp"

namespace casca {

namespace {

// The compressed bytes are read-only data of the executable: once decoded, the whole pages
// they fill are handed back, so a page served once does not stay resident for the process's
// life. The system reads them again from the file if the asset is asked for again.
void devolver_paginas(std::string_view bytes) {
  static const auto pagina = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  auto inicio = reinterpret_cast<std::uintptr_t>(bytes.data());
  auto fim = inicio + bytes.size();
  inicio = (inicio + pagina - 1) / pagina * pagina;
  fim = fim / pagina * pagina;
  if (fim > inicio) madvise(reinterpret_cast<void*>(inicio), fim - inicio, MADV_DONTNEED);
}

}  // namespace

std::optional<std::string> abrir_ativo(const TabelaDeAtivos& tabela, std::string_view caminho) {
  if (!tabela.buscar) return std::nullopt;
  auto a = tabela.buscar(caminho);
  if (!a) return std::nullopt;
  auto bytes = comum::brotli_descomprimir(a->comprimido);
  devolver_paginas(a->comprimido);
  if (!bytes || bytes->size() != a->tamanho_original) return std::nullopt;
  return std::move(*bytes);
}

std::string_view tipo_de_conteudo(std::string_view caminho) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 12> tipos{{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".svg", "image/svg+xml"},
      {".woff2", "font/woff2"},
      {".webp", "image/webp"},
      {".ico", "image/x-icon"},
      {".txt", "text/plain; charset=utf-8"},
  }};
  for (auto& [ext, tipo] : tipos)
    if (caminho.ends_with(ext)) return tipo;
  return "application/octet-stream";
}

}  // namespace casca
