// The release manifest, as both update endpoints serve it, with the version text it names.
#include "casca/atualizador.hpp"
#include "comum/http.hpp"
#include "fuzz/alvo.hpp"

QUORVEL_ALVO_FUZZ(texto) {
  const auto lancamento = casca::atualizador::ler_manifesto(texto, "linux-x86_64");
  if (!lancamento) return;
  EXIGIR(casca::atualizador::ler_versao(lancamento->versao));
  // As the HTTP client reads the address (it also takes "https:/host"), its origin is https.
  const auto origem = comum::http::origem_de(lancamento->url);
  EXIGIR(origem && origem->starts_with("https://"));
}
