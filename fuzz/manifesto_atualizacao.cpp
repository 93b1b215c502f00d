// The release manifest, as both update endpoints serve it, with the version text it names.
#include "casca/atualizador.hpp"
#include "fuzz/alvo.hpp"

QUORVEL_ALVO_FUZZ(texto) {
  const auto lancamento = casca::atualizador::ler_manifesto(texto, "linux-x86_64");
  if (!lancamento) return;
  EXIGIR(casca::atualizador::ler_versao(lancamento->versao));
  EXIGIR(lancamento->url.starts_with("https://"));
}
