#include "sistema/area_de_transferencia.hpp"

#include <gtk/gtk.h>

namespace sistema {

namespace {

// Only the PNG decoder: the bytes come from a file that anyone may have dropped in the folder.
GdkPixbuf* decodificar_png(std::string_view png) {
  GdkPixbufLoader* l = gdk_pixbuf_loader_new_with_type("png", nullptr);
  if (!l) return nullptr;
  bool ok = gdk_pixbuf_loader_write(l, reinterpret_cast<const guchar*>(png.data()), png.size(), nullptr);
  ok = gdk_pixbuf_loader_close(l, nullptr) && ok;
  GdkPixbuf* p = ok ? gdk_pixbuf_loader_get_pixbuf(l) : nullptr;
  if (p) g_object_ref(p);
  g_object_unref(l);
  return p;
}

}  // namespace

bool copiar_imagem_png(std::string_view png) {
  GdkDisplay* tela = gdk_display_get_default();
  if (!tela) return false;
  GdkPixbuf* imagem = decodificar_png(png);
  if (!imagem) return false;
  // The clipboard keeps its own reference and serves the image while this process lives.
  gtk_clipboard_set_image(gtk_clipboard_get_for_display(tela, GDK_SELECTION_CLIPBOARD), imagem);
  g_object_unref(imagem);
  return true;
}

}  // namespace sistema
