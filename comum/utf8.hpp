#pragma once
// UTF-8 checks for bytes that arrive from sockets, files and vendor documents.
#include <cstddef>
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

// Unicode White_Space (tab, LF, VT, FF, CR, blank, U+0085, U+00A0, U+1680, U+2000..U+200A,
// U+2028, U+2029, U+202F, U+205F, U+3000).
bool espaco_unicode(char32_t c);

// Steps over one code point: a well-formed sequence gives its value, each maximal ill-formed
// subsequence gives U+FFFD (the same units that utf8_com_substituicao replaces).
char32_t proximo_codigo(std::string_view texto, std::size_t& pos);

// The text without Unicode white space at the start, the end or both; ill-formed bytes are
// not white space.
std::string_view aparar_inicio(std::string_view texto);
std::string_view aparar_fim(std::string_view texto);
std::string_view aparar(std::string_view texto);

// Code points of well-formed text (each ill-formed byte counts as one).
std::size_t contar_codigos(std::string_view texto);

}  // namespace comum
