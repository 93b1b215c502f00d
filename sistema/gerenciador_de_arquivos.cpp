#include "sistema/gerenciador_de_arquivos.hpp"

#include <gio/gio.h>
#include <unistd.h>

#include <optional>
#include <string_view>
#include <system_error>

#include "comum/registro.hpp"

namespace sistema {

namespace fs = std::filesystem;

namespace {

// A file manager that is running answers at once; this bounds a hung or slow one, which the
// page's call waits for.
constexpr int TEMPO_DO_GERENCIADOR_MS = 4000;

// The player reads `padrao`; glib's text, in English, goes to the diagnostic line.
std::string mensagem(GError* e, const char* padrao) {
  if (e) {
    comum::registrar("casca", std::string(padrao) + ": " + (e->message ? e->message : "?"));
    g_error_free(e);
  }
  return padrao;
}

fs::path absoluto(const fs::path& p) {
  std::error_code ec;
  fs::path a = fs::absolute(p, ec);
  return ec ? p : a;
}

std::optional<std::string> uri_de(const fs::path& p) {
  gchar* u = g_filename_to_uri(p.c_str(), nullptr, nullptr);
  if (!u) return std::nullopt;
  std::string s = u;
  g_free(u);
  return s;
}

// True when the session's file manager took the request (ShowFolders or ShowItems).
bool pedir_ao_gerenciador(const char* metodo, const fs::path& alvo) {
  auto uri = uri_de(alvo);
  if (!uri) return false;
  GError* e = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &e);
  if (!bus) {
    g_clear_error(&e);
    return false;
  }
  const gchar* uris[] = {uri->c_str(), nullptr};
  GVariant* r = g_dbus_connection_call_sync(bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                            "org.freedesktop.FileManager1", metodo, g_variant_new("(^ass)", uris, ""),
                                            nullptr, G_DBUS_CALL_FLAGS_NONE, TEMPO_DO_GERENCIADOR_MS, nullptr, &e);
  g_object_unref(bus);
  if (!r) {
    g_clear_error(&e);
    return false;
  }
  g_variant_unref(r);
  return true;
}

void nova_sessao(gpointer) { ::setsid(); }

// True when xdg-mime names a desktop entry for folders, the one xdg-open would start.
bool ha_programa_para_pastas() {
  gchar programa[] = "xdg-mime";
  gchar a1[] = "query", a2[] = "default", a3[] = "inode/directory";
  gchar* argv[] = {programa, a1, a2, a3, nullptr};
  gchar* saida = nullptr;
  gint estado = 0;
  auto flags = static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDIN_FROM_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL);
  bool ok = g_spawn_sync(nullptr, argv, nullptr, flags, nullptr, nullptr, &saida, nullptr, &estado, nullptr) &&
            g_spawn_check_wait_status(estado, nullptr) && saida &&
            std::string_view(saida).find(".desktop") != std::string_view::npos;
  g_free(saida);
  return ok;
}

// xdg-open gets the path as its one argument, never through a shell. Without
// G_SPAWN_DO_NOT_REAP_CHILD glib reaps the child itself, so nothing waits for it here;
// descriptors other than the standard three (on /dev/null) are closed.
std::expected<void, std::string> abrir_com_xdg_open(const fs::path& pasta) {
  if (!ha_programa_para_pastas()) return std::unexpected(std::string(SEM_GERENCIADOR));
  std::string caminho = pasta.string();
  gchar programa[] = "xdg-open";
  gchar* argv[] = {programa, caminho.data(), nullptr};
  auto flags = static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDIN_FROM_DEV_NULL | G_SPAWN_STDOUT_TO_DEV_NULL |
                                        G_SPAWN_STDERR_TO_DEV_NULL);
  GError* e = nullptr;
  if (!g_spawn_async(nullptr, argv, nullptr, flags, nova_sessao, nullptr, nullptr, &e))
    return std::unexpected(mensagem(e, "não foi possível abrir o gerenciador de arquivos"));
  return {};
}

}  // namespace

std::expected<void, std::string> mostrar_pasta(const fs::path& pasta) {
  fs::path p = absoluto(pasta);
  if (pedir_ao_gerenciador("ShowFolders", p)) return {};
  return abrir_com_xdg_open(p);
}

std::expected<void, std::string> mostrar_arquivo(const fs::path& arquivo) {
  fs::path p = absoluto(arquivo);
  if (pedir_ao_gerenciador("ShowItems", p)) return {};
  // xdg-open cannot select a file: the folder opens instead.
  return abrir_com_xdg_open(p.parent_path());
}

}  // namespace sistema
