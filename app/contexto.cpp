/*
 * Builds the context the shell starts from: product identity, first window, content policy,
 * permitted calls, openable addresses, updater, icon and page assets. gerar_contexto gathers these
 * from one configuration, and the other functions each produce one piece of it. The security
 * policy and the address pattern are derived from the configured hosts, so they follow a change of
 * server, while the permission list and the icon are fixed in code.
 */
#include "app/contexto.hpp"

#include <cmath>

#include "app/ativos.hpp"
#include "app/atualizacao.hpp"

namespace app {

namespace {

std::string escapar_regex(const std::string& s) {
  std::string r;
  for (char c : s) {
    // Puts a backslash before characters with a meaning in a regex: "a.b" becomes "a\.b", where a
    // bare dot would also match "axb".
    if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) r += '\\';
    r += c;
  }
  return r;
}

}  // namespace

std::string padrao_de_abertura(const std::string& host_site, const std::string& host_api) {
  return "https://(?:(?:www\\.)?" + escapar_regex(host_site) + "|" + escapar_regex(host_api) +
         ")(?:/[^\\s\"'<>\\\\]*)?";
}

const std::vector<std::string>& capacidade_principal() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid.
  static const std::vector<std::string> lista = [] {
    std::vector<std::string> l;
    auto grupo = [&](const char* g, std::initializer_list<const char*> nomes) {
      // Joins group and name with a colon: "janela" and "close" give "janela:close".
      for (auto* n : nomes) l.push_back(std::string(g) + ":" + n);
    };
    // clang-format off
    grupo("app", {"name", "identifier", "version", "bundle_type", "casca_version", "register_listener",
                  "remove_listener", "supports_multiple_windows"});
    grupo("evento", {"emit", "emit_to", "listen", "unlisten"});
    grupo("imagem", {"from_bytes", "from_path", "new", "rgba", "size"});
    grupo("menu", {"new", "create_default", "append", "prepend", "insert", "remove", "remove_at", "items", "get",
                   "popup", "text", "set_text", "is_enabled", "set_enabled", "accelerator", "set_accelerator",
                   "is_checked", "set_checked", "icon", "set_icon", "kind", "set_as_app_menu", "set_as_window_menu",
                   "set_as_help_menu", "set_as_windows_menu"});
    grupo("caminho", {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve",
                      "resolve_directory"});
    grupo("recurso", {"close"});
    grupo("abridor", {"open"});
    grupo("bandeja", {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template", "set_menu",
                      "set_show_menu_on_left_click", "set_temp_dir_path", "set_title", "set_tooltip", "set_visible"});
    grupo("webview", {"get_all_webviews", "webview_position", "webview_size", "toggle_devtools"});
    grupo("janela", {"available_monitors", "current_monitor", "primary_monitor", "monitor_from_point",
                     "cursor_position", "inner_position", "outer_position", "inner_size", "outer_size",
                     "scale_factor", "title", "theme", "is_closable", "is_decorated", "is_enabled", "is_focused",
                     "is_fullscreen", "is_maximizable", "is_maximized", "is_minimizable", "is_minimized",
                     "is_resizable", "is_visible", "is_always_on_top", "get_all_windows", "center", "close",
                     "maximize", "minimize", "unmaximize", "toggle_maximize", "set_size", "start_dragging"});
    // clang-format on
    return l;
  }();
  return lista;
}

// Resource kinds not named here fall back to default-src, the page's own origin. base-uri and
// form-action have no such fallback, so they are closed explicitly. Images may also come from the
// API's origin, and connect-src must name the IPC scheme or the page's calls to the shell over it
// would be blocked.
std::string politica_de_seguranca(const std::string& origem_api) {
  return "default-src 'self'; "
         "img-src 'self' data: blob: " +
         origem_api +
         "; "
         "style-src 'self' 'unsafe-inline'; "
         "font-src 'self'; "
         "script-src 'self'; "
         "connect-src 'self' blob: data: " +
         std::string(casca::ESQUEMA_IPC) +
         ":; "
         "object-src 'none'; base-uri 'none'; form-action 'none'; frame-src 'none'";
}

casca::Icone icone_padrao() {
  // A gold ring with a tail on a dark rounded square.
  constexpr int N = 32;
  // All bytes start at zero, so pixels that no shape covers stay fully transparent.
  casca::Icone ic{N, N, std::vector<std::uint8_t>(N * N * 4, 0)};
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      // Measured from pixel centres: x = 0 gives -15.5 and x = 31 gives 15.5, which keeps the
      // drawing symmetric.
      double cx = x + 0.5 - N / 2.0, cy = y + 0.5 - N / 2.0;
      // A square of half-width 11 grown by a radius of 5. The corner pixel has bx = by = 4.5 and
      // 40.5 > 25, so it is outside; the middle of an edge has 20.25 and is inside.
      double bx = std::max(std::abs(cx) - 11.0, 0.0), by = std::max(std::abs(cy) - 11.0, 0.0);
      bool fundo = bx * bx + by * by <= 25.0;
      // The ring's centre sits one pixel above the icon's.
      double r = std::hypot(cx, cy + 1);
      bool anel = r >= 6.5 && r <= 10.0;
      // A slanted band, 1.8 either side vertically of a line from (2, 5) to (11, 13.1) around the
      // centre.
      bool cauda = cx >= 2 && cx <= 11 && std::abs((cy - 1) - (cx - 2) * 0.9 - 4) <= 1.8 && cy > 3;
      std::uint8_t* p = &ic.rgba[(y * N + x) * 4];
      // Gold is tested first, so the ring and tail lie over the background.
      if (anel || cauda) {
        p[0] = 0xe8, p[1] = 0xb4, p[2] = 0x38, p[3] = 0xff;
      } else if (fundo) {
        p[0] = 0x1b, p[1] = 0x1f, p[2] = 0x2a, p[3] = 0xff;
      }
    }
  return ic;
}

casca::Contexto gerar_contexto(const configuracao::Configuracao& c) {
  casca::Contexto ctx;
  ctx.nome_produto = c.nome_produto;
  ctx.versao = c.versao;
  ctx.identificador = c.identificador;

  casca::ConfigJanela j;
  j.rotulo = "principal";
  j.pagina = "index.html";
  j.titulo = c.nome_produto;
  // The same size as the "atualizacao" stage in the window commands, so the launcher opens ready
  // for that stage.
  j.largura = 300;
  j.altura = 340;
  j.centralizada = true;
  j.redimensionavel = false;
  j.decoracoes = false;
  ctx.janelas.push_back(j);

  ctx.csp = politica_de_seguranca(c.origem_api);
  ctx.capacidade = capacidade_principal();
  ctx.padrao_abrir = padrao_de_abertura(c.host_site(), c.host_api());
  ctx.site = c.origem_site;
  ctx.atualizador = config_do_atualizador(c);
  ctx.icone = icone_padrao();
  // The context keeps a pointer, so the assets must outlive it.
  ctx.ativos = &ativos_da_pagina();
#if defined(QUORVEL_TESTES)
  ctx.rede_de_teste = {c.proxy_web, c.certificado_web, {c.host_api(), c.host_site(), "www." + c.host_site()}};
#endif
  return ctx;
}

casca::Contexto gerar_contexto() { return gerar_contexto(configuracao::atual()); }

}  // namespace app
