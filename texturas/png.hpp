#pragma once
// PNG through libpng's classic API: any PNG in, 8-bit RGBA out, colours untouched (no gamma
// change; 16-bit samples keep their high byte).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace texturas {

struct Imagem {
  std::uint32_t largura = 0, altura = 0;
  std::vector<std::uint8_t> rgba;  // rows top to bottom, 4 bytes per pixel
};

// Decoded images above this many bytes of RGBA are refused.
inline constexpr std::uint64_t MAXIMO_DECODIFICADO = 64ull << 20;

// The first image of a PNG as RGBA; nothing on any error or above `maximo` decoded bytes.
std::optional<Imagem> decodificar_png(std::string_view bytes, std::uint64_t maximo = MAXIMO_DECODIFICADO);

// An 8-bit RGBA PNG, deflated at level 1 with every row SUB-filtered; nothing when libpng fails or the pixel buffer does not fit the size.
std::optional<std::string> codificar_png(const Imagem& imagem);

}  // namespace texturas
