// The texts of a texture pack: pack.mcmeta with its description clean-up, and a texture's
// animation text (the input's first byte gives the frame count).
#include "fuzz/alvo.hpp"
#include "texturas/conversor.hpp"

QUORVEL_ALVO_FUZZ(texto) {
  const auto mcmeta = texturas::ler_pack_mcmeta(texto);
  (void)texturas::versao_do_formato(mcmeta.pack_format);
  (void)texturas::limpar_descricao(texto);
  if (texto.empty()) return;
  const std::uint64_t quadros = static_cast<unsigned char>(texto[0]);
  if (const auto animacao = texturas::texto_de_animacao(texto.substr(1), quadros, "textures/blocks/water.png", 64))
    EXIGIR(!animacao->empty());
}
