#include "casca/casca.hpp"

#include <cstdio>
#include <cstdlib>
#include <future>

#include "casca/casca_gtk.hpp"
#include "casca/nucleo.hpp"
#include "comum/json.hpp"
#include "comum/registro.hpp"

namespace casca {

namespace gtk {

namespace {

gboolean rodar_postado(gpointer dado) {
  (*static_cast<std::function<void()>*>(dado))();
  return G_SOURCE_REMOVE;
}

void apagar_postado(gpointer dado) { delete static_cast<std::function<void()>*>(dado); }

}  // namespace

CascaGtk::CascaGtk(Montagem m, Contexto c)
    : montagem_(std::move(m)), contexto_(std::move(c)), principal_(std::this_thread::get_id()) {
  chave_ = nova_chave_de_invocacao();
  scripts_ = scripts_da_casca(chave_, contexto_.versao, contexto_.site);
  csp_ = csp_com_digestos(contexto_.csp, digestos_de_scripts(scripts_));
}

int CascaGtk::executar() {
  g_idle_add_full(G_PRIORITY_HIGH, &CascaGtk::primeiro_pronto, this, nullptr);
  gtk_main();
  vivo_ = false;
  return codigo_saida_.load();
}

bool CascaGtk::sair(int codigo) {
  codigo_saida_ = codigo;
  if (!vivo_) return false;
  return executar_na_principal([] { gtk_main_quit(); });
}

bool CascaGtk::emitir(const std::string& evento, const std::string& payload_json) {
  auto valor = comum::ler_json(payload_json);
  if (!valor) return false;
  std::string js = "window.__CASCA__&&window.__CASCA__.__entregar(" + comum::escrever_json(comum::json(evento)) + "," +
                   comum::escrever_json(*valor) + ")";
  return executar_na_principal([this, js = std::move(js)] {
    for (auto& [_, j] : janelas_)
      webkit_web_view_evaluate_javascript(j->vista(), js.c_str(), static_cast<gssize>(js.size()), nullptr, nullptr,
                                          nullptr, nullptr, nullptr);
  });
}

bool CascaGtk::executar_na_principal(std::function<void()> fn) {
  if (!vivo_) return false;
  g_idle_add_full(G_PRIORITY_DEFAULT, &rodar_postado, new std::function<void()>(std::move(fn)), &apagar_postado);
  return true;
}

void CascaGtk::executar_na_principal_e_esperar(std::function<void()> fn) {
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

gboolean CascaGtk::primeiro_pronto(gpointer dado) {
  static_cast<CascaGtk*>(dado)->montar();
  return G_SOURCE_REMOVE;
}

// The windows and the application's own set-up, once: at the loop's first ready event, or
// earlier when a WebDriver session asks for the web view first.
void CascaGtk::montar() {
  if (montado_) return;
  montado_ = true;
  auto r = criar_janelas();
  if (r && montagem_.configurar) r = montagem_.configurar(*this);
  if (!r) {
    comum::registrar("casca", r.error());
    std::_Exit(1);
  }
}

}  // namespace gtk

Resultado<std::unique_ptr<Casca>> Casca::criar(Montagem montagem, Contexto contexto) {
  if (!gtk_init_check(nullptr, nullptr)) return std::unexpected(std::string("não foi possível abrir a tela"));
  auto c = std::make_unique<gtk::CascaGtk>(std::move(montagem), std::move(contexto));
  if (auto r = c->preparar(); !r) return std::unexpected(r.error());
  return std::unique_ptr<Casca>(std::move(c));
}

}  // namespace casca
