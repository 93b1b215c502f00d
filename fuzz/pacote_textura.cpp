// A texture pack as imported: the ZIP reader, the layout detection, pack.mcmeta, the PNGs and
// the converter, whose result is a ZIP that reads back entry by entry.
#include "comum/zip.hpp"
#include "fuzz/alvo.hpp"
#include "texturas/conversor.hpp"

QUORVEL_ALVO_FUZZ(texto) {
  // Lower limits, as the tests use, so one input cannot take the whole run.
  texturas::Limites limites;
  limites.entradas = 512;
  limites.por_entrada = 1u << 20;
  limites.total = 4u << 20;
  limites.quadros = 256;
  limites.faixa = 4u << 20;
  const auto convertido = texturas::converter_pacote(texto, "pacote", limites);
  if (!convertido) {
    EXIGIR(!convertido.error().empty());
    return;
  }
  EXIGIR(convertido->porcento <= 100);
  auto leitor = comum::zip::Leitor::abrir_bytes(convertido->bytes);
  EXIGIR(leitor);
  for (std::uint64_t i = 0; i < leitor->quantidade(); ++i) EXIGIR(leitor->ler(i, 64u << 20));
}
