#pragma once
// The desktop clipboard (the CLIPBOARD selection), held by this process, and the PNG decoding
// that comes before it.
#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>

struct _GdkPixbuf;

namespace sistema {

// Width and height as a PNG's header declares them (the signature, then the IHDR chunk that
// must come first); nothing when the bytes do not begin as a PNG does.
struct DimensoesPng {
  std::uint32_t largura = 0;
  std::uint32_t altura = 0;
};
std::optional<DimensoesPng> dimensoes_png(std::string_view png);

// A decoded image on its way to the clipboard. Any thread may make, move and drop one.
class Imagem {
 public:
  Imagem() = default;
  explicit Imagem(_GdkPixbuf* p) : p_(p) {}  // takes the reference
  Imagem(Imagem&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
  Imagem& operator=(Imagem&& o) noexcept;
  Imagem(const Imagem&) = delete;
  Imagem& operator=(const Imagem&) = delete;
  ~Imagem();
  _GdkPixbuf* pixbuf() const { return p_; }

 private:
  _GdkPixbuf* p_ = nullptr;
};

enum class FalhaDeImagem { nao_e_png, grande_demais };

// Decodes a PNG of at most `max_pixels` pixels, refused by its header before any decoding (the
// decoder would hold width × height pixels at once). gdk-pixbuf's PNG decoder only, without a
// display: off the main thread, as it runs long on a large image.
std::expected<Imagem, FalhaDeImagem> decodificar_png(std::string_view png, std::uint64_t max_pixels);

// Offers the image on the clipboard. Main thread only, with GTK started; false when there is
// no display.
bool copiar_imagem(const Imagem& imagem);

}  // namespace sistema
