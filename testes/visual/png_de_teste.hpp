#pragma once
// Skin-like PNG bytes for the checks: a real header, then filler; `marca` makes distinct contents.
#include <cstdint>
#include <string>

namespace testes {

inline std::string cabecalho_png(std::uint32_t largura, std::uint32_t altura) {
  std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  for (std::uint32_t v : {largura, altura})
    for (int k = 3; k >= 0; --k) b.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
  return b;
}

inline std::string png(std::uint32_t largura, std::uint32_t altura, int marca = 0, std::size_t tamanho = 64) {
  std::string b = cabecalho_png(largura, altura);
  b += "\x08\x06\0\0\0";
  b += "marca-" + std::to_string(marca);
  if (b.size() < tamanho) b.resize(tamanho, 'x');
  return b;
}

}  // namespace testes
