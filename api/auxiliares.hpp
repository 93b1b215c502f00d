#pragma once
// Small text and JSON helpers shared by the api module's readers.
#include <cctype>
#include <string>
#include <string_view>

#include "comum/json.hpp"

namespace api::aux {

// The member `chave` of an object, or nullptr (also when `v` is not an object).
inline const comum::json* membro(const comum::json& v, std::string_view chave) {
  if (!v.is_object()) return nullptr;
  auto it = v.find(chave);
  return it == v.end() ? nullptr : &*it;
}

inline bool branco(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Without ASCII white space at either end.
inline std::string_view aparar(std::string_view s) {
  while (!s.empty() && branco(s.front())) s.remove_prefix(1);
  while (!s.empty() && branco(s.back())) s.remove_suffix(1);
  return s;
}

// ASCII letters in upper case; other bytes unchanged.
inline std::string maiusculas(std::string_view s) {
  std::string r(s);
  for (auto& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

}  // namespace api::aux
