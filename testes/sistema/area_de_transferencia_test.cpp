// The clipboard under a real display: a second connection to the X server reads back what
// this process offers, as another program would when the player pastes.
#include "sistema/area_de_transferencia.hpp"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>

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

// One test: the clipboard is shared by every process on the display, so two tests of it
// running side by side would take it from each other.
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
  for (auto& c : recusados) EXPECT_FALSE(sistema::copiar_imagem_png(c.bytes)) << c.nome;
  gchar* texto = gtk_clipboard_wait_for_text(de_fora);
  EXPECT_STREQ(texto, "antes") << "a refused file replaced the clipboard";
  g_free(texto);

  ASSERT_TRUE(sistema::copiar_imagem_png(png));
  GdkPixbuf* lida = gtk_clipboard_wait_for_image(de_fora);
  ASSERT_NE(lida, nullptr);
  EXPECT_EQ(gdk_pixbuf_get_width(lida), 3);
  EXPECT_EQ(gdk_pixbuf_get_height(lida), 2);
  EXPECT_EQ(pixels_rgba(lida), pixels_rgba(original));
  g_object_unref(lida);
  g_object_unref(original);
}

}  // namespace
