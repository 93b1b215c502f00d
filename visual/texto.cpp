/*
 * Decodes UTF-8 one code point at a time to tidy and shorten names, and reads a PNG's size from
 * its fixed header offsets.
 */
#include "visual/texto.hpp"

#include "comum/utf8.hpp"

namespace visual {

std::string juntar_palavras(std::string_view texto) {
  std::string saida;
  bool espaco_pendente = false;
  for (std::size_t pos = 0; pos < texto.size();) {
    std::size_t inicio = pos;
    char32_t c = comum::proximo_codigo(texto, pos);
    if (comum::espaco_unicode(c)) {
      // Only noted here and written before the next word, so leading and trailing space never
      // reaches the output.
      espaco_pendente = !saida.empty();
      continue;
    }
    if (espaco_pendente) saida += ' ';
    espaco_pendente = false;
    saida.append(texto.substr(inicio, pos - inicio));
  }
  return saida;
}

std::string primeiros_caracteres(std::string_view texto, std::size_t n) {
  std::size_t pos = 0;
  // Each step moves pos past a whole character, so the cut never splits one.
  for (std::size_t i = 0; i < n && pos < texto.size(); ++i) comum::proximo_codigo(texto, pos);
  return std::string(texto.substr(0, pos));
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> dimensoes_png(std::string_view b) {
  static constexpr std::string_view ASSINATURA("\x89PNG\r\n\x1a\n", 8);
  if (b.size() < 24 || b.substr(0, 8) != ASSINATURA || b.substr(12, 4) != "IHDR") return std::nullopt;
  auto u32 = [&](std::size_t i) {
    std::uint32_t v = 0;
    // Big-endian: 00 00 00 40 gives 64. The cast keeps bytes from 0x80 up from turning negative.
    for (std::size_t k = 0; k < 4; ++k) v = (v << 8) | static_cast<unsigned char>(b[i + k]);
    return v;
  };
  return std::pair{u32(16), u32(20)};
}

}  // namespace visual
