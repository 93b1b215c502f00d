// The shell's windows and tray icons.
#include <string>

#include "casca/casca_gtk.hpp"

namespace casca::gtk {

// ---- one window ----------------------------------------------------------------------------

JanelaGtk::JanelaGtk(std::string rotulo, std::string uri, GtkWindow* janela, WebKitWebView* vista, bool redimensionavel,
                     Tamanho inicial)
    : rotulo_(std::move(rotulo)),
      uri_(std::move(uri)),
      janela_(janela),
      vista_(vista),
      redimensionavel_(redimensionavel),
      tamanho_(inicial) {
  gtk_window_set_resizable(janela_, TRUE);
  aplicar_limites();
}

void JanelaGtk::configurada(int largura, int altura) {
  if (pedido_ && static_cast<int>(pedido_->largura + 0.5) == largura &&
      static_cast<int>(pedido_->altura + 0.5) == altura)
    pedido_.reset();
}

void JanelaGtk::anotar_clique(const GdkEventButton* e) {
  ultimo_x_ = static_cast<int>(e->x_root);
  ultimo_y_ = static_cast<int>(e->y_root);
  ultimo_botao_ = static_cast<int>(e->button);
  ultimo_tempo_ = e->time;
}

Resultado<void> JanelaGtk::comecar_arrasto() {
  gtk_window_begin_move_drag(janela_, ultimo_botao_, ultimo_x_, ultimo_y_, ultimo_tempo_);
  return {};
}

Resultado<double> JanelaGtk::fator_de_escala() {
  return static_cast<double>(gtk_widget_get_scale_factor(GTK_WIDGET(janela_)));
}

Resultado<std::pair<std::uint32_t, std::uint32_t>> JanelaGtk::tamanho_interno_fisico() {
  int l = 0, a = 0;
  gtk_window_get_size(janela_, &l, &a);
  int f = gtk_widget_get_scale_factor(GTK_WIDGET(janela_));
  return std::pair{static_cast<std::uint32_t>(l * f), static_cast<std::uint32_t>(a * f)};
}

Resultado<void> JanelaGtk::definir_tamanho_minimo(std::optional<Tamanho> t) {
  minimo_ = t;
  aplicar_limites();
  return {};
}

Resultado<void> JanelaGtk::definir_tamanho_maximo(std::optional<Tamanho> t) {
  maximo_ = t;
  aplicar_limites();
  return {};
}

Resultado<void> JanelaGtk::definir_redimensionavel(bool sim) {
  if (!sim) {
    int l = 0, a = 0;
    gtk_window_get_size(janela_, &l, &a);
    tamanho_ = pedido_ ? *pedido_ : Tamanho{static_cast<double>(l), static_cast<double>(a)};
  }
  redimensionavel_ = sim;
  aplicar_limites();
  return {};
}

Resultado<void> JanelaGtk::definir_tamanho(Tamanho t) {
  if (t.largura < 1 || t.altura < 1) return std::unexpected(std::string("tamanho inválido"));
  tamanho_ = t;
  pedido_ = t;
  aplicar_limites();
  gtk_window_resize(janela_, static_cast<int>(t.largura + 0.5), static_cast<int>(t.altura + 0.5));
  return {};
}

Resultado<void> JanelaGtk::centralizar() {
  GdkDisplay* tela = gtk_widget_get_display(GTK_WIDGET(janela_));
  GdkWindow* gw = gtk_widget_get_window(GTK_WIDGET(janela_));
  GdkMonitor* m = gw ? gdk_display_get_monitor_at_window(tela, gw) : gdk_display_get_primary_monitor(tela);
  if (!m) m = gdk_display_get_monitor(tela, 0);
  if (!m) return std::unexpected(std::string("nenhum monitor"));
  GdkRectangle area;
  gdk_monitor_get_workarea(m, &area);
  // A resize still on its way counts with its new size.
  int l = 0, a = 0;
  gtk_window_get_size(janela_, &l, &a);
  if (pedido_) l = static_cast<int>(pedido_->largura + 0.5), a = static_cast<int>(pedido_->altura + 0.5);
  gtk_window_move(janela_, area.x + (area.width - l) / 2, area.y + (area.height - a) / 2);
  return {};
}

Resultado<void> JanelaGtk::minimizar() {
  gtk_window_iconify(janela_);
  return {};
}

Resultado<void> JanelaGtk::desminimizar() {
  gtk_window_deiconify(janela_);
  return {};
}

Resultado<bool> JanelaGtk::maximizada() { return static_cast<bool>(gtk_window_is_maximized(janela_)); }

Resultado<void> JanelaGtk::maximizar() {
  gtk_window_maximize(janela_);
  return {};
}

Resultado<void> JanelaGtk::desmaximizar() {
  gtk_window_unmaximize(janela_);
  return {};
}

Resultado<bool> JanelaGtk::visivel() { return static_cast<bool>(gtk_widget_get_visible(GTK_WIDGET(janela_))); }

Resultado<void> JanelaGtk::mostrar() {
  gtk_widget_show(GTK_WIDGET(janela_));
  return {};
}

// The hide goes out to the display at once: a caller that then holds the main thread (the
// quit waiting for the logout) must not leave the window on screen meanwhile.
Resultado<void> JanelaGtk::esconder() {
  gtk_widget_hide(GTK_WIDGET(janela_));
  gdk_display_flush(gtk_widget_get_display(GTK_WIDGET(janela_)));
  return {};
}

Resultado<void> JanelaGtk::focar() {
  gtk_window_present_with_time(janela_, GDK_CURRENT_TIME);
  return {};
}

void JanelaGtk::aplicar_limites() {
  GdkGeometry g{};
  int dicas = 0;
  std::optional<Tamanho> minimo = minimo_, maximo = maximo_;
  if (!redimensionavel_) minimo = maximo = tamanho_;
  if (minimo) {
    g.min_width = static_cast<int>(minimo->largura + 0.5);
    g.min_height = static_cast<int>(minimo->altura + 0.5);
    dicas |= GDK_HINT_MIN_SIZE;
  }
  if (maximo) {
    g.max_width = static_cast<int>(maximo->largura + 0.5);
    g.max_height = static_cast<int>(maximo->altura + 0.5);
    dicas |= GDK_HINT_MAX_SIZE;
  }
  gtk_window_set_geometry_hints(janela_, nullptr, &g, static_cast<GdkWindowHints>(dicas));
}

// ---- the configured windows ----------------------------------------------------------------

Resultado<void> CascaGtk::criar_janelas() {
  for (auto& cj : contexto_.janelas) {
    if (!cj.criar_no_inicio) continue;
    GtkWidget* w = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    if (!w) return std::unexpected("não foi possível criar a janela " + cj.rotulo);
    GtkWindow* gw = GTK_WINDOW(w);
    gtk_window_set_title(gw, cj.titulo.c_str());
    gtk_window_set_decorated(gw, cj.decoracoes);
    gtk_window_set_deletable(gw, cj.fechavel);
    gtk_window_set_accept_focus(gw, cj.focada);
    gtk_window_set_default_size(gw, static_cast<int>(cj.largura), static_cast<int>(cj.altura));
    if (icone_) gtk_window_set_icon(gw, icone_);
    if (cj.centralizada) gtk_window_set_position(gw, GTK_WIN_POS_CENTER);

    WebKitWebView* vista = nova_vista_web();
    GtkWidget* v = GTK_WIDGET(vista);
    gtk_container_add(GTK_CONTAINER(w), v);

    std::string pagina = cj.pagina;
    while (!pagina.empty() && pagina.front() == '/') pagina.erase(0, 1);
    auto janela = std::make_unique<JanelaGtk>(cj.rotulo, std::string(ORIGEM_PAGINA) + "/" + pagina, gw, vista,
                                              cj.redimensionavel, Tamanho{cj.largura, cj.altura});
    JanelaGtk* jp = janela.get();
    g_object_set_data(G_OBJECT(w), "casca-janela", jp);
    ligar_vista(vista, jp);
    g_signal_connect(w, "delete-event", G_CALLBACK(&CascaGtk::pedido_de_fechar), this);
    g_signal_connect(w, "configure-event", G_CALLBACK(&CascaGtk::configurada), this);
    g_signal_connect(w, "focus-in-event", G_CALLBACK(&CascaGtk::foco_ganho), this);
    g_signal_connect(w, "focus-out-event", G_CALLBACK(&CascaGtk::foco_perdido), this);
    janelas_.emplace(cj.rotulo, std::move(janela));

    webkit_web_view_load_uri(vista, jp->uri().c_str());
    gtk_widget_show(v);
    if (cj.visivel) gtk_widget_show(w);
  }
  return {};
}

Janela* CascaGtk::janela(const std::string& rotulo) {
  auto it = janelas_.find(rotulo);
  return it == janelas_.end() ? nullptr : it->second.get();
}

JanelaGtk* CascaGtk::janela_de(GtkWidget* w) {
  return static_cast<JanelaGtk*>(g_object_get_data(G_OBJECT(w), "casca-janela"));
}

void CascaGtk::evento_de_janela(GtkWidget* w, EventoDeJanela& ev) {
  JanelaGtk* j = janela_de(w);
  if (j && montagem_.evento_janela) montagem_.evento_janela(*this, j->rotulo(), ev);
}

gboolean CascaGtk::pedido_de_fechar(GtkWidget* w, GdkEvent*, gpointer dado) {
  EventoDeJanela ev{EventoDeJanela::Tipo::pedido_de_fechar};
  static_cast<CascaGtk*>(dado)->evento_de_janela(w, ev);
  return ev.impedir ? TRUE : FALSE;
}

gboolean CascaGtk::configurada(GtkWidget* w, GdkEventConfigure* e, gpointer dado) {
  if (JanelaGtk* j = static_cast<CascaGtk*>(dado)->janela_de(w)) j->configurada(e->width, e->height);
  return FALSE;
}

gboolean CascaGtk::foco_ganho(GtkWidget* w, GdkEvent*, gpointer dado) {
  EventoDeJanela ev{EventoDeJanela::Tipo::foco_ganho};
  static_cast<CascaGtk*>(dado)->evento_de_janela(w, ev);
  return FALSE;
}

gboolean CascaGtk::foco_perdido(GtkWidget* w, GdkEvent*, gpointer dado) {
  EventoDeJanela ev{EventoDeJanela::Tipo::foco_perdido};
  static_cast<CascaGtk*>(dado)->evento_de_janela(w, ev);
  return FALSE;
}

// ---- tray ----------------------------------------------------------------------------------

Resultado<void> CascaGtk::criar_bandeja(const std::string& id, const std::string& dica,
                                        const std::vector<ItemDeMenu>& itens) {
  if (bandejas_.contains(id)) return std::unexpected("a bandeja " + id + " já existe");
  Bandeja b;
  b.menu = gtk_menu_new();
  if (!b.menu) return std::unexpected(std::string("não foi possível criar o menu da bandeja"));
  g_object_ref_sink(b.menu);
  for (auto& item : itens) {
    GtkWidget* w = gtk_menu_item_new_with_label(item.texto.c_str());
    if (!w) {
      g_object_unref(b.menu);
      return std::unexpected("não foi possível criar o item " + item.id);
    }
    g_object_set_data_full(G_OBJECT(w), "casca-id", g_strdup(item.id.c_str()), g_free);
    g_signal_connect(w, "activate", G_CALLBACK(&CascaGtk::item_ativado), this);
    gtk_menu_shell_append(GTK_MENU_SHELL(b.menu), w);
    gtk_widget_show(w);
  }
  // The middle click is the only click a tray host hands to the application. The indicator
  // activates its target only when that is a visible, sensitive item of the menu, so the
  // target is shown; a separator, it adds no entry a player could pick.
  GtkWidget* secundario = gtk_separator_menu_item_new();
  g_signal_connect(secundario, "activate", G_CALLBACK(&CascaGtk::clique_secundario), this);
  gtk_menu_shell_append(GTK_MENU_SHELL(b.menu), secundario);
  gtk_widget_show(secundario);

  std::string pasta = pasta_do_icone();
  b.indicador =
      app_indicator_new_with_path(id.c_str(), pasta.empty() ? "application-x-executable" : "casca-bandeja",
                                  APP_INDICATOR_CATEGORY_APPLICATION_STATUS, pasta.empty() ? nullptr : pasta.c_str());
  if (!b.indicador) {
    g_object_unref(b.menu);
    return std::unexpected(std::string("não foi possível criar o ícone da bandeja"));
  }
  app_indicator_set_menu(b.indicador, GTK_MENU(b.menu));
  app_indicator_set_secondary_activate_target(b.indicador, secundario);
  app_indicator_set_title(b.indicador, dica.c_str());
  app_indicator_set_status(b.indicador, APP_INDICATOR_STATUS_ACTIVE);
  bandejas_.emplace(id, b);
  return {};
}

bool CascaGtk::definir_dica_bandeja(const std::string& id, const std::string& dica) {
  auto it = bandejas_.find(id);
  if (it == bandejas_.end()) return false;
  app_indicator_set_title(it->second.indicador, dica.c_str());
  return true;
}

bool CascaGtk::remover_bandeja(const std::string& id) {
  auto it = bandejas_.find(id);
  if (it == bandejas_.end()) return false;
  app_indicator_set_status(it->second.indicador, APP_INDICATOR_STATUS_PASSIVE);
  g_object_unref(it->second.indicador);
  g_object_unref(it->second.menu);
  bandejas_.erase(it);
  return true;
}

void CascaGtk::limpar_antes_de_sair() {
  executar_na_principal_e_esperar([this] {
    while (!bandejas_.empty()) remover_bandeja(bandejas_.begin()->first);
    for (auto& [_, j] : janelas_) gtk_widget_hide(GTK_WIDGET(j->gtk()));
    if (GdkDisplay* d = gdk_display_get_default()) gdk_display_flush(d);
  });
}

// The icon as a PNG in the user's runtime folder, where the indicator looks it up by name;
// rewritten at every start under the application's identifier.
std::string CascaGtk::pasta_do_icone() {
  if (!pasta_icone_.empty() || !icone_) return pasta_icone_;
  std::string nome = contexto_.identificador.empty() ? "casca" : contexto_.identificador;
  if (nome.find('/') != std::string::npos || nome.starts_with(".")) nome = "casca";
  std::string pasta = std::string(g_get_user_runtime_dir()) + "/" + nome;
  if (g_mkdir_with_parents(pasta.c_str(), 0700) != 0) return {};
  GError* erro = nullptr;
  if (gdk_pixbuf_save(icone_, (pasta + "/casca-bandeja.png").c_str(), "png", &erro, nullptr)) pasta_icone_ = pasta;
  if (erro) g_error_free(erro);
  return pasta_icone_;
}

void CascaGtk::item_ativado(GtkMenuItem* item, gpointer dado) {
  auto* self = static_cast<CascaGtk*>(dado);
  const char* id = static_cast<const char*>(g_object_get_data(G_OBJECT(item), "casca-id"));
  if (id && self->montagem_.menu_bandeja) self->montagem_.menu_bandeja(*self, id);
}

void CascaGtk::clique_secundario(GtkMenuItem*, gpointer dado) {
  auto* self = static_cast<CascaGtk*>(dado);
  if (self->montagem_.clique_bandeja) self->montagem_.clique_bandeja(*self, EventoDeBandeja::clique_secundario);
}

}  // namespace casca::gtk
