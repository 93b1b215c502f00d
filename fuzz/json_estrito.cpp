// The strict JSON reader of the stores and the lenient one of the API replies: what the strict
// one accepts the lenient one reads the same, and its written text reads back to it.
#include "comum/json.hpp"
#include "fuzz/alvo.hpp"

namespace {

void percorrer(const comum::json& v) {
  (void)comum::e_inteiro_json(v);
  if (v.is_structured())
    for (const auto& filho : v) percorrer(filho);
}

}  // namespace

QUORVEL_ALVO_FUZZ(texto) {
  const auto leniente = comum::ler_json(texto);
  // A NUL byte would end the parser's input early: no document holding one is read.
  EXIGIR(!leniente || texto.find('\0') == std::string_view::npos);
  if (leniente) (void)comum::escrever_json(*leniente);
  const auto estrito = comum::ler_json_estrito(texto);
  if (!estrito) return;
  EXIGIR(leniente && *leniente == *estrito);
  percorrer(*estrito);
  const auto relido = comum::ler_json_estrito(comum::escrever_json(*estrito));
  EXIGIR(relido && *relido == *estrito);
}
