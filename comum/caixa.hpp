#pragma once
// Unicode case mapping of player and site text (names, tags), by ICU's root locale so the
// result is the same in every process locale.
#include <string>
#include <string_view>

namespace comum {

// The full Unicode mapping of UTF-8 text; each ill-formed subsequence becomes U+FFFD.
std::string minusculas_unicode(std::string_view texto);
std::string maiusculas_unicode(std::string_view texto);

}  // namespace comum
