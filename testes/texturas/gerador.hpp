#pragma once
// Small deterministic packs for the converter tests, built from the name tables: every
// texture is a flat-coloured image whose colour comes from its name, so outputs can be
// traced back to their source.
#include <png.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "comum/zip.hpp"
#include "texturas/conversor.hpp"
#include "texturas/png.hpp"
#include "texturas/tabelas.hpp"

namespace gerador {

using Entradas = std::vector<std::pair<std::string, std::string>>;

inline std::string zip(const Entradas& e, int nivel = 1) {
  auto w = comum::zip::Escritor::criar();
  for (auto& [n, d] : e) (void)w->adicionar(n, d, nivel);
  return w->terminar().value_or("");
}

// A colour of its own for every name.
inline std::array<std::uint8_t, 4> cor_de(std::string_view nome) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : nome) h = (h ^ c) * 16777619u;
  return {static_cast<std::uint8_t>(h), static_cast<std::uint8_t>(h >> 8), static_cast<std::uint8_t>(h >> 16), 255};
}

inline texturas::Imagem imagem(std::uint32_t l, std::uint32_t a,
                               const std::function<std::array<std::uint8_t, 4>(std::uint32_t, std::uint32_t)>& px) {
  texturas::Imagem im{l, a, {}};
  for (std::uint32_t y = 0; y < a; ++y)
    for (std::uint32_t x = 0; x < l; ++x) {
      auto c = px(x, y);
      im.rgba.insert(im.rgba.end(), c.begin(), c.end());
    }
  return im;
}

inline std::string png(std::uint32_t l, std::uint32_t a, std::array<std::uint8_t, 4> cor) {
  return *texturas::codificar_png(imagem(l, a, [&](auto, auto) { return cor; }));
}

// Other PNG kinds, written with libpng directly: colour type, bit depth, interlace, and
// the samples of each row as the file stores them (16-bit ones big-endian).
inline std::string png_bruto(std::uint32_t l, std::uint32_t a, int tipo, int bits, bool entrelacado,
                             const std::vector<std::vector<std::uint8_t>>& linhas,
                             const std::vector<png_color>& paleta = {}, const std::vector<std::uint8_t>& trns = {}) {
  std::string saida;
  png_structp p = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop i = png_create_info_struct(p);
  png_set_write_fn(
      p, &saida,
      [](png_structp s, png_bytep d, size_t n) {
        static_cast<std::string*>(png_get_io_ptr(s))->append(reinterpret_cast<char*>(d), n);
      },
      [](png_structp) {});
  png_set_IHDR(p, i, l, a, bits, tipo, entrelacado ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!paleta.empty()) png_set_PLTE(p, i, paleta.data(), static_cast<int>(paleta.size()));
  if (!trns.empty()) png_set_tRNS(p, i, trns.data(), static_cast<int>(trns.size()), nullptr);
  png_write_info(p, i);
  std::vector<png_bytep> ptrs;
  for (auto& r : linhas) ptrs.push_back(const_cast<png_bytep>(r.data()));
  png_write_image(p, ptrs.data());
  png_write_end(p, nullptr);
  png_destroy_write_struct(&p, &i);
  return saida;
}

inline std::string mcmeta(int formato, const std::string& descricao_json) {
  return R"({"pack":{"pack_format":)" + std::to_string(formato) + R"(,"description":)" + descricao_json + "}}";
}

// A pack of a later layout holding every table texture in the given naming, each
// `lado` x `lado`, below `raiz`.
inline Entradas pacote_moderno(texturas::Nomenclatura n, std::uint32_t lado, const std::string& raiz = "") {
  using texturas::Nomenclatura;
  Entradas e;
  std::string pb = n == Nomenclatura::Nova ? "block/" : "blocks/", pi = n == Nomenclatura::Nova ? "item/" : "items/";
  auto base = raiz + "assets/minecraft/textures/";
  auto coluna = [&](const texturas::LinhaDeNomes& l) {
    return n == Nomenclatura::Antiga          ? l.antiga
           : n == Nomenclatura::Intermediaria ? l.intermediaria.primeiro()
                                              : l.nova.primeiro();
  };
  for (auto& l : texturas::TABELA_BLOCOS)
    if (!coluna(l).empty())
      e.emplace_back(base + pb + std::string(coluna(l)) + ".png", png(lado, lado, cor_de(l.antiga)));
  for (auto& l : texturas::TABELA_ITENS)
    if (!coluna(l).empty())
      e.emplace_back(base + pi + std::string(coluna(l)) + ".png", png(lado, lado, cor_de(l.antiga)));
  for (auto& l : texturas::TABELA_OUTROS) {
    auto c = std::string(l.candidatos[0]);
    if (c.starts_with('!')) c.erase(0, 1);
    e.emplace_back(base + c, png(lado, lado, cor_de(l.alvo)));
  }
  for (std::string item : {"clock", "compass"})
    e.emplace_back(base + pi + item + ".png", png(lado, lado, cor_de(item)));
  e.emplace_back(raiz + "assets/minecraft/sounds/ambient.ogg", "OggS");
  return e;
}

}  // namespace gerador
