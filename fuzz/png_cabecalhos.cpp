// The PNG header checks: the skin rule, the agent's cape size rule, the frame count of a pack's
// texture, and the screenshot copy's declared size, which must be the size the decoder makes.
#include <gdk-pixbuf/gdk-pixbuf.h>

#include "fuzz/alvo.hpp"
#include "sistema/area_de_transferencia.hpp"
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
  // Small images only: the bound is what keeps a decode from allocating what the header asks.
  constexpr std::uint64_t MAX_PIXELS = 1 << 16;
  const auto declaradas = sistema::dimensoes_png(texto);
  if (auto imagem = sistema::decodificar_png(texto, MAX_PIXELS)) {
    EXIGIR(declaradas && std::uint64_t{declaradas->largura} * declaradas->altura <= MAX_PIXELS);
    EXIGIR(static_cast<std::uint32_t>(gdk_pixbuf_get_width(imagem->pixbuf())) == declaradas->largura);
    EXIGIR(static_cast<std::uint32_t>(gdk_pixbuf_get_height(imagem->pixbuf())) == declaradas->altura);
  }
}
