#pragma once
// UTF-8 checks for bytes that arrive from sockets.
#include <string>
#include <string_view>

namespace comum {

bool utf8_valido(std::string_view bytes);

// Each maximal ill-formed subsequence becomes one U+FFFD; valid text passes unchanged.
std::string utf8_com_substituicao(std::string_view bytes);

// Appends one code point as UTF-8.
void anexar_utf8(std::string& saida, char32_t c);

}  // namespace comum
