#pragma once
// The GTK side of the shell, shared by its parts: casca.cpp the loop and main-thread posting,
// janela_gtk.cpp the windows and the tray, vista_web.cpp the web context and each window's web
// view, ponte_gtk.cpp the asset and command schemes.
#include <gtk/gtk.h>
#include <libayatana-appindicator/app-indicator.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "casca/casca.hpp"

namespace casca::gtk {

class CascaGtk;

class JanelaGtk final : public Janela {
 public:
  // GTK sizes a non-resizable window by its content's natural size, which the web view keeps
  // at its old height; so the window stays resizable for GTK and a fixed size is held by
  // equal minimum and maximum hints.
  JanelaGtk(std::string rotulo, std::string uri, GtkWindow* janela, WebKitWebView* vista, bool redimensionavel,
            Tamanho inicial);

  // The window manager applied a size: a pending request is done once it is reached.
  void configurada(int largura, int altura);

  const std::string& rotulo() const { return rotulo_; }
  const std::string& uri() const { return uri_; }  // the page it shows
  GtkWindow* gtk() const { return janela_; }
  WebKitWebView* vista() const { return vista_; }

  // The last button press on the web view, for the move that the drag region asks for.
  void anotar_clique(const GdkEventButton* e);
  Resultado<void> comecar_arrasto();

  Resultado<double> fator_de_escala() override;
  Resultado<std::pair<std::uint32_t, std::uint32_t>> tamanho_interno_fisico() override;
  Resultado<void> definir_tamanho_minimo(std::optional<Tamanho> t) override;
  Resultado<void> definir_tamanho_maximo(std::optional<Tamanho> t) override;
  Resultado<void> definir_redimensionavel(bool sim) override;
  Resultado<void> definir_tamanho(Tamanho t) override;
  Resultado<void> centralizar() override;
  Resultado<void> minimizar() override;
  Resultado<void> desminimizar() override;
  Resultado<bool> maximizada() override;
  Resultado<void> maximizar() override;
  Resultado<void> desmaximizar() override;
  Resultado<bool> visivel() override;
  Resultado<void> mostrar() override;
  Resultado<void> esconder() override;
  Resultado<void> focar() override;

 private:
  void aplicar_limites();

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

struct Resposta {
  int estado = 200;
  std::string tipo;
  std::string corpo;
};

// Finishes a scheme request on the main thread; `csp`: the policy header of a page.
void responder(WebKitURISchemeRequest* pedido, const Resposta& r, const std::string* csp = nullptr);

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

struct Bandeja {
  AppIndicator* indicador = nullptr;
  GtkWidget* menu = nullptr;
};

class CascaGtk final : public Casca {
 public:
  CascaGtk(Montagem m, Contexto c);
  ~CascaGtk() override = default;

  // The web context, its schemes and injected scripts, and the default icon.
  Resultado<void> preparar();

  // -- Casca --
  int executar() override;
  bool sair(int codigo) override;
  const Contexto& contexto() const override { return contexto_; }
  Janela* janela(const std::string& rotulo) override;
  bool emitir(const std::string& evento, const std::string& payload_json) override;
  Resultado<void> criar_bandeja(const std::string& id, const std::string& dica,
                                const std::vector<ItemDeMenu>& itens) override;
  bool definir_dica_bandeja(const std::string& id, const std::string& dica) override;
  bool remover_bandeja(const std::string& id) override;
  bool tem_bandeja(const std::string& id) const override { return bandejas_.contains(id); }
  void limpar_antes_de_sair() override;
  bool executar_na_principal(std::function<void()> fn) override;
  void executar_na_principal_e_esperar(std::function<void()> fn) override;
  bool na_principal() const override { return std::this_thread::get_id() == principal_; }

 private:
  // -- the loop (casca.cpp) --
  static gboolean primeiro_pronto(gpointer dado);
  void montar();

  // -- windows and tray (janela_gtk.cpp) --
  Resultado<void> criar_janelas();
  JanelaGtk* janela_de(GtkWidget* w);
  void evento_de_janela(GtkWidget* w, EventoDeJanela& ev);
  static gboolean pedido_de_fechar(GtkWidget* w, GdkEvent*, gpointer dado);
  static gboolean configurada(GtkWidget* w, GdkEventConfigure* e, gpointer dado);
  static gboolean foco_ganho(GtkWidget* w, GdkEvent*, gpointer dado);
  static gboolean foco_perdido(GtkWidget* w, GdkEvent*, gpointer dado);
  std::string pasta_do_icone();
  static void item_ativado(GtkMenuItem* item, gpointer dado);
  static void clique_secundario(GtkMenuItem*, gpointer dado);

  // -- the web view (vista_web.cpp) --
  WebKitWebView* nova_vista_web();
  void ligar_vista(WebKitWebView* vista, JanelaGtk* janela);
  void preparar_rede_de_teste();
  static void processo_web_terminou(WebKitWebView* vista, WebKitWebProcessTerminationReason motivo, gpointer dado);
  static gboolean clique_na_vista(GtkWidget*, GdkEventButton* e, gpointer dado);
  static gboolean decidir(WebKitWebView*, WebKitPolicyDecision* d, WebKitPolicyDecisionType tipo, gpointer dado);
  static GtkWidget* nova_vista(WebKitWebView*, WebKitNavigationAction*, gpointer);
  Resultado<void> abrir_url(std::string_view url);
  static void automacao_iniciada(WebKitWebContext*, WebKitAutomationSession* sessao, gpointer dado);
  static WebKitWebView* vista_para_automacao(WebKitAutomationSession*, gpointer dado);

  // -- the schemes (ponte_gtk.cpp) --
  static void pedido_de_ativo(WebKitURISchemeRequest* pedido, gpointer dado);
  void ler_corpo(WebKitURISchemeRequest* pedido, Invocacao& inv);
  static void pedido_de_ipc(WebKitURISchemeRequest* pedido, gpointer dado);
  void comando_da_casca(JanelaGtk& janela, const Invocacao& inv, const ResolvedorPtr& r);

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

}  // namespace casca::gtk
