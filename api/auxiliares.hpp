#pragma once
// Small JSON helpers shared by the api module's readers.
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

}  // namespace api::aux
