// The web context the windows share and each window's web view.
#include <cstdio>
#include <string>

#include "casca/casca_gtk.hpp"
#include "casca/nucleo.hpp"
#include "comum/registro.hpp"

namespace casca::gtk {

Resultado<void> CascaGtk::preparar() {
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
    icone_ = gdk_pixbuf_new_from_data(contexto_.icone.rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8, contexto_.icone.largura,
                                      contexto_.icone.altura, contexto_.icone.largura * 4, nullptr, nullptr);
    gtk_window_set_default_icon(icone_);
  }
  return {};
}

// Only the first window can be the one a WebDriver session drives.
WebKitWebView* CascaGtk::nova_vista_web() {
  bool automatizada = contexto_.automacao && janelas_.empty();
  GtkWidget* v =
      GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", contexto_web_, "user-content-manager", conteudo_,
                              "is-controlled-by-automation", automatizada ? TRUE : FALSE, nullptr));
  WebKitWebView* vista = WEBKIT_WEB_VIEW(v);
  WebKitSettings* ajustes = webkit_web_view_get_settings(vista);
  webkit_settings_set_enable_developer_extras(ajustes, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(ajustes, FALSE);
  // The pages are small interfaces with no 3D or video: painting them on the CPU keeps the
  // web process near a bare view (the GL compositor's layers cost it about 150 MB when idle).
  webkit_settings_set_hardware_acceleration_policy(ajustes, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  return vista;
}

void CascaGtk::ligar_vista(WebKitWebView* vista, JanelaGtk* janela) {
  GtkWidget* v = GTK_WIDGET(vista);
  g_object_set_data(G_OBJECT(v), "casca-janela", janela);
  g_signal_connect(v, "button-press-event", G_CALLBACK(&CascaGtk::clique_na_vista), janela);
  g_signal_connect(v, "decide-policy", G_CALLBACK(&CascaGtk::decidir), this);
  g_signal_connect(v, "create", G_CALLBACK(&CascaGtk::nova_vista), this);
  g_signal_connect(v, "web-process-terminated", G_CALLBACK(&CascaGtk::processo_web_terminou), this);
}

void CascaGtk::automacao_iniciada(WebKitWebContext*, WebKitAutomationSession* sessao, gpointer dado) {
  auto* self = static_cast<CascaGtk*>(dado);
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, self->contexto_.nome_produto.c_str());
  webkit_automation_session_set_application_info(sessao, info);
  webkit_application_info_unref(info);
  g_signal_connect(sessao, "create-web-view", G_CALLBACK(&CascaGtk::vista_para_automacao), self);
}

WebKitWebView* CascaGtk::vista_para_automacao(WebKitAutomationSession*, gpointer dado) {
  auto* self = static_cast<CascaGtk*>(dado);
  self->montar();
  for (auto& cj : self->contexto_.janelas)
    if (auto it = self->janelas_.find(cj.rotulo); it != self->janelas_.end()) return it->second->vista();
  return nullptr;
}

void CascaGtk::preparar_rede_de_teste() {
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
    comum::registrar("casca",
                     "certificado de teste ilegível (" + r.certificado_pem + "): " + (erro ? erro->message : "?"));
    if (erro) g_error_free(erro);
    return;
  }
  for (auto& h : r.hosts) webkit_web_context_allow_tls_certificate_for_host(contexto_web_, cert, h.c_str());
  g_object_unref(cert);
}

// The web process ended (a crash, the memory limit): a blank view would stay so for good,
// so the page is loaded again and starts over from its first stage.
void CascaGtk::processo_web_terminou(WebKitWebView* vista, WebKitWebProcessTerminationReason motivo, gpointer dado) {
  auto* self = static_cast<CascaGtk*>(dado);
  JanelaGtk* j = self->janela_de(GTK_WIDGET(vista));
  const char* porque = motivo == WEBKIT_WEB_PROCESS_CRASHED                 ? "falhou"
                       : motivo == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "passou do limite de memória"
                                                                            : "foi encerrado";
  comum::registrar("casca", std::string("o processo da página da janela ") + (j ? j->rotulo() : "?") + " " + porque +
                                "; recarregando a página");
  if (j) webkit_web_view_load_uri(vista, j->uri().c_str());
}

gboolean CascaGtk::clique_na_vista(GtkWidget*, GdkEventButton* e, gpointer dado) {
  if (e->type == GDK_BUTTON_PRESS) static_cast<JanelaGtk*>(dado)->anotar_clique(e);
  return FALSE;
}

// Navigation stays on the page's origin; a new browsing context goes to the link opener.
gboolean CascaGtk::decidir(WebKitWebView*, WebKitPolicyDecision* d, WebKitPolicyDecisionType tipo, gpointer dado) {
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

GtkWidget* CascaGtk::nova_vista(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

Resultado<void> CascaGtk::abrir_url(std::string_view url) {
  if (!url_permitida(contexto_.padrao_abrir, url))
    return std::unexpected("endereço não permitido: " + std::string(url));
  GError* erro = nullptr;
  std::string u{url};
  if (!g_app_info_launch_default_for_uri(u.c_str(), nullptr, &erro)) {
    std::string msg = erro ? erro->message : "falha ao abrir o endereço";
    if (erro) g_error_free(erro);
    return std::unexpected(msg);
  }
  return {};
}

}  // namespace casca::gtk
