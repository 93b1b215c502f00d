#pragma once
// JSON helpers over nlohmann-json.
#include <cstddef>
#include <expected>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "comum/json_fwd.hpp"

namespace comum {

// Compact text; invalid UTF-8 in strings is replaced with U+FFFD instead of throwing.
std::string escrever_json(const json& valor);
std::string escrever_json(const json_ordenado& valor);
// Two-space indented text, as the JSON stores are written.
std::string escrever_json_bonito(const json_ordenado& valor);

// Deepest nesting of arrays and objects a reader accepts: far beyond any real document, and
// shallow enough that the library's recursive writer and comparisons cannot exhaust a stack.
inline constexpr std::size_t PROFUNDIDADE_MAXIMA_JSON = 256;

// What one scan of the bytes tells of a JSON text before any parser builds (or anything walks)
// a tree: how deep its arrays and objects nest, an upper bound of its values (one, plus one
// per opening and per comma outside strings), and whether it holds a NUL byte, which the parser
// takes for the end of the input ("3\0[[[" would read as 3) and JSON allows nowhere.
struct MedidaDoJson {
  std::size_t profundidade = 0;
  std::size_t valores = 1;
  bool nulo = false;
};
MedidaDoJson medir_json(std::string_view texto);

// Whether the text's arrays and objects nest at most PROFUNDIDADE_MAXIMA_JSON deep.
bool aninhamento_aceito(std::string_view texto);
// Whether the whole text may go to the parser: nesting within the bound and no NUL byte.
bool texto_json_aceito(std::string_view texto);

// Lenient parse of the whole text: nothing on any syntax error, a NUL byte or nesting past the
// bound (never throws).
std::expected<json, std::string> ler_json(std::string_view texto);
// The same, for a caller that has measured the text already (medir_json(texto)): the bytes
// are scanned once.
std::expected<json, std::string> ler_json(std::string_view texto, const MedidaDoJson& medida);

// Strict parse for stores: refuses duplicate object members, trailing text (after a NUL byte
// too) and nesting past the bound.
std::expected<json, std::string> ler_json_estrito(std::string_view texto);

// Integers as stores ask for them: a JSON integer (not 2.0, not 1e3) within the range.
bool e_inteiro_json(const json& v);

// An optional value as the page reads it: the value, or null when absent.
template <class T>
json_ordenado ou_nulo(const std::optional<T>& v) {
  return v ? json_ordenado(*v) : json_ordenado(nullptr);
}

}  // namespace comum
