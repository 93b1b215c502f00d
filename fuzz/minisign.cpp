// The minisign texts: a signature file and a key file read from the input, and a signature
// checked against the data that follow it (split at the first NUL byte).
#include "casca/minisign.hpp"
#include "fuzz/alvo.hpp"

QUORVEL_ALVO_FUZZ(texto) {
  const auto corte = texto.find('\0');
  const auto assinatura_texto = texto.substr(0, corte);
  const auto dados = corte == std::string_view::npos ? std::string_view() : texto.substr(corte + 1);
  (void)casca::minisign::ler_chave_publica(assinatura_texto);
  (void)casca::minisign::ler_chave_publica_base64(assinatura_texto);
  const auto assinatura = casca::minisign::ler_assinatura(assinatura_texto);
  if (!assinatura) return;
  casca::minisign::ChavePublica chave;
  chave.id = assinatura->id;
  (void)casca::minisign::verificar(chave, *assinatura, dados);
}
