#pragma once
// JSON helpers over nlohmann-json.
#include <expected>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace comum {

using json = nlohmann::json;
using json_ordenado = nlohmann::ordered_json;

// Compact text; invalid UTF-8 in strings is replaced with U+FFFD instead of throwing.
std::string escrever_json(const json& valor);
std::string escrever_json(const json_ordenado& valor);
// Two-space indented text, as the JSON stores are written.
std::string escrever_json_bonito(const json_ordenado& valor);

// Lenient parse: nothing on any syntax error (never throws).
std::expected<json, std::string> ler_json(std::string_view texto);

// Strict parse for stores: refuses duplicate object members and trailing text.
std::expected<json, std::string> ler_json_estrito(std::string_view texto);

// Integers as stores ask for them: a JSON integer (not 2.0, not 1e3) within the range.
bool e_inteiro_json(const json& v);

}  // namespace comum
