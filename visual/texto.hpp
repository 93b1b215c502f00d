#pragma once
// Helpers shared by the skins and the wardrobe: text, PNG headers, JSON lists.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "comum/json.hpp"

namespace visual {

// Split at runs of Unicode white space and joined with one space (so also trimmed).
std::string juntar_palavras(std::string_view texto);

// The first n Unicode scalar values of UTF-8 text.
std::string primeiros_caracteres(std::string_view texto, std::size_t n);

// Width and height from the IHDR header: at least 24 bytes, the PNG signature, "IHDR" at
// bytes 12 to 15. Nothing past byte 24 is looked at.
std::optional<std::pair<std::uint32_t, std::uint32_t>> dimensoes_png(std::string_view bytes);

// A JSON array of the records' own para_json, in list order.
template <class T>
comum::json_ordenado lista_para_json(const std::vector<T>& lista) {
  comum::json_ordenado a = comum::json_ordenado::array();
  for (const T& x : lista) a.push_back(para_json(x));
  return a;
}

}  // namespace visual
