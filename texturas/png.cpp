#include "texturas/png.hpp"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace texturas {

namespace {

// libpng reports errors by longjmp; the functions that call setjmp keep only plain locals
// so that the jump skips no destructor.
void erro_png(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void aviso_png(png_structp, png_const_charp) {}

struct Entrada {
  const std::uint8_t* dados;
  size_t tamanho, pos;
};

void ler_bytes(png_structp png, png_bytep destino, size_t n) {
  auto* e = static_cast<Entrada*>(png_get_io_ptr(png));
  if (n > e->tamanho - e->pos) png_error(png, "fim dos dados");
  std::memcpy(destino, e->dados + e->pos, n);
  e->pos += n;
}

// Reads the header and sets the transformations; returns false on error. On success
// largura/altura hold the size and `linha` the bytes per output row.
bool ler_cabecalho(png_structp png, png_infop info, png_uint_32* largura, png_uint_32* altura, size_t* linha,
                   int* tipo) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  int profundidade = 0, cor = 0, entrelacado = 0;
  png_get_IHDR(png, info, largura, altura, &profundidade, &cor, &entrelacado, nullptr, nullptr);
  png_set_expand(png);  // palette to RGB, grey below 8 bits to 8, tRNS to alpha
  png_set_strip_16(png);
  if (cor == PNG_COLOR_TYPE_GRAY || cor == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);  // opaque alpha where there is none
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  *linha = png_get_rowbytes(png, info);
  *tipo = png_get_color_type(png, info);
  return png_get_bit_depth(png, info) == 8;
}

bool ler_linhas(png_structp png, png_bytepp linhas) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, linhas);
  return true;
}

bool gravar(png_structp png, png_infop info, const Imagem& im, png_bytepp linhas) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, im.largura, im.altura, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // The images made here are a pack's few changed ones: level 1 with the SUB filter encodes
  // them several times faster than libpng's level 6 with a filter chosen per row, for a few
  // per cent of their size.
  png_set_compression_level(png, 1);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_write_info(png, info);
  png_write_image(png, linhas);
  png_write_end(png, nullptr);
  return true;
}

void escrever_bytes(png_structp png, png_bytep dados, size_t n) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(dados), n);
}
void esvaziar(png_structp) {}

}  // namespace

std::optional<Imagem> decodificar_png(std::string_view bytes, std::uint64_t maximo) {
  if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0) return std::nullopt;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, erro_png, aviso_png);
  if (!png) return std::nullopt;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return std::nullopt;
  }
  Entrada e{reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), 0};
  png_set_read_fn(png, &e, ler_bytes);
  // Ancillary chunks are capped too, so a small file cannot ask for much memory there.
  png_set_chunk_malloc_max(png, 8u << 20);
  png_set_user_limits(png, 1u << 24, 1u << 24);
  std::optional<Imagem> r;
  png_uint_32 largura = 0, altura = 0;
  size_t linha = 0;
  int tipo = 0;
  if (ler_cabecalho(png, info, &largura, &altura, &linha, &tipo) && tipo == PNG_COLOR_TYPE_RGB_ALPHA &&
      linha == static_cast<size_t>(largura) * 4 && static_cast<std::uint64_t>(largura) * altura * 4 <= maximo) {
    Imagem im;
    im.largura = largura;
    im.altura = altura;
    im.rgba.resize(static_cast<size_t>(largura) * altura * 4);
    std::vector<png_bytep> linhas(altura);
    for (png_uint_32 y = 0; y < altura; ++y) linhas[y] = im.rgba.data() + static_cast<size_t>(y) * linha;
    if (ler_linhas(png, linhas.data())) r = std::move(im);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return r;
}

std::optional<std::string> codificar_png(const Imagem& im) {
  if (im.largura == 0 || im.altura == 0 || im.rgba.size() != static_cast<std::uint64_t>(im.largura) * im.altura * 4)
    return std::nullopt;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, erro_png, aviso_png);
  if (!png) return std::nullopt;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return std::nullopt;
  }
  std::string saida;
  png_set_write_fn(png, &saida, escrever_bytes, esvaziar);
  std::vector<png_bytep> linhas(im.altura);
  for (std::uint32_t y = 0; y < im.altura; ++y)
    linhas[y] = const_cast<png_bytep>(im.rgba.data()) + static_cast<size_t>(y) * im.largura * 4;
  bool ok = gravar(png, info, im, linhas.data());
  png_destroy_write_struct(&png, &info);
  if (!ok) return std::nullopt;
  return saida;
}

}  // namespace texturas
