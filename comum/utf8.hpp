#pragma once
// UTF-8 for bytes that arrive from sockets, files and vendor documents. Code points are
// stepped by ICU's header-only macros (unicode/utf8.h) and white space is ICU's property; what
// is kept here is what ICU does not do: the game's modified form, the trims, the replacement of
// what fails.
#include <cstddef>
#include <string>
#include <string_view>

namespace comum {

// Well-formed UTF-8: no overlongs, no surrogates, nothing above U+10FFFF. The modified form
// the game writes in its files also takes C0 80 for NUL and surrogate halves as 3 bytes.
bool utf8_valido(std::string_view bytes, bool modificado = false);

// Each maximal ill-formed subsequence becomes one U+FFFD; valid text passes unchanged.
std::string utf8_com_substituicao(std::string_view bytes);

// Appends one code point as UTF-8; a surrogate or a value past U+10FFFF appends U+FFFD.
void anexar_utf8(std::string& saida, char32_t c);

// UTF-16 as UTF-8; each unpaired surrogate becomes U+FFFD.
std::string utf8_de_utf16(std::u16string_view texto);

// Unicode White_Space, by ICU's tables (tab, LF, VT, FF, CR, blank, U+0085, U+00A0, U+1680,
// U+2000..U+200A, U+2028, U+2029, U+202F, U+205F, U+3000).
bool espaco_unicode(char32_t c);

// Steps over one code point: a well-formed sequence gives its value, each maximal ill-formed
// subsequence gives U+FFFD (the same units that utf8_com_substituicao replaces).
char32_t proximo_codigo(std::string_view texto, std::size_t& pos);

// Whether the byte at `pos` continues a character, so a cut there would split it.
bool dentro_de_caractere(std::string_view texto, std::size_t pos);

// The text without Unicode white space at the start, the end or both; ill-formed bytes are
// not white space.
std::string_view aparar_inicio(std::string_view texto);
std::string_view aparar_fim(std::string_view texto);
std::string_view aparar(std::string_view texto);

// Code points of the text, each maximal ill-formed subsequence counting as one (as many as
// proximo_codigo steps over).
std::size_t contar_codigos(std::string_view texto);

}  // namespace comum
