// The game's and the agent's plain-text settings: the properties reader, whose keys and values
// the escaper writes back to the same map, the line merge and the pending-options walk.
#include <map>
#include <string>

#include "comum/utf8.hpp"
#include "fuzz/alvo.hpp"
#include "jogo/propriedades.hpp"

QUORVEL_ALVO_FUZZ(texto) {
  const auto mapa = jogo::ler_properties(texto);
  std::string reescrito;
  bool texto_valido = true;
  for (const auto& [chave, valor] : mapa) {
    texto_valido = texto_valido && comum::utf8_valido(chave) && comum::utf8_valido(valor);
    reescrito += jogo::escapar_properties(chave, jogo::Parte::chave) + "=" + jogo::escapar_properties(valor) + "\n";
  }
  if (texto_valido) EXIGIR(jogo::ler_properties(reescrito) == mapa);

  (void)jogo::mesclar_linhas(texto, ':', {{"guiScale", "2"}, {"lang", "pt_BR"}});
  jogo::LeitorDeOpcoesPendentes leitor(texto);
  while (const auto par = leitor.ler_opcoes_pendentes()) {
    EXIGIR(jogo::opcao_de_perfil_valida(par->first));
    EXIGIR(jogo::valor_de_opcao_valido(par->second));
  }
}
