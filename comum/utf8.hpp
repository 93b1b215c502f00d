#pragma once
// UTF-8 checks for bytes that arrive from sockets, files and vendor documents.
#include <string>
#include <string_view>

namespace comum {

// Well-formed UTF-8: no overlongs, no surrogates, nothing above U+10FFFF. The modified form
// the game writes in its files also takes C0 80 for NUL and surrogate halves as 3 bytes.
bool utf8_valido(std::string_view bytes, bool modificado = false);

// Each maximal ill-formed subsequence becomes one U+FFFD; valid text passes unchanged.
std::string utf8_com_substituicao(std::string_view bytes);

// Appends one code point as UTF-8.
void anexar_utf8(std::string& saida, char32_t c);

}  // namespace comum
