#include "casca/casca.hpp"

#include <gtk/gtk.h>
#include <libayatana-appindicator/app-indicator.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <limits>
#include <map>
#include <mutex>
#include <thread>

#include "comum/cripto.hpp"
#include "comum/json.hpp"
#include "casca/nucleo.hpp"
#include "comum/texto.hpp"

namespace casca {

namespace {

class CascaGtk;

// ---- main-thread posting -------------------------------------------------------------------

gboolean rodar_postado(gpointer dado) {
  (*static_cast<std::function<void()>*>(dado))();
  return G_SOURCE_REMOVE;
}

void apagar_postado(gpointer dado) { delete static_cast<std::function<void()>*>(dado); }

// ---- one window ----------------------------------------------------------------------------

class JanelaGtk final : public Janela {
 public:
  // GTK sizes a non-resizable window by its content's natural size, which the web view keeps
  // at its old height; so the window stays resizable for GTK and a fixed size is held by
  // equal minimum and maximum hints.
  JanelaGtk(CascaGtk& casca, std::string rotulo, std::string uri, GtkWindow* janela, WebKitWebView* vista,
            bool redimensionavel, Tamanho inicial)
      : casca_(casca), rotulo_(std::move(rotulo)), uri_(std::move(uri)), janela_(janela), vista_(vista),
        redimensionavel_(redimensionavel), tamanho_(inicial) {
    gtk_window_set_resizable(janela_, TRUE);
    aplicar_limites();
  }

  // The window manager applied a size: a pending request is done once it is reached.
  void configurada(int largura, int altura) {
    if (pedido_ && static_cast<int>(pedido_->largura + 0.5) == largura && static_cast<int>(pedido_->altura + 0.5) == altura)
      pedido_.reset();
  }

  const std::string& rotulo() const { return rotulo_; }
  const std::string& uri() const { return uri_; }  // the page it shows
  GtkWindow* gtk() const { return janela_; }
  WebKitWebView* vista() const { return vista_; }

  // The last button press on the web view, for the move that the drag region asks for.
  void anotar_clique(const GdkEventButton* e) {
    ultimo_x_ = static_cast<int>(e->x_root);
    ultimo_y_ = static_cast<int>(e->y_root);
    ultimo_botao_ = static_cast<int>(e->button);
    ultimo_tempo_ = e->time;
  }
  Resultado<void> comecar_arrasto() {
    gtk_window_begin_move_drag(janela_, ultimo_botao_, ultimo_x_, ultimo_y_, ultimo_tempo_);
    return {};
  }

  Resultado<double> fator_de_escala() override {
    return static_cast<double>(gtk_widget_get_scale_factor(GTK_WIDGET(janela_)));
  }
  Resultado<std::pair<std::uint32_t, std::uint32_t>> tamanho_interno_fisico() override {
    int l = 0, a = 0;
    gtk_window_get_size(janela_, &l, &a);
    int f = gtk_widget_get_scale_factor(GTK_WIDGET(janela_));
    return std::pair{static_cast<std::uint32_t>(l * f), static_cast<std::uint32_t>(a * f)};
  }
  Resultado<void> definir_tamanho_minimo(std::optional<Tamanho> t) override {
    minimo_ = t;
    aplicar_limites();
    return {};
  }
  Resultado<void> definir_tamanho_maximo(std::optional<Tamanho> t) override {
    maximo_ = t;
    aplicar_limites();
    return {};
  }
  Resultado<void> definir_redimensionavel(bool sim) override {
    if (!sim) {
      int l = 0, a = 0;
      gtk_window_get_size(janela_, &l, &a);
      tamanho_ = pedido_ ? *pedido_ : Tamanho{static_cast<double>(l), static_cast<double>(a)};
    }
    redimensionavel_ = sim;
    aplicar_limites();
    return {};
  }
  Resultado<void> definir_tamanho(Tamanho t) override {
    if (t.largura < 1 || t.altura < 1) return std::unexpected(std::string("tamanho inválido"));
    tamanho_ = t;
    pedido_ = t;
    aplicar_limites();
    gtk_window_resize(janela_, static_cast<int>(t.largura + 0.5), static_cast<int>(t.altura + 0.5));
    return {};
  }
  Resultado<void> centralizar() override {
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
  Resultado<void> minimizar() override {
    gtk_window_iconify(janela_);
    return {};
  }
  Resultado<void> desminimizar() override {
    gtk_window_deiconify(janela_);
    return {};
  }
  Resultado<bool> maximizada() override { return static_cast<bool>(gtk_window_is_maximized(janela_)); }
  Resultado<void> maximizar() override {
    gtk_window_maximize(janela_);
    return {};
  }
  Resultado<void> desmaximizar() override {
    gtk_window_unmaximize(janela_);
    return {};
  }
  Resultado<bool> visivel() override { return static_cast<bool>(gtk_widget_get_visible(GTK_WIDGET(janela_))); }
  Resultado<void> mostrar() override {
    gtk_widget_show(GTK_WIDGET(janela_));
    return {};
  }
  // The hide goes out to the display at once: a caller that then holds the main thread (the
  // quit waiting for the logout) must not leave the window on screen meanwhile.
  Resultado<void> esconder() override {
    gtk_widget_hide(GTK_WIDGET(janela_));
    gdk_display_flush(gtk_widget_get_display(GTK_WIDGET(janela_)));
    return {};
  }
  Resultado<void> focar() override {
    gtk_window_present_with_time(janela_, GDK_CURRENT_TIME);
    return {};
  }

 private:
  void aplicar_limites() {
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

  [[maybe_unused]] CascaGtk& casca_;
  std::string rotulo_;
  std::string uri_;
  GtkWindow* janela_;
  WebKitWebView* vista_;
  bool redimensionavel_;
  Tamanho tamanho_;                // the fixed size while not resizable
  std::optional<Tamanho> pedido_;  // a resize not yet applied
  std::optional<Tamanho> minimo_, maximo_;
  int ultimo_x_ = 0, ultimo_y_ = 0, ultimo_botao_ = 1;
  guint32 ultimo_tempo_ = GDK_CURRENT_TIME;
};

// ---- answering a bridge request ------------------------------------------------------------

struct Resposta {
  int estado = 200;
  std::string tipo;
  std::string corpo;
};

// `csp`: the policy header of a page.
void responder(WebKitURISchemeRequest* pedido, const Resposta& r, const std::string* csp = nullptr) {
  GBytes* b = g_bytes_new(r.corpo.data(), r.corpo.size());
  GInputStream* fluxo = g_memory_input_stream_new_from_bytes(b);
  g_bytes_unref(b);
  WebKitURISchemeResponse* resp = webkit_uri_scheme_response_new(fluxo, static_cast<gint64>(r.corpo.size()));
  g_object_unref(fluxo);
  webkit_uri_scheme_response_set_status(resp, static_cast<guint>(r.estado), nullptr);
  webkit_uri_scheme_response_set_content_type(resp, r.tipo.c_str());
  SoupMessageHeaders* h = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(h, "Content-Type", r.tipo.c_str());
  soup_message_headers_append(h, "Access-Control-Allow-Origin", std::string(ORIGEM_PAGINA).c_str());
  soup_message_headers_append(h, "Access-Control-Allow-Methods", "POST");
  soup_message_headers_append(h, "Access-Control-Allow-Headers", "*");
  soup_message_headers_append(h, "Cache-Control", "no-store");
  if (csp) soup_message_headers_append(h, "Content-Security-Policy", csp->c_str());
  webkit_uri_scheme_response_set_http_headers(resp, h);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(pedido, resp);
  g_object_unref(resp);
}

// Answers once, from any thread; the answer is carried to the main thread.
class ResolvedorGtk final : public Resolvedor {
 public:
  ResolvedorGtk(CascaGtk& casca, WebKitURISchemeRequest* pedido);
  ~ResolvedorGtk() override;
  void json(std::string texto) override { entregar({200, "application/json", std::move(texto)}); }
  void bytes(std::string dados) override { entregar({200, "application/octet-stream", std::move(dados)}); }
  void rejeitar(std::string texto) override { entregar({400, "text/plain; charset=utf-8", std::move(texto)}); }

 private:
  void entregar(Resposta r);
  CascaGtk& casca_;
  WebKitURISchemeRequest* pedido_;
  std::atomic<bool> respondido_{false};
};

// ---- the shell -----------------------------------------------------------------------------

struct Bandeja {
  AppIndicator* indicador = nullptr;
  GtkWidget* menu = nullptr;
};

class CascaGtk final : public Casca {
 public:
  CascaGtk(Montagem m, Contexto c)
      : montagem_(std::move(m)), contexto_(std::move(c)), principal_(std::this_thread::get_id()) {
    chave_ = nova_chave_de_invocacao();
    scripts_ = scripts_da_casca(chave_, contexto_.versao, contexto_.site);
    csp_ = csp_com_digestos(contexto_.csp, digestos_de_scripts(scripts_));
  }

  ~CascaGtk() override = default;

  Resultado<void> preparar() {
    contexto_web_ = webkit_web_context_new();
    WebKitSecurityManager* seg = webkit_web_context_get_security_manager(contexto_web_);
    // Secure and CORS-enabled, never local: WebKit keeps a local scheme's page from reading
    // picked files, drawing or fetching blob: addresses, and a clipboard write from it ends the
    // web process. The bridge needs no local access: it answers the page's origin by CORS.
    for (std::string_view e : {ESQUEMA_ATIVOS, ESQUEMA_IPC}) {
      std::string s{e};
      webkit_security_manager_register_uri_scheme_as_secure(seg, s.c_str());
      webkit_security_manager_register_uri_scheme_as_cors_enabled(seg, s.c_str());
    }
    preparar_rede_de_teste();
    if (contexto_.automacao) {
      webkit_web_context_set_automation_allowed(contexto_web_, TRUE);
      g_signal_connect(contexto_web_, "automation-started", G_CALLBACK(&CascaGtk::automacao_iniciada), this);
    }
    webkit_web_context_register_uri_scheme(contexto_web_, std::string(ESQUEMA_ATIVOS).c_str(), &CascaGtk::pedido_de_ativo,
                                           this, nullptr);
    webkit_web_context_register_uri_scheme(contexto_web_, std::string(ESQUEMA_IPC).c_str(), &CascaGtk::pedido_de_ipc,
                                           this, nullptr);
    conteudo_ = webkit_user_content_manager_new();
    for (auto& s : scripts_) {
      WebKitUserScript* us = webkit_user_script_new(s.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
      webkit_user_content_manager_add_script(conteudo_, us);
      webkit_user_script_unref(us);
    }
    if (!contexto_.icone.rgba.empty() &&
        contexto_.icone.rgba.size() == static_cast<size_t>(contexto_.icone.largura) * contexto_.icone.altura * 4) {
      icone_ = gdk_pixbuf_new_from_data(contexto_.icone.rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8,
                                        contexto_.icone.largura, contexto_.icone.altura,
                                        contexto_.icone.largura * 4, nullptr, nullptr);
      gtk_window_set_default_icon(icone_);
    }
    return {};
  }

  // -- Casca --

  int executar() override {
    g_idle_add_full(G_PRIORITY_HIGH, &CascaGtk::primeiro_pronto, this, nullptr);
    gtk_main();
    vivo_ = false;
    return codigo_saida_.load();
  }

  bool sair(int codigo) override {
    codigo_saida_ = codigo;
    if (!vivo_) return false;
    return executar_na_principal([] { gtk_main_quit(); });
  }

  const Contexto& contexto() const override { return contexto_; }

  Janela* janela(const std::string& rotulo) override {
    auto it = janelas_.find(rotulo);
    return it == janelas_.end() ? nullptr : it->second.get();
  }

  bool emitir(const std::string& evento, const std::string& payload_json) override {
    auto valor = comum::ler_json(payload_json);
    if (!valor) return false;
    std::string js = "window.__CASCA__&&window.__CASCA__.__entregar(" + comum::escrever_json(comum::json(evento)) +
                     "," + comum::escrever_json(*valor) + ")";
    return executar_na_principal([this, js = std::move(js)] {
      for (auto& [_, j] : janelas_)
        webkit_web_view_evaluate_javascript(j->vista(), js.c_str(), static_cast<gssize>(js.size()), nullptr, nullptr,
                                            nullptr, nullptr, nullptr);
    });
  }

  Resultado<void> criar_bandeja(const std::string& id, const std::string& dica,
                                const std::vector<ItemDeMenu>& itens) override {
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
    b.indicador = app_indicator_new_with_path(id.c_str(), pasta.empty() ? "application-x-executable" : "casca-bandeja",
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

  bool definir_dica_bandeja(const std::string& id, const std::string& dica) override {
    auto it = bandejas_.find(id);
    if (it == bandejas_.end()) return false;
    app_indicator_set_title(it->second.indicador, dica.c_str());
    return true;
  }

  bool remover_bandeja(const std::string& id) override {
    auto it = bandejas_.find(id);
    if (it == bandejas_.end()) return false;
    app_indicator_set_status(it->second.indicador, APP_INDICATOR_STATUS_PASSIVE);
    g_object_unref(it->second.indicador);
    g_object_unref(it->second.menu);
    bandejas_.erase(it);
    return true;
  }

  bool tem_bandeja(const std::string& id) const override { return bandejas_.contains(id); }

  void limpar_antes_de_sair() override {
    executar_na_principal_e_esperar([this] {
      while (!bandejas_.empty()) remover_bandeja(bandejas_.begin()->first);
      for (auto& [_, j] : janelas_) gtk_widget_hide(GTK_WIDGET(j->gtk()));
      if (GdkDisplay* d = gdk_display_get_default()) gdk_display_flush(d);
    });
  }

  bool executar_na_principal(std::function<void()> fn) override {
    if (!vivo_) return false;
    g_idle_add_full(G_PRIORITY_DEFAULT, &rodar_postado, new std::function<void()>(std::move(fn)), &apagar_postado);
    return true;
  }

  void executar_na_principal_e_esperar(std::function<void()> fn) override {
    if (na_principal()) {
      fn();
      return;
    }
    auto feito = std::make_shared<std::promise<void>>();
    auto fut = feito->get_future();
    if (!executar_na_principal([fn = std::move(fn), feito] {
          fn();
          feito->set_value();
        }))
      return;
    fut.wait();
  }

  bool na_principal() const override { return std::this_thread::get_id() == principal_; }

 private:
  friend class ResolvedorGtk;

  // -- windows --

  Resultado<void> criar_janelas() {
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

      // Only the first window can be the one a WebDriver session drives.
      bool automatizada = contexto_.automacao && janelas_.empty();
      GtkWidget* v = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", contexto_web_,
                                             "user-content-manager", conteudo_, "is-controlled-by-automation",
                                             automatizada ? TRUE : FALSE, nullptr));
      WebKitWebView* vista = WEBKIT_WEB_VIEW(v);
      WebKitSettings* ajustes = webkit_web_view_get_settings(vista);
      webkit_settings_set_enable_developer_extras(ajustes, FALSE);
      webkit_settings_set_javascript_can_open_windows_automatically(ajustes, FALSE);
      // The pages are small interfaces with no 3D or video: painting them on the CPU keeps the
      // web process near a bare view (the GL compositor's layers cost it about 150 MB when idle).
      webkit_settings_set_hardware_acceleration_policy(ajustes, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
      gtk_container_add(GTK_CONTAINER(w), v);

      std::string pagina = cj.pagina;
      while (!pagina.empty() && pagina.front() == '/') pagina.erase(0, 1);
      auto janela = std::make_unique<JanelaGtk>(*this, cj.rotulo, std::string(ORIGEM_PAGINA) + "/" + pagina, gw, vista,
                                                cj.redimensionavel, Tamanho{cj.largura, cj.altura});
      JanelaGtk* jp = janela.get();
      g_object_set_data(G_OBJECT(v), "casca-janela", jp);
      g_object_set_data(G_OBJECT(w), "casca-janela", jp);
      g_signal_connect(v, "button-press-event", G_CALLBACK(&CascaGtk::clique_na_vista), jp);
      g_signal_connect(v, "decide-policy", G_CALLBACK(&CascaGtk::decidir), this);
      g_signal_connect(v, "create", G_CALLBACK(&CascaGtk::nova_vista), this);
      g_signal_connect(v, "web-process-terminated", G_CALLBACK(&CascaGtk::processo_web_terminou), this);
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

  static gboolean primeiro_pronto(gpointer dado) {
    static_cast<CascaGtk*>(dado)->montar();
    return G_SOURCE_REMOVE;
  }

  // The windows and the application's own set-up, once: at the loop's first ready event, or
  // earlier when a WebDriver session asks for the web view first.
  void montar() {
    if (montado_) return;
    montado_ = true;
    auto r = criar_janelas();
    if (r && montagem_.configurar) r = montagem_.configurar(*this);
    if (!r) {
      std::fprintf(stderr, "%s\n", r.error().c_str());
      std::fflush(stderr);
      std::_Exit(1);
    }
  }

  // -- test builds: WebDriver drives the first window's own web view --

  static void automacao_iniciada(WebKitWebContext*, WebKitAutomationSession* sessao, gpointer dado) {
    auto* self = static_cast<CascaGtk*>(dado);
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, self->contexto_.nome_produto.c_str());
    webkit_automation_session_set_application_info(sessao, info);
    webkit_application_info_unref(info);
    g_signal_connect(sessao, "create-web-view", G_CALLBACK(&CascaGtk::vista_para_automacao), self);
  }

  static WebKitWebView* vista_para_automacao(WebKitAutomationSession*, gpointer dado) {
    auto* self = static_cast<CascaGtk*>(dado);
    self->montar();
    for (auto& cj : self->contexto_.janelas)
      if (auto it = self->janelas_.find(cj.rotulo); it != self->janelas_.end()) return it->second->vista();
    return nullptr;
  }

  // -- test builds: the web view reaches the test servers as the native client does --

  void preparar_rede_de_teste() {
    const RedeDeTeste& r = contexto_.rede_de_teste;
    if (r.proxy.empty()) return;
    WebKitWebsiteDataManager* dados = webkit_web_context_get_website_data_manager(contexto_web_);
    const gchar* nenhum[] = {nullptr};
    WebKitNetworkProxySettings* p = webkit_network_proxy_settings_new(r.proxy.c_str(), nenhum);
    webkit_website_data_manager_set_network_proxy_settings(dados, WEBKIT_NETWORK_PROXY_MODE_CUSTOM, p);
    webkit_network_proxy_settings_free(p);
    GError* erro = nullptr;
    GTlsCertificate* cert = g_tls_certificate_new_from_file(r.certificado_pem.c_str(), &erro);
    if (!cert) {
      std::fprintf(stderr, "certificado de teste ilegível (%s): %s\n", r.certificado_pem.c_str(),
                   erro ? erro->message : "?");
      if (erro) g_error_free(erro);
      return;
    }
    for (auto& h : r.hosts) webkit_web_context_allow_tls_certificate_for_host(contexto_web_, cert, h.c_str());
    g_object_unref(cert);
  }

  // The web process ended (a crash, the memory limit): a blank view would stay so for good,
  // so the page is loaded again and starts over from its first stage.
  static void processo_web_terminou(WebKitWebView* vista, WebKitWebProcessTerminationReason motivo, gpointer dado) {
    auto* self = static_cast<CascaGtk*>(dado);
    JanelaGtk* j = self->janela_de(GTK_WIDGET(vista));
    const char* porque = motivo == WEBKIT_WEB_PROCESS_CRASHED                 ? "falhou"
                         : motivo == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "passou do limite de memória"
                                                                                : "foi encerrado";
    std::fprintf(stderr, "o processo da página da janela %s %s; recarregando a página\n",
                 j ? j->rotulo().c_str() : "?", porque);
    std::fflush(stderr);
    if (j) webkit_web_view_load_uri(vista, j->uri().c_str());
  }

  static gboolean clique_na_vista(GtkWidget*, GdkEventButton* e, gpointer dado) {
    if (e->type == GDK_BUTTON_PRESS) static_cast<JanelaGtk*>(dado)->anotar_clique(e);
    return FALSE;
  }

  JanelaGtk* janela_de(GtkWidget* w) {
    return static_cast<JanelaGtk*>(g_object_get_data(G_OBJECT(w), "casca-janela"));
  }

  void evento_de_janela(GtkWidget* w, EventoDeJanela& ev) {
    JanelaGtk* j = janela_de(w);
    if (j && montagem_.evento_janela) montagem_.evento_janela(*this, j->rotulo(), ev);
  }

  static gboolean pedido_de_fechar(GtkWidget* w, GdkEvent*, gpointer dado) {
    EventoDeJanela ev{EventoDeJanela::Tipo::pedido_de_fechar};
    static_cast<CascaGtk*>(dado)->evento_de_janela(w, ev);
    return ev.impedir ? TRUE : FALSE;
  }
  static gboolean configurada(GtkWidget* w, GdkEventConfigure* e, gpointer dado) {
    if (JanelaGtk* j = static_cast<CascaGtk*>(dado)->janela_de(w)) j->configurada(e->width, e->height);
    return FALSE;
  }
  static gboolean foco_ganho(GtkWidget* w, GdkEvent*, gpointer dado) {
    EventoDeJanela ev{EventoDeJanela::Tipo::foco_ganho};
    static_cast<CascaGtk*>(dado)->evento_de_janela(w, ev);
    return FALSE;
  }
  static gboolean foco_perdido(GtkWidget* w, GdkEvent*, gpointer dado) {
    EventoDeJanela ev{EventoDeJanela::Tipo::foco_perdido};
    static_cast<CascaGtk*>(dado)->evento_de_janela(w, ev);
    return FALSE;
  }

  // Navigation stays on the page's origin; a new browsing context goes to the link opener.
  static gboolean decidir(WebKitWebView*, WebKitPolicyDecision* d, WebKitPolicyDecisionType tipo, gpointer dado) {
    auto* self = static_cast<CascaGtk*>(dado);
    if (tipo == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
    WebKitNavigationAction* acao =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(d));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(acao));
    std::string_view u = uri ? uri : "";
    if (tipo == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
      self->abrir_url(u);
      webkit_policy_decision_ignore(d);
      return TRUE;
    }
    std::string prefixo = std::string(ORIGEM_PAGINA) + "/";
    if (u.starts_with(prefixo) || u == "about:blank") return FALSE;
    webkit_policy_decision_ignore(d);
    return TRUE;
  }

  static GtkWidget* nova_vista(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

  Resultado<void> abrir_url(std::string_view url) {
    if (!url_permitida(contexto_.padrao_abrir, url)) return std::unexpected("endereço não permitido: " + std::string(url));
    GError* erro = nullptr;
    std::string u{url};
    if (!g_app_info_launch_default_for_uri(u.c_str(), nullptr, &erro)) {
      std::string msg = erro ? erro->message : "falha ao abrir o endereço";
      if (erro) g_error_free(erro);
      return std::unexpected(msg);
    }
    return {};
  }

  // -- tray --

  // The icon as a PNG in the user's runtime folder, where the indicator looks it up by name;
  // rewritten at every start under the application's identifier.
  std::string pasta_do_icone() {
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

  static void item_ativado(GtkMenuItem* item, gpointer dado) {
    auto* self = static_cast<CascaGtk*>(dado);
    const char* id = static_cast<const char*>(g_object_get_data(G_OBJECT(item), "casca-id"));
    if (id && self->montagem_.menu_bandeja) self->montagem_.menu_bandeja(*self, id);
  }

  static void clique_secundario(GtkMenuItem*, gpointer dado) {
    auto* self = static_cast<CascaGtk*>(dado);
    if (self->montagem_.clique_bandeja) self->montagem_.clique_bandeja(*self, EventoDeBandeja::clique_secundario);
  }

  // -- the asset scheme --

  static void pedido_de_ativo(WebKitURISchemeRequest* pedido, gpointer dado) {
    auto* self = static_cast<CascaGtk*>(dado);
    const char* p = webkit_uri_scheme_request_get_path(pedido);
    std::string caminho = p && *p ? p : "/";
    if (caminho == "/") caminho = "/index.html";
    std::optional<std::string> bytes;
    if (self->contexto_.ativos) bytes = abrir_ativo(*self->contexto_.ativos, caminho);
    if (!bytes) {
      responder(pedido, {404, "text/plain; charset=utf-8", "não encontrado"});
      return;
    }
    const std::string* csp = caminho.ends_with(".html") ? &self->csp_ : nullptr;
    if (csp) bytes = pagina_com_politica(std::move(*bytes), *csp);
    responder(pedido, {200, std::string(tipo_de_conteudo(caminho)), std::move(*bytes)}, csp);
  }

  // -- the command bridge --

  // The body up to the command's maximum; past it nothing more is read (`corpo_excedido`).
  void ler_corpo(WebKitURISchemeRequest* pedido, Invocacao& inv) {
    GInputStream* in = webkit_uri_scheme_request_get_http_body(pedido);
    if (!in) return;
    const size_t maximo =
        montagem_.maximo_do_corpo ? montagem_.maximo_do_corpo(inv) : std::numeric_limits<size_t>::max();
    auto corpo = ler_corpo_ate(
        [in](char* destino, size_t tamanho) -> std::ptrdiff_t {
          return g_input_stream_read(in, destino, tamanho, nullptr, nullptr);
        },
        maximo);
    g_object_unref(in);
    if (corpo) inv.corpo = std::move(*corpo);
    else inv.corpo_excedido = true;
  }

  static std::string decodificar_percentual(std::string_view s) {
    char* d = g_uri_unescape_segment(s.data(), s.data() + s.size(), nullptr);
    if (!d) return {};
    std::string r = d;
    g_free(d);
    return r;
  }

  static void pedido_de_ipc(WebKitURISchemeRequest* pedido, gpointer dado) {
    auto* self = static_cast<CascaGtk*>(dado);
    const char* metodo = webkit_uri_scheme_request_get_http_method(pedido);
    std::string_view m = metodo ? metodo : "";
    SoupMessageHeaders* h = webkit_uri_scheme_request_get_http_headers(pedido);
    const char* origem = h ? soup_message_headers_get_one(h, "Origin") : nullptr;
    if (origem && std::string_view(origem) != ORIGEM_PAGINA) {
      responder(pedido, {403, "text/plain; charset=utf-8", "origem recusada"});
      return;
    }
    if (m == "OPTIONS") {
      responder(pedido, {204, "text/plain", ""});
      return;
    }
    // The calling view must be one of ours, showing our page.
    WebKitWebView* vista = webkit_uri_scheme_request_get_web_view(pedido);
    JanelaGtk* janela = vista ? self->janela_de(GTK_WIDGET(vista)) : nullptr;
    const char* uri_vista = vista ? webkit_web_view_get_uri(vista) : nullptr;
    std::string prefixo = std::string(ORIGEM_PAGINA) + "/";
    const char* chave = h ? soup_message_headers_get_one(h, std::string(CABECALHO_CHAVE).c_str()) : nullptr;
    if (m != "POST" || !janela || !uri_vista || !std::string_view(uri_vista).starts_with(prefixo) || !chave ||
        !comum::iguais_tempo_constante(chave, self->chave_)) {
      responder(pedido, {403, "text/plain; charset=utf-8", "pedido recusado"});
      return;
    }

    Invocacao inv;
    const char* p = webkit_uri_scheme_request_get_path(pedido);
    inv.comando = decodificar_percentual(p && *p == '/' ? p + 1 : "");
    inv.janela = janela->rotulo();
    SoupMessageHeadersIter it;
    soup_message_headers_iter_init(&it, h);
    const char *nome = nullptr, *valor = nullptr;
    while (soup_message_headers_iter_next(&it, &nome, &valor)) {
      std::string n = comum::minusculas_ascii(nome);
      if (n == CABECALHO_CHAVE) continue;
      inv.cabecalhos.emplace_back(std::move(n), valor);
    }
    self->ler_corpo(pedido, inv);

    auto resolvedor = std::make_shared<ResolvedorGtk>(*self, pedido);
    if (inv.comando.starts_with("casca/")) {
      self->comando_da_casca(*janela, inv, resolvedor);
      return;
    }
    const std::string comando = inv.comando;
    if (!self->montagem_.tratador || !self->montagem_.tratador(std::move(inv), resolvedor))
      resolvedor->rejeitar("comando desconhecido: " + comando);
  }

  // The shell's own commands, "casca/<grupo>/<comando>", checked against the capability list.
  void comando_da_casca(JanelaGtk& janela, const Invocacao& inv, const ResolvedorPtr& r) {
    auto lido = ler_comando_da_casca(contexto_.capacidade, inv);
    if (!lido) return r->rejeitar(lido.error());
    const std::string& grupo = lido->grupo;
    const std::string& comando = lido->comando;
    comum::json* args = &lido->args;
    auto nulo = [&](Resultado<void> x) { x ? r->json("null") : r->rejeitar(x.error()); };
    auto logico = [&](Resultado<bool> x) { x ? r->json(*x ? "true" : "false") : r->rejeitar(x.error()); };
    if (grupo == "abridor" && comando == "open") {
      if (!args->contains("url") || !(*args)["url"].is_string()) return r->rejeitar("argumento url ausente");
      return nulo(abrir_url((*args)["url"].get<std::string>()));
    }
    if (grupo == "app" && comando == "version") return r->json(comum::escrever_json(comum::json(contexto_.versao)));
    if (grupo == "app" && comando == "name") return r->json(comum::escrever_json(comum::json(contexto_.nome_produto)));
    if (grupo == "janela") {
      if (comando == "minimize") return nulo(janela.minimizar());
      if (comando == "maximize") return nulo(janela.maximizar());
      if (comando == "unmaximize") return nulo(janela.desmaximizar());
      if (comando == "toggle_maximize") {
        auto mx = janela.maximizada();
        if (!mx) return r->rejeitar(mx.error());
        return nulo(*mx ? janela.desmaximizar() : janela.maximizar());
      }
      if (comando == "center") return nulo(janela.centralizar());
      if (comando == "start_dragging") return nulo(janela.comecar_arrasto());
      if (comando == "is_maximized") return logico(janela.maximizada());
      if (comando == "is_visible") return logico(janela.visivel());
      if (comando == "scale_factor") {
        auto f = janela.fator_de_escala();
        return f ? r->json(comum::escrever_json(comum::json(*f))) : r->rejeitar(f.error());
      }
      if (comando == "close") {
        EventoDeJanela ev{EventoDeJanela::Tipo::pedido_de_fechar};
        evento_de_janela(GTK_WIDGET(janela.gtk()), ev);
        if (!ev.impedir) gtk_widget_destroy(GTK_WIDGET(janela.gtk()));
        return r->json("null");
      }
      if (comando == "set_size") {
        if (!(*args)["largura"].is_number() || !(*args)["altura"].is_number())
          return r->rejeitar("argumentos largura e altura ausentes");
        return nulo(janela.definir_tamanho({(*args)["largura"].get<double>(), (*args)["altura"].get<double>()}));
      }
    }
    r->rejeitar("comando da casca não suportado: " + std::string(grupo) + ":" + std::string(comando));
  }

  Montagem montagem_;
  Contexto contexto_;
  std::thread::id principal_;
  std::string chave_;
  std::vector<std::string> scripts_;
  std::string csp_;
  WebKitWebContext* contexto_web_ = nullptr;
  WebKitUserContentManager* conteudo_ = nullptr;
  GdkPixbuf* icone_ = nullptr;
  std::string pasta_icone_;
  std::map<std::string, std::unique_ptr<JanelaGtk>> janelas_;
  std::map<std::string, Bandeja> bandejas_;
  bool montado_ = false;
  std::atomic<bool> vivo_{true};
  std::atomic<int> codigo_saida_{0};
};

ResolvedorGtk::ResolvedorGtk(CascaGtk& casca, WebKitURISchemeRequest* pedido) : casca_(casca), pedido_(pedido) {
  g_object_ref(pedido_);
}

ResolvedorGtk::~ResolvedorGtk() {
  // A handler that dropped its resolver without answering must not leave the page waiting.
  if (!respondido_.exchange(true)) {
    WebKitURISchemeRequest* p = pedido_;
    auto fim = [p] {
      responder(p, {400, "text/plain; charset=utf-8", "o comando terminou sem resposta"});
      g_object_unref(p);
    };
    if (casca_.na_principal()) fim();
    else if (!casca_.executar_na_principal(fim)) g_object_unref(p);
    return;
  }
}

void ResolvedorGtk::entregar(Resposta r) {
  if (respondido_.exchange(true)) return;
  WebKitURISchemeRequest* p = pedido_;
  auto fim = [p, r = std::move(r)] {
    responder(p, r);
    g_object_unref(p);
  };
  if (casca_.na_principal()) fim();
  else if (!casca_.executar_na_principal(std::move(fim))) g_object_unref(p);
}

}  // namespace

Resultado<std::unique_ptr<Casca>> Casca::criar(Montagem montagem, Contexto contexto) {
  if (!gtk_init_check(nullptr, nullptr)) return std::unexpected(std::string("não foi possível abrir a tela"));
  auto c = std::make_unique<CascaGtk>(std::move(montagem), std::move(contexto));
  if (auto r = c->preparar(); !r) return std::unexpected(r.error());
  return std::unique_ptr<Casca>(std::move(c));
}

}  // namespace casca
