// The reference for the start-up benchmark: the least a WebKitGTK program does to show a page
// in a frameless window of the sign-in's size, painted on the CPU as the launcher paints.
//   minimo_webkit <page.html>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  if (argc < 2) return 2;
  GtkWidget* w = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(w), "Minimo");
  gtk_window_set_decorated(GTK_WINDOW(w), FALSE);
  gtk_window_set_default_size(GTK_WINDOW(w), 1140, 740);
  gtk_window_set_position(GTK_WINDOW(w), GTK_WIN_POS_CENTER);
  GtkWidget* v = webkit_web_view_new();
  WebKitSettings* ajustes = webkit_web_view_get_settings(WEBKIT_WEB_VIEW(v));
  webkit_settings_set_hardware_acceleration_policy(ajustes, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  // The copy's fonts and images are files beside it.
  webkit_settings_set_allow_file_access_from_file_urls(ajustes, TRUE);
  gtk_container_add(GTK_CONTAINER(w), v);
  gchar* uri = g_filename_to_uri(argv[1], nullptr, nullptr);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(v), uri);
  g_free(uri);
  g_signal_connect(w, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show_all(w);
  gtk_main();
}
