/*
 * Text is measured before it is parsed: medir_json scans the bytes without building anything,
 * medida_aceita judges the result, and only an accepted text reaches nlohmann-json. Both readers
 * parse with exceptions off, so a syntax error comes back as a discarded value and is turned into
 * an error string. The writers share the replacing error handler and differ in indentation and in
 * the value type they take.
 */
#include "comum/json.hpp"

#include <set>
#include <vector>

namespace comum {

std::string escrever_json(const json& valor) { return valor.dump(-1, ' ', false, json::error_handler_t::replace); }

std::string escrever_json(const json_ordenado& valor) {
  return valor.dump(-1, ' ', false, json_ordenado::error_handler_t::replace);
}

std::string escrever_json_bonito(const json_ordenado& valor) {
  return valor.dump(2, ' ', false, json_ordenado::error_handler_t::replace);
}

MedidaDoJson medir_json(std::string_view texto) {
  MedidaDoJson m;
  std::size_t aberto = 0;
  bool em_texto = false;
  for (std::size_t i = 0; i < texto.size(); ++i) {
    const char c = texto[i];
    if (c == '\0') m.nulo = true;
    if (em_texto) {
      // The byte after a backslash is skipped, so an escaped quote does not end the string.
      if (c == '\\') ++i;
      else if (c == '"') em_texto = false;
    } else if (c == '"') {
      em_texto = true;
    } else if (c == '[' || c == '{') {
      ++m.valores;
      // For [[1,2],{}] the depth peaks at 2 and valores ends at 6: the initial one, three openings
      // and two commas.
      if (++aberto > m.profundidade) m.profundidade = aberto;
    } else if (c == ',') {
      ++m.valores;
    } else if ((c == ']' || c == '}') && aberto > 0) {
      // A stray closing bracket at depth zero is ignored, which keeps the unsigned count from
      // wrapping; the parser rejects such text later.
      --aberto;
    }
  }
  return m;
}

bool aninhamento_aceito(std::string_view texto) { return medir_json(texto).profundidade <= PROFUNDIDADE_MAXIMA_JSON; }

namespace {

bool medida_aceita(const MedidaDoJson& m) { return m.profundidade <= PROFUNDIDADE_MAXIMA_JSON && !m.nulo; }

}  // namespace

bool texto_json_aceito(std::string_view texto) { return medida_aceita(medir_json(texto)); }

std::expected<json, std::string> ler_json(std::string_view texto) { return ler_json(texto, medir_json(texto)); }

// The measure must come from this same text, since nothing here compares the two.
std::expected<json, std::string> ler_json(std::string_view texto, const MedidaDoJson& medida) {
  if (!medida_aceita(medida)) return std::unexpected(std::string("JSON inválido"));
  json v = json::parse(texto, nullptr, false);
  if (v.is_discarded()) return std::unexpected(std::string("JSON inválido"));
  return v;
}

std::expected<json, std::string> ler_json_estrito(std::string_view texto) {
  if (!texto_json_aceito(texto)) return std::unexpected(std::string("JSON inválido"));
  // One set of member names per open object; a repeated key fails the parse.
  std::vector<std::set<std::string>> abertos;
  bool duplicado = false;
  json::parser_callback_t cb = [&](int, json::parse_event_t ev, json& v) {
    switch (ev) {
      case json::parse_event_t::object_start: abertos.emplace_back(); break;
      case json::parse_event_t::object_end:
        if (!abertos.empty()) abertos.pop_back();
        break;
      case json::parse_event_t::key:
        // The innermost set belongs to the object being read, so {"a":{"a":1}} passes while
        // {"a":1,"a":2} raises the flag.
        if (!abertos.empty() && !abertos.back().insert(v.get<std::string>()).second) duplicado = true;
        break;
      default: break;
    }
    return true;
  };
  json v = json::parse(texto, cb, false);
  if (v.is_discarded()) return std::unexpected(std::string("JSON inválido"));
  if (duplicado) return std::unexpected(std::string("membro repetido"));
  return v;
}

bool e_inteiro_json(const json& v) { return v.is_number_integer() || v.is_number_unsigned(); }

}  // namespace comum
