#pragma once
// Small JSON helpers shared by the api module's readers.
#include <optional>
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

// The member `chave` of an object when it is a string.
inline std::optional<std::string> texto(const comum::json& v, std::string_view chave) {
  auto* m = membro(v, chave);
  if (!m || !m->is_string()) return std::nullopt;
  return m->get<std::string>();
}

// The same, or "".
inline std::string texto_ou_vazio(const comum::json& v, std::string_view chave) {
  return texto(v, chave).value_or(std::string());
}

}  // namespace api::aux
