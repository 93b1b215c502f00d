#include "comum/utf8.hpp"

#include <cstddef>

namespace comum {

namespace {

struct Sequencia {
  std::size_t valida = 0;  // length of the well-formed sequence at the position, or 0
  std::size_t lida = 1;    // bytes to skip when it is ill-formed (its maximal subpart)
};

// The modified form the game writes also takes C0 80 for NUL and surrogate halves as 3 bytes.
Sequencia sequencia_em(std::string_view s, std::size_t i, bool modificado = false) {
  const auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) return {1, 1};
  if (modificado && b == 0xC0 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x80) return {2, 2};
  std::size_t seguintes = 0;
  unsigned char min = 0x80, max = 0xBF;  // allowed range of the second byte
  if (b >= 0xC2 && b <= 0xDF) {
    seguintes = 1;
  } else if (b >= 0xE0 && b <= 0xEF) {
    seguintes = 2;
    if (b == 0xE0) min = 0xA0;                 // overlong
    if (b == 0xED && !modificado) max = 0x9F;  // surrogates
  } else if (b >= 0xF0 && b <= 0xF4) {
    seguintes = 3;
    if (b == 0xF0) min = 0x90;  // overlong
    if (b == 0xF4) max = 0x8F;  // above U+10FFFF
  } else {
    return {0, 1};
  }
  for (std::size_t k = 1; k <= seguintes; ++k) {
    if (i + k >= s.size()) return {0, k};
    const auto c = static_cast<unsigned char>(s[i + k]);
    const unsigned char lo = k == 1 ? min : 0x80, hi = k == 1 ? max : 0xBF;
    if (c < lo || c > hi) return {0, k};
  }
  return {seguintes + 1, seguintes + 1};
}

}  // namespace

bool utf8_valido(std::string_view bytes, bool modificado) {
  for (std::size_t i = 0; i < bytes.size();) {
    const auto seq = sequencia_em(bytes, i, modificado);
    if (seq.valida == 0) return false;
    i += seq.valida;
  }
  return true;
}

std::string utf8_com_substituicao(std::string_view bytes) {
  std::string saida;
  saida.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const auto seq = sequencia_em(bytes, i);
    if (seq.valida == 0) {
      saida += "\xEF\xBF\xBD";
    } else {
      saida.append(bytes.substr(i, seq.valida));
    }
    i += seq.lida;
  }
  return saida;
}

void anexar_utf8(std::string& s, char32_t c) {
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
}

namespace {
// The code point of a well-formed sequence of `n` bytes.
char32_t codigo_em(std::string_view s, std::size_t i, std::size_t n) {
  const auto b = static_cast<unsigned char>(s[i]);
  char32_t c = n == 1 ? b : b & (0xFF >> (n + 1));
  for (std::size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  return c;
}
}  // namespace

bool espaco_unicode(char32_t c) {
  if (c >= 0x09 && c <= 0x0D) return true;
  switch (c) {
    case 0x20:
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000: return true;
    default: return c >= 0x2000 && c <= 0x200A;
  }
}

char32_t proximo_codigo(std::string_view texto, std::size_t& pos) {
  const auto seq = sequencia_em(texto, pos);
  if (seq.valida == 0) {
    pos += seq.lida;
    return 0xFFFD;
  }
  const char32_t c = codigo_em(texto, pos, seq.valida);
  pos += seq.valida;
  return c;
}

std::string_view aparar_inicio(std::string_view texto) {
  for (std::size_t pos = 0; pos < texto.size();) {
    const std::size_t antes = pos;
    if (!espaco_unicode(proximo_codigo(texto, pos))) return texto.substr(antes);
  }
  return {};
}

std::string_view aparar_fim(std::string_view texto) {
  std::size_t fim = 0;
  for (std::size_t pos = 0; pos < texto.size();)
    if (!espaco_unicode(proximo_codigo(texto, pos))) fim = pos;
  return texto.substr(0, fim);
}

std::string_view aparar(std::string_view texto) { return aparar_fim(aparar_inicio(texto)); }

std::size_t contar_codigos(std::string_view texto) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < texto.size(); ++n) {
    const auto seq = sequencia_em(texto, i);
    i += seq.valida ? seq.valida : seq.lida;
  }
  return n;
}

}  // namespace comum
