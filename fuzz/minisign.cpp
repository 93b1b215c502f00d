// The minisign texts: a signature file and a key file read from the input, and a signature
// checked against the data that follow it (split at the first NUL byte). An input whose first
// byte is 0 is instead raw fields, written out as a well-formed signature file, so the check
// itself runs on most inputs.
#include <string>

#include "casca/minisign.hpp"
#include "comum/cripto.hpp"
#include "fuzz/alvo.hpp"

namespace {

// "Ed"/"ED" and key id and signature (74 bytes), the trusted comment up to a newline, the
// global signature (64 bytes), then the data.
std::string arquivo_de_campos(std::string_view campos, std::string_view& dados) {
  if (campos.size() < 74) return {};
  std::string texto = "untrusted comment: campos\n" + comum::base64(campos.substr(0, 74)) + "\ntrusted comment: ";
  campos.remove_prefix(74);
  const auto fim = campos.find('\n');
  texto += campos.substr(0, fim);
  campos = fim == std::string_view::npos ? std::string_view() : campos.substr(fim + 1);
  texto += "\n" + comum::base64(campos.substr(0, 64)) + "\n";
  dados = campos.size() > 64 ? campos.substr(64) : std::string_view();
  return texto;
}

}  // namespace

QUORVEL_ALVO_FUZZ(texto) {
  std::string_view dados;
  std::string montado;
  std::string_view assinatura_texto;
  if (!texto.empty() && texto[0] == '\0') {
    montado = arquivo_de_campos(texto.substr(1), dados);
    assinatura_texto = montado;
  } else {
    const auto corte = texto.find('\0');
    assinatura_texto = texto.substr(0, corte);
    dados = corte == std::string_view::npos ? std::string_view() : texto.substr(corte + 1);
    (void)casca::minisign::ler_chave_publica(assinatura_texto);
    (void)casca::minisign::ler_chave_publica_base64(assinatura_texto);
  }
  const auto assinatura = casca::minisign::ler_assinatura(assinatura_texto);
  if (!assinatura) return;
  // The key the seeds were signed with, so a mutated valid signature gets checked in full.
  static const auto chave = casca::minisign::ler_chave_publica(
      "untrusted comment: chave das sementes\nRWRlzOAiMUdIHHdtkuFjnmkT8MyaOO4hMPuA3/S2VgsUn/wQgOznZBGV\n");
  EXIGIR(chave);
  (void)casca::minisign::verificar(*chave, *assinatura, dados);
}
