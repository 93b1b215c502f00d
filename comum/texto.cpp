/*
 * Case is changed by arithmetic on the ASCII letter ranges alone, independent of the locale, so
 * the bytes of multi-byte UTF-8 characters pass unchanged and lengths stay the same.
 */
#include "comum/texto.hpp"

namespace comum {

namespace {
constexpr char minuscula(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char maiuscula(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

// The result points into the caller's text and must not outlive it; an all-blank text gives an
// empty view.
std::string_view aparar_ascii(std::string_view s) {
  while (!s.empty() && branco_ascii(s.front())) s.remove_prefix(1);
  while (!s.empty() && branco_ascii(s.back())) s.remove_suffix(1);
  return s;
}

std::string minusculas_ascii(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = minuscula(c);
  return r;
}

std::string maiusculas_ascii(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = maiuscula(c);
  return r;
}

bool iguais_sem_caixa_ascii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (minuscula(a[i]) != minuscula(b[i])) return false;
  return true;
}

}  // namespace comum
