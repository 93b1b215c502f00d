// The PNG header checks: the skin rule, the agent's cape size rule and the frame count of a
// pack's texture.
#include "fuzz/alvo.hpp"
#include "texturas/conversor.hpp"
#include "visual/guarda_roupa.hpp"
#include "visual/skins.hpp"

QUORVEL_ALVO_FUZZ(texto) {
  if (const auto altura = visual::conferir_png_de_skin(texto)) {
    EXIGIR(*altura == 32 || *altura == 64);
    EXIGIR(visual::id_da_skin(texto).size() == 16);
  }
  (void)visual::imagem_de_item_aceitavel(texto);
  EXIGIR(texturas::quadros_da_imagem(texto) >= 1);
}
