// The tray and the quit flow on the real shell: a small tray host on the session bus clicks
// through the indicator's own D-Bus interface (the item's middle click and the menu's events),
// and the X server says whether the window is on screen.
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "app/janela_bandeja.hpp"
#include "casca/casca.hpp"
#include "testes/espera.hpp"

// Last: Xlib's macros (None, Status, Bool) would clash with the headers above.
#include <X11/Xlib.h>

namespace {

using namespace std::chrono_literals;

constexpr const char* ITEM = "/org/ayatana/NotificationItem/principal";
constexpr const char* INTERFACE_DO_ITEM = "org.kde.StatusNotifierItem";

[[noreturn]] void falhar(const std::string& o_que) {
  std::fprintf(stderr, "[falhou: %s]\n", o_que.c_str());
  std::fflush(stderr);
  std::_Exit(3);
}

// What the launcher's process waits for now, named by the guard when the run stalls.
std::atomic<const char*> etapa{"o início"};
void esperando(const char* o_que) { etapa.store(o_que); }

// Each wait below has its bound, but a call into the X server or the bus can block with none
// (a display that never answers a new connection): the whole run has one bound as well.
constexpr auto LIMITE_DO_PROCESSO = 100s;
void vigiar_o_processo() {
  std::thread([] {
    std::this_thread::sleep_for(LIMITE_DO_PROCESSO);
    falhar(std::string("o processo não terminou em 100 s; esperava ") + etapa.load());
  }).detach();
}

// The X server's view, on a connection of its own.
class Tela {
 public:
  Tela() : d_(XOpenDisplay(nullptr)) {
    if (!d_) falhar("sem conexão com o servidor X");
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  }
  ~Tela() { XCloseDisplay(d_); }
  Tela(const Tela&) = delete;
  Tela& operator=(const Tela&) = delete;

  // The top-level window with this title, or 0.
  ::Window achar(const std::string& titulo) {
    ::Window raiz = DefaultRootWindow(d_), pai = 0, *filhos = nullptr;
    unsigned n = 0;
    ::Window achada = 0;
    if (!XQueryTree(d_, raiz, &raiz, &pai, &filhos, &n)) return 0;
    for (unsigned i = 0; i < n && !achada; ++i) {
      char* nome = nullptr;
      if (XFetchName(d_, filhos[i], &nome) && nome) {
        if (titulo == nome) achada = filhos[i];
        XFree(nome);
      }
    }
    if (filhos) XFree(filhos);
    return achada;
  }
  bool na_tela(::Window w) {
    XWindowAttributes a{};
    return XGetWindowAttributes(d_, w, &a) && a.map_state == IsViewable;
  }

 private:
  Display* d_;
};

// What a panel does with a tray item: its own bus connection, calls on the item and its menu.
class HospedeDaBandeja {
 public:
  explicit HospedeDaBandeja(std::string dono) : dono_(std::move(dono)) {
    GError* e = nullptr;
    const char* endereco = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!endereco) falhar("sem barramento de sessão");
    con_ = g_dbus_connection_new_for_address_sync(
        endereco,
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &e);
    if (!con_) falhar(std::string("hospedeiro sem conexão: ") + (e ? e->message : "?"));
  }
  ~HospedeDaBandeja() { g_object_unref(con_); }
  HospedeDaBandeja(const HospedeDaBandeja&) = delete;
  HospedeDaBandeja& operator=(const HospedeDaBandeja&) = delete;

  // The reply, or nullptr.
  GVariant* chamar(const std::string& caminho, const char* interface, const char* metodo, GVariant* args) {
    GError* e = nullptr;
    GVariant* r = g_dbus_connection_call_sync(con_, dono_.c_str(), caminho.c_str(), interface, metodo, args, nullptr,
                                              G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &e);
    if (e) g_error_free(e);
    return r;
  }
  // Sent without waiting for the reply: the item may hold its main loop on the way.
  void enviar(const std::string& caminho, const char* interface, const char* metodo, GVariant* args) {
    g_dbus_connection_call(con_, dono_.c_str(), caminho.c_str(), interface, metodo, args, nullptr,
                           G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
  }

  // The item's Menu property.
  std::optional<std::string> menu() {
    GVariant* r =
        chamar(ITEM, "org.freedesktop.DBus.Properties", "Get", g_variant_new("(ss)", INTERFACE_DO_ITEM, "Menu"));
    if (!r) return std::nullopt;
    GVariant* v = nullptr;
    g_variant_get(r, "(v)", &v);
    std::optional<std::string> caminho;
    if (g_variant_is_of_type(v, G_VARIANT_TYPE_OBJECT_PATH)) caminho = g_variant_get_string(v, nullptr);
    g_variant_unref(v);
    g_variant_unref(r);
    return caminho;
  }

  // The menu's top items by label; a separator (no label) under "-".
  std::map<std::string, int> itens(const std::string& menu) {
    std::map<std::string, int> achados;
    GVariant* r = chamar(menu, "com.canonical.dbusmenu", "GetLayout",
                         g_variant_new("(ii@as)", 0, -1, g_variant_new_strv(nullptr, 0)));
    if (!r) return achados;
    GVariant* raiz = g_variant_get_child_value(r, 1);
    GVariant* filhos = g_variant_get_child_value(raiz, 2);
    for (gsize i = 0; i < g_variant_n_children(filhos); ++i) {
      GVariant* embrulho = g_variant_get_child_value(filhos, i);
      GVariant* item = g_variant_get_variant(embrulho);
      gint32 id = 0;
      g_variant_get_child(item, 0, "i", &id);
      GVariant* props = g_variant_get_child_value(item, 1);
      const char *rotulo = nullptr, *tipo = nullptr;
      if (g_variant_lookup(props, "type", "&s", &tipo) && tipo && std::string_view(tipo) == "separator")
        achados["-"] = id;
      else if (g_variant_lookup(props, "label", "&s", &rotulo) && rotulo) achados[rotulo] = id;
      else achados["?"] = id;
      g_variant_unref(props);
      g_variant_unref(item);
      g_variant_unref(embrulho);
    }
    g_variant_unref(filhos);
    g_variant_unref(raiz);
    g_variant_unref(r);
    return achados;
  }

  void clicar(const std::string& menu, int id) {
    enviar(menu, "com.canonical.dbusmenu", "Event",
           g_variant_new("(isvu)", id, "clicked", g_variant_new_int32(0), static_cast<guint32>(0)));
  }
  void clique_do_meio(bool ayatana) {
    if (ayatana)
      enviar(ITEM, INTERFACE_DO_ITEM, "XAyatanaSecondaryActivate", g_variant_new("(u)", static_cast<guint32>(0)));
    else enviar(ITEM, INTERFACE_DO_ITEM, "SecondaryActivate", g_variant_new("(ii)", 0, 0));
  }

 private:
  std::string dono_;
  GDBusConnection* con_ = nullptr;
};

// Let go by the host once it has seen what Fechar did.
std::promise<void> saida_da_conta;

std::mutex trava;
std::string resultado;  // the steps that held, in order
void anotar(const std::string& passo) {
  std::lock_guard l(trava);
  resultado += "[" + passo + "]";
}

// The tray host clicks; the X server says what the player sees.
void conduzir(std::string dono, std::string titulo) {
  esperando("a conexão do hospedeiro com o servidor X");
  Tela tela;
  ::Window w = 0;
  esperando("a janela aparecer");
  if (!teste::esperar_que([&] { return (w = tela.achar(titulo)) != 0 && tela.na_tela(w); }, 60s))
    falhar("a janela não apareceu");
  esperando("a conexão do hospedeiro com o barramento");
  HospedeDaBandeja h(std::move(dono));
  esperando("o item da bandeja no barramento");
  std::optional<std::string> menu;
  if (!teste::esperar_que([&] { return (menu = h.menu()).has_value(); }, 60s))
    falhar("o item da bandeja não está no barramento");
  std::map<std::string, int> itens;
  esperando("o menu da bandeja");
  if (!teste::esperar_que(
          [&] { return (itens = h.itens(*menu)).contains("Maximizar/Minimizar") && itens.contains("Fechar"); }, 60s))
    falhar("o menu da bandeja não tem os dois itens");
  // What a panel shows: the two items, and the middle click's target as a separator.
  if (itens.size() != 3 || !itens.contains("-")) falhar("o menu não tem só os dois itens e um separador");
  anotar("menu com dois itens");
  const int alternar = itens["Maximizar/Minimizar"], fechar = itens["Fechar"];

  // Each click and what the window must then be; the wait is generous, a click that does
  // nothing never changes it.
  auto passo = [&](const char* nome, const std::function<void()>& clique, bool na_tela) {
    esperando(nome);
    clique();
    if (!teste::esperar_que([&] { return tela.na_tela(w) == na_tela; }, 20s))
      falhar(std::string(nome) + (na_tela ? ": a janela não voltou" : ": a janela não saiu"));
    anotar(nome);
  };
  passo(
      "alternar escondeu", [&] { h.clicar(*menu, alternar); }, false);
  passo(
      "SecondaryActivate mostrou", [&] { h.clique_do_meio(false); }, true);
  passo(
      "alternar escondeu", [&] { h.clicar(*menu, alternar); }, false);
  passo(
      "XAyatanaSecondaryActivate mostrou", [&] { h.clique_do_meio(true); }, true);
  passo(
      "alternar escondeu", [&] { h.clicar(*menu, alternar); }, false);
  passo(
      "alternar mostrou", [&] { h.clicar(*menu, alternar); }, true);

  // Fechar: the quit holds the main thread until the logout ends, and the logout is let go only
  // once the window has left the screen, so only a hide that reached the display before the
  // wait can be seen.
  esperando("Fechar esconder a janela");
  h.clicar(*menu, fechar);
  const bool saiu = teste::esperar_que([&] { return !tela.na_tela(w); }, 20s);
  // Noted before the logout is let go: the quit then ends the process.
  if (saiu) anotar("fechar escondeu antes da espera");
  saida_da_conta.set_value();
  if (!saiu) falhar("Fechar deixou a janela na tela enquanto esperava a saída da conta");
  esperando("o fim do laço principal");
}

// The launcher's shell, tray and handlers, as the running launcher has them; ends the process.
[[noreturn]] void launcher_com_bandeja() {
  vigiar_o_processo();
  XInitThreads();
  const char* dados_c = std::getenv("QUORVEL_TESTE_BANDEJA_DADOS");
  if (!dados_c) falhar("sem pasta de dados");
  const std::string dados = dados_c;
  ::setenv("XDG_DATA_HOME", dados.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (dados + "/config").c_str(), 1);

  const std::string titulo = "Quorvel bandeja " + std::to_string(::getpid());
  casca::Contexto ctx;
  ctx.nome_produto = "Quorvel";
  ctx.identificador = "quorvel-teste";
  casca::ConfigJanela j;
  j.rotulo = "principal";
  j.titulo = titulo;
  j.largura = 300;
  j.altura = 340;
  j.decoracoes = false;
  j.redimensionavel = false;
  ctx.janelas.push_back(j);

  casca::Montagem m;
  m.configurar = [titulo](casca::Casca& c) {
    auto r = app::configurar_app(c, -1, {});
    // The indicator's connection is the process's shared session bus.
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!bus) falhar("sem barramento de sessão");
    std::thread(conduzir, std::string(g_dbus_connection_get_unique_name(bus)), titulo).detach();
    return r;
  };
  m.evento_janela = &app::tratar_evento_janela;
  // Fechar runs the launcher's quit with a logout that ends when the host lets it go; the
  // watchdog's part is the end of this function.
  m.menu_bandeja = [](casca::Casca& c, const std::string& id) {
    if (id != "fechar") return app::tratar_menu_bandeja(c, id);
    auto liberada = saida_da_conta.get_future().share();
    app::encerrar_launcher(
        c,
        [liberada] {
          if (liberada.wait_for(60s) != std::future_status::ready) falhar("a saída da conta não foi liberada");
        },
        std::chrono::hours(1), [] {});
  };
  m.clique_bandeja = &app::tratar_clique_bandeja;

  esperando("a conexão da casca com o servidor X");
  auto c = casca::Casca::criar(std::move(m), std::move(ctx));
  if (!c) falhar("casca: " + c.error());
  esperando("a janela e a bandeja");
  const int codigo = (*c)->executar();
  {
    std::lock_guard l(trava);
    std::fprintf(stderr, "%s[laco %d]\n", resultado.c_str(), codigo);
    std::fflush(stderr);
  }
  std::_Exit(0);
}

TEST(BandejaNoBarramento, CliquesDoHospedeiroEFecharQueEscondeNaHora) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Made here and handed to the launcher's process through its environment, so it can go after.
  std::string dados = ::testing::TempDir() + "bandeja_XXXXXX";
  if (!std::getenv("QUORVEL_TESTE_BANDEJA_DADOS")) {
    ASSERT_NE(::mkdtemp(dados.data()), nullptr);
    ::setenv("QUORVEL_TESTE_BANDEJA_DADOS", dados.c_str(), 1);
  }
  EXPECT_EXIT(
      launcher_com_bandeja(), ::testing::ExitedWithCode(0),
      R"(\[menu com dois itens\]\[alternar escondeu\]\[SecondaryActivate mostrou\]\[alternar escondeu\]\[XAyatanaSecondaryActivate mostrou\])"
      R"(\[alternar escondeu\]\[alternar mostrou\]\[fechar escondeu antes da espera\]\[laco 0\])");
  std::error_code ec;
  std::filesystem::remove_all(std::getenv("QUORVEL_TESTE_BANDEJA_DADOS"), ec);
}

}  // namespace
