// PNG decoding of the texture packs (any PNG to 8-bit RGBA), and the encoder, whose output
// decodes to the same pixels.
#include "fuzz/alvo.hpp"
#include "texturas/png.hpp"

QUORVEL_ALVO_FUZZ(texto) {
  // A smaller cap than the product's keeps each run fast; the cap's own check still runs.
  const auto imagem = texturas::decodificar_png(texto, 4u << 20);
  if (!imagem) return;
  EXIGIR(imagem->rgba.size() == std::uint64_t{imagem->largura} * imagem->altura * 4);
  const auto png = texturas::codificar_png(*imagem);
  EXIGIR(png);
  const auto de_novo = texturas::decodificar_png(*png, 4u << 20);
  EXIGIR(de_novo && de_novo->largura == imagem->largura && de_novo->altura == imagem->altura &&
         de_novo->rgba == imagem->rgba);
}
