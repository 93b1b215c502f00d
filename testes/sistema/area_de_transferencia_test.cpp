// The clipboard under a real display: a second connection to the X server reads back what
// this process offers, as another program would when the player pastes.
#include "sistema/area_de_transferencia.hpp"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdint>
#include <optional>
#include <string>
#include <thread>

namespace {

// A 3 x 2 image with transparency, each pixel distinct.
GdkPixbuf* imagem_de_teste() {
  GdkPixbuf* p = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, 3, 2);
  guchar* px = gdk_pixbuf_get_pixels(p);
  const int passo = gdk_pixbuf_get_rowstride(p);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      guchar* q = px + y * passo + x * 4;
      q[0] = static_cast<guchar>(40 * x + 7);
      q[1] = static_cast<guchar>(100 * y + 3);
      q[2] = static_cast<guchar>(255 - 30 * x - 60 * y);
      q[3] = static_cast<guchar>(x == 1 && y == 1 ? 128 : 255);
    }
  return p;
}

std::string codificar(GdkPixbuf* p, const char* formato) {
  gchar* dados = nullptr;
  gsize n = 0;
  EXPECT_TRUE(gdk_pixbuf_save_to_buffer(p, &dados, &n, formato, nullptr, nullptr));
  std::string s(dados, n);
  g_free(dados);
  return s;
}

// RGBA rows without padding, whatever the pixbuf's layout.
std::string pixels_rgba(GdkPixbuf* p) {
  std::string s;
  const int canais = gdk_pixbuf_get_n_channels(p), passo = gdk_pixbuf_get_rowstride(p);
  const guchar* px = gdk_pixbuf_read_pixels(p);
  for (int y = 0; y < gdk_pixbuf_get_height(p); ++y)
    for (int x = 0; x < gdk_pixbuf_get_width(p); ++x) {
      const guchar* q = px + y * passo + x * canais;
      s.append(reinterpret_cast<const char*>(q), 3);
      s.push_back(canais == 4 ? static_cast<char>(q[3]) : '\xff');
    }
  return s;
}

class AreaDeTransferencia : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "needs a display (DISPLAY)";
    outra_ = gdk_display_open(gdk_display_get_name(gdk_display_get_default()));
    ASSERT_NE(outra_, nullptr);
  }
  void TearDown() override {
    if (outra_) gdk_display_close(outra_);
  }
  GdkDisplay* outra_ = nullptr;
};

// The declared size is read from the header, and a decode past the bound is refused by it.
TEST(DecodificarPng, TamanhoDeclaradoLimitaADecodificacao) {
  GdkPixbuf* original = imagem_de_teste();
  const std::string png = codificar(original, "png");
  g_object_unref(original);
  auto d = sistema::dimensoes_png(png);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->largura, 3u);
  EXPECT_EQ(d->altura, 2u);
  // A header that declares 30000 × 30000 and nothing after it.
  std::string enorme = png.substr(0, 33);
  enorme.replace(16, 8, std::string("\x00\x00\x75\x30\x00\x00\x75\x30", 8));
  EXPECT_EQ(sistema::dimensoes_png(enorme)->largura, 30000u);
  struct Caso {
    const char* nome;
    std::string bytes;
    std::uint64_t max_pixels;
    std::optional<sistema::FalhaDeImagem> falha;
  } casos[] = {
      {"no limite", png, 6, std::nullopt},
      {"um pixel além", png, 5, sistema::FalhaDeImagem::grande_demais},
      {"declarada enorme", enorme, std::uint64_t{8192} * 8192, sistema::FalhaDeImagem::grande_demais},
      {"sem IHDR primeiro", png.substr(0, 12) + "IDAT" + png.substr(16), 100, sistema::FalhaDeImagem::nao_e_png},
      {"cabeçalho cortado", png.substr(0, 23), 100, sistema::FalhaDeImagem::nao_e_png},
  };
  for (auto& c : casos) {
    auto r = sistema::decodificar_png(c.bytes, c.max_pixels);
    if (c.falha) {
      ASSERT_FALSE(r) << c.nome;
      EXPECT_EQ(r.error(), *c.falha) << c.nome;
    } else {
      ASSERT_TRUE(r) << c.nome;
      EXPECT_EQ(gdk_pixbuf_get_width(r->pixbuf()), 3) << c.nome;
    }
  }
}

// One test: the clipboard is shared by every process on the display, so two tests of it
// running side by side would take it from each other. The image is decoded on another thread,
// as the screenshot copy does in the blocking pool; only the copy runs on this, GTK's, thread.
TEST_F(AreaDeTransferencia, SoPngEntraEOutroProgramaLeOsMesmosPixels) {
  GtkClipboard* nossa = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  GtkClipboard* de_fora = gtk_clipboard_get_for_display(outra_, GDK_SELECTION_CLIPBOARD);
  gtk_clipboard_set_text(nossa, "antes", -1);
  GdkPixbuf* original = imagem_de_teste();
  std::string png = codificar(original, "png");
  struct Caso {
    const char* nome;
    std::string bytes;
  } recusados[] = {
      {"vazio", ""},
      {"texto", "isto nao e uma imagem"},
      {"bmp", codificar(original, "bmp")},
      {"png cortado", png.substr(0, png.size() / 2)},
  };
  for (auto& c : recusados) EXPECT_FALSE(sistema::decodificar_png(c.bytes, 1000)) << c.nome;
  EXPECT_FALSE(sistema::copiar_imagem(sistema::Imagem()));
  gchar* texto = gtk_clipboard_wait_for_text(de_fora);
  EXPECT_STREQ(texto, "antes") << "a refused file replaced the clipboard";
  g_free(texto);

  std::optional<std::expected<sistema::Imagem, sistema::FalhaDeImagem>> decodificada;
  std::thread([&] { decodificada = sistema::decodificar_png(png, 1000); }).join();
  ASSERT_TRUE(decodificada && *decodificada);
  ASSERT_TRUE(sistema::copiar_imagem(**decodificada));
  decodificada.reset();  // the clipboard holds its own reference
  GdkPixbuf* lida = gtk_clipboard_wait_for_image(de_fora);
  ASSERT_NE(lida, nullptr);
  EXPECT_EQ(gdk_pixbuf_get_width(lida), 3);
  EXPECT_EQ(gdk_pixbuf_get_height(lida), 2);
  EXPECT_EQ(pixels_rgba(lida), pixels_rgba(original));
  g_object_unref(lida);
  g_object_unref(original);
}

}  // namespace
