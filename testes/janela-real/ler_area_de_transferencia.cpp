// Reads the display's clipboard as another program would paste it: the image, written as a PNG
// file (exit code 1 when the clipboard holds no image), or with --texto its text, written to
// standard output (exit code 1 when it holds no text).
//   ler-area-de-transferencia <saida.png>
//   ler-area-de-transferencia --texto
#include <gtk/gtk.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc != 2 || !gtk_init_check(nullptr, nullptr)) return 2;
  GtkClipboard* area = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  if (std::strcmp(argv[1], "--texto") == 0) {
    gchar* t = gtk_clipboard_wait_for_text(area);
    if (!t) return 1;
    std::fputs(t, stdout);
    g_free(t);
    return 0;
  }
  GdkPixbuf* p = gtk_clipboard_wait_for_image(area);
  if (!p) return 1;
  bool ok = gdk_pixbuf_save(p, argv[1], "png", nullptr, nullptr);
  std::printf("%dx%d\n", gdk_pixbuf_get_width(p), gdk_pixbuf_get_height(p));
  g_object_unref(p);
  return ok ? 0 : 2;
}
