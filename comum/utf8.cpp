/*
 * Validates, repairs, converts, trims and counts UTF-8 text. The byte-walking loops share one ICU
 * step that takes a view and a position by reference, so each pass moves forward and ends at the
 * view's size. That step reports ill-formed input as a negative value, which callers turn into a
 * refusal, a U+FFFD or a plain count. The trims return views into the caller's bytes, which must
 * outlive them.
 */
#include "comum/utf8.hpp"

#include <unicode/uchar.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <cstddef>
#include <cstdint>

namespace comum {

namespace {

const std::uint8_t* bytes_de(std::string_view s) { return reinterpret_cast<const std::uint8_t*>(s.data()); }

// Length of the sequence the game's modified form adds at `i` (C0 80 for NUL, a surrogate half
// as three bytes), or 0.
std::size_t modificada_em(std::string_view s, std::size_t i) {
  // Needs `i` inside the text; the bounds tests cover only the bytes after it.
  const auto* b = bytes_de(s);
  if (b[i] == 0xC0 && i + 1 < s.size() && b[i + 1] == 0x80) return 2;
  if (b[i] == 0xED && i + 2 < s.size() && b[i + 1] >= 0xA0 && b[i + 1] <= 0xBF && U8_IS_TRAIL(b[i + 2])) return 3;
  return 0;
}

// One step by ICU's maximal-subpart rule: the code point, or a negative value for an
// ill-formed subsequence; `pos` moves past what was read either way.
UChar32 passo(std::string_view s, std::size_t& pos) {
  UChar32 c = 0;
  U8_NEXT(bytes_de(s), pos, s.size(), c);
  return c;
}

}  // namespace

bool utf8_valido(std::string_view bytes, bool modificado) {
  for (std::size_t i = 0; i < bytes.size();) {
    // Tried before ICU's step, which refuses both forms: ED A0 80 is skipped as 3 bytes here but
    // fails in strict mode.
    if (modificado)
      if (const auto n = modificada_em(bytes, i)) {
        i += n;
        continue;
      }
    if (passo(bytes, i) < 0) return false;
  }
  return true;
}

std::string utf8_com_substituicao(std::string_view bytes) {
  std::string saida;
  // Only a first guess: a lone bad byte grows from one to three.
  saida.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t antes = i;
    if (passo(bytes, i) < 0) {
      saida += "\xEF\xBF\xBD";
    } else {
      saida.append(bytes.substr(antes, i - antes));
    }
  }
  return saida;
}

void anexar_utf8(std::string& s, char32_t c) {
  std::uint8_t b[U8_MAX_LENGTH];
  std::size_t n = 0;
  bool erro = false;
  U8_APPEND(b, n, sizeof b, c, erro);
  if (erro) {
    s += "\xEF\xBF\xBD";
    return;
  }
  s.append(reinterpret_cast<const char*>(b), n);
}

std::string utf8_de_utf16(std::u16string_view t) {
  std::string s;
  s.reserve(t.size());
  for (std::size_t i = 0; i < t.size();) {
    UChar32 c = 0;
    U16_NEXT(t.data(), i, t.size(), c);
    anexar_utf8(s, U_IS_SURROGATE(c) ? 0xFFFD : static_cast<char32_t>(c));
  }
  return s;
}

// The range test comes before the cast, which could turn a huge value negative.
bool espaco_unicode(char32_t c) { return c <= 0x10FFFF && u_isUWhiteSpace(static_cast<UChar32>(c)); }

char32_t proximo_codigo(std::string_view texto, std::size_t& pos) {
  // A genuine U+FFFD in the text gives the same result as a bad sequence.
  const UChar32 c = passo(texto, pos);
  return c < 0 ? 0xFFFD : static_cast<char32_t>(c);
}

bool dentro_de_caractere(std::string_view texto, std::size_t pos) {
  // The text's end counts as a clean cut; a stray continuation byte still gives true.
  return pos < texto.size() && U8_IS_TRAIL(bytes_de(texto)[pos]);
}

std::string_view aparar_inicio(std::string_view texto) {
  for (std::size_t pos = 0; pos < texto.size();) {
    const std::size_t antes = pos;
    if (!espaco_unicode(proximo_codigo(texto, pos))) return texto.substr(antes);
  }
  return {};
}

std::string_view aparar_fim(std::string_view texto) {
  // Walks forward, keeping the end of the last non-space: "a b  " sets 1, then 3, so 3 bytes
  // remain.
  std::size_t fim = 0;
  for (std::size_t pos = 0; pos < texto.size();)
    if (!espaco_unicode(proximo_codigo(texto, pos))) fim = pos;
  return texto.substr(0, fim);
}

std::string_view aparar(std::string_view texto) { return aparar_fim(aparar_inicio(texto)); }

std::size_t contar_codigos(std::string_view texto) {
  std::size_t n = 0;
  // The step itself advances `i`; C3 A9 61 counts as 2.
  for (std::size_t i = 0; i < texto.size(); ++n) passo(texto, i);
  return n;
}

}  // namespace comum
