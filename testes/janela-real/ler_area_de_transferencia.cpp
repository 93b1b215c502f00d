// Reads the image on the display's clipboard as another program would paste it, and writes it
// as a PNG file; exit code 1 when the clipboard holds no image.
//   ler-area-de-transferencia <saida.png>
#include <gtk/gtk.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2 || !gtk_init_check(nullptr, nullptr)) return 2;
  GdkPixbuf* p = gtk_clipboard_wait_for_image(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
  if (!p) return 1;
  bool ok = gdk_pixbuf_save(p, argv[1], "png", nullptr, nullptr);
  std::printf("%dx%d\n", gdk_pixbuf_get_width(p), gdk_pixbuf_get_height(p));
  g_object_unref(p);
  return ok ? 0 : 2;
}
