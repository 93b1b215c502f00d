#include "sistema/area_de_transferencia.hpp"

#include <gtk/gtk.h>

#include <cstring>
#include <utility>

namespace sistema {

namespace {

std::uint32_t grande_endian(const char* p) {
  const auto b = [p](int i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(p[i])); };
  return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

}  // namespace

std::optional<DimensoesPng> dimensoes_png(std::string_view png) {
  static constexpr char ASSINATURA[] = "\x89PNG\r\n\x1a\n";
  // Signature (8), then the first chunk: length 13 (4), "IHDR" (4), width (4), height (4).
  if (png.size() < 24 || std::memcmp(png.data(), ASSINATURA, 8) != 0) return std::nullopt;
  if (grande_endian(png.data() + 8) != 13 || png.substr(12, 4) != "IHDR") return std::nullopt;
  return DimensoesPng{grande_endian(png.data() + 16), grande_endian(png.data() + 20)};
}

Imagem& Imagem::operator=(Imagem&& o) noexcept {
  std::swap(p_, o.p_);
  return *this;
}

Imagem::~Imagem() {
  if (p_) g_object_unref(p_);
}

std::expected<Imagem, FalhaDeImagem> decodificar_png(std::string_view png, std::uint64_t max_pixels) {
  auto d = dimensoes_png(png);
  if (!d) return std::unexpected(FalhaDeImagem::nao_e_png);
  if (std::uint64_t{d->largura} * d->altura > max_pixels) return std::unexpected(FalhaDeImagem::grande_demais);
  // Only the PNG decoder: the bytes come from a file that anyone may have dropped in the folder.
  GdkPixbufLoader* l = gdk_pixbuf_loader_new_with_type("png", nullptr);
  if (!l) return std::unexpected(FalhaDeImagem::nao_e_png);
  bool ok = gdk_pixbuf_loader_write(l, reinterpret_cast<const guchar*>(png.data()), png.size(), nullptr);
  ok = gdk_pixbuf_loader_close(l, nullptr) && ok;
  GdkPixbuf* p = ok ? gdk_pixbuf_loader_get_pixbuf(l) : nullptr;
  if (p) g_object_ref(p);
  g_object_unref(l);
  if (!p) return std::unexpected(FalhaDeImagem::nao_e_png);
  return Imagem(p);
}

bool copiar_imagem(const Imagem& imagem) {
  GdkDisplay* tela = gdk_display_get_default();
  if (!tela || !imagem.pixbuf()) return false;
  // The clipboard keeps its own reference and serves the image while this process lives.
  gtk_clipboard_set_image(gtk_clipboard_get_for_display(tela, GDK_SELECTION_CLIPBOARD), imagem.pixbuf());
  return true;
}

}  // namespace sistema
