#pragma once
// ASCII text helpers: for protocol words, keys and identifiers, never for player text.
#include <string>
#include <string_view>

namespace comum {

// Blank, tab, LF, VT, FF or CR.
constexpr bool branco_ascii(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Without ASCII white space at either end.
std::string_view aparar_ascii(std::string_view s);

// ASCII letters in lower / upper case; every other byte unchanged.
std::string minusculas_ascii(std::string_view s);
std::string maiusculas_ascii(std::string_view s);

bool iguais_sem_caixa_ascii(std::string_view a, std::string_view b);

}  // namespace comum
