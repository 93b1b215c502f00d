// The file manager over a private session bus: a stand-in FileManager1 records what it is
// asked; without it, a stand-in xdg-open early in PATH records its arguments.
#include "sistema/gerenciador_de_arquivos.hpp"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <mutex>
#include <thread>

#include "comum/arquivos.hpp"
#include "testes/espera.hpp"
#include "testes/pasta_de_teste.hpp"

namespace {

namespace fs = std::filesystem;

// A private bus for these tests, so no real file manager is ever reached. Bringing it up
// clears DISPLAY, which the other tests of this program need.
class BarramentoDeTeste {
 public:
  static void subir() {
    const char* tela = std::getenv("DISPLAY");
    // Copied before the bus comes up, because the pointer from getenv may no longer be valid once
    // the variable is cleared. Afterwards `tela` only tells whether there was a value to restore.
    std::string guardada = tela ? tela : "";
    bus_ = g_test_dbus_new(G_TEST_DBUS_NONE);
    g_test_dbus_up(bus_);
    if (tela) ::setenv("DISPLAY", guardada.c_str(), 1);
  }
  // Needs an earlier subir(), which creates the bus released here.
  static void descer() {
    g_test_dbus_down(bus_);
    g_object_unref(bus_);
    bus_ = nullptr;
  }
  static std::string endereco() { return g_test_dbus_get_bus_address(bus_); }

 private:
  static inline GTestDBus* bus_ = nullptr;
};

// The argument types must agree with the format string in metodo(), which unpacks an array of
// strings and one string for both methods.
constexpr const char* INTERFACE_XML = R"(<node>
  <interface name="org.freedesktop.FileManager1">
    <method name="ShowFolders"><arg type="as" direction="in"/><arg type="s" direction="in"/></method>
    <method name="ShowItems"><arg type="as" direction="in"/><arg type="s" direction="in"/></method>
  </interface>
</node>)";

// One recorded call. The second argument of the call is not kept, so tests compare only the method
// name and the URIs; the defaulted equality lets whole lists be compared.
struct Pedido {
  std::string metodo;
  std::vector<std::string> uris;
  bool operator==(const Pedido&) const = default;
};

// Owns org.freedesktop.FileManager1 on its own connection and thread while it lives.
class GerenciadorFalso {
 public:
  // Blocks until rodar() reports whether the name was obtained, so a test can call the file
  // manager right after construction. The same wait guarantees that ctx_ and laco_ are set before
  // the destructor uses them.
  GerenciadorFalso() {
    std::promise<bool> pronto;
    auto f = pronto.get_future();
    t_ = std::thread([this, &pronto] { rodar(pronto); });
    EXPECT_TRUE(f.get()) << "the stand-in did not get the name";
  }
  ~GerenciadorFalso() {
    // The worker owns the context from the moment it pushes it, so this call is queued there and
    // runs inside the loop. A direct quit that landed before g_main_loop_run would be lost and the
    // join would wait forever.
    g_main_context_invoke(
        ctx_,
        [](gpointer l) {
          g_main_loop_quit(static_cast<GMainLoop*>(l));
          return G_SOURCE_REMOVE;
        },
        laco_);
    // The thread must end before the members it uses, such as the mutex and the list, are
    // destroyed.
    t_.join();
  }
  // Returns a copy taken under the lock, since metodo() appends from the other thread.
  std::vector<Pedido> pedidos() {
    std::lock_guard l(m_);
    return pedidos_;
  }

 private:
  void rodar(std::promise<bool>& pronto) {
    ctx_ = g_main_context_new();
    // GDBus delivers an object's calls in the context that was the thread's default at
    // registration, so this must come before the object is registered for metodo() to run on this
    // thread.
    g_main_context_push_thread_default(ctx_);
    laco_ = g_main_loop_new(ctx_, FALSE);
    auto flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                   G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
    GDBusConnection* c =
        g_dbus_connection_new_for_address_sync(BarramentoDeTeste::endereco().c_str(), flags, nullptr, nullptr, nullptr);
    GDBusNodeInfo* no = g_dbus_node_info_new_for_xml(INTERFACE_XML, nullptr);
    static const GDBusInterfaceVTable vtable = {&GerenciadorFalso::metodo, nullptr, nullptr, {}};
    // Registered before the name is requested, so a call that arrives as soon as the name is taken
    // finds the object. The id stays 0 if the connection or the XML failed, and the later steps
    // test it.
    guint id = c && no ? g_dbus_connection_register_object(c, "/org/freedesktop/FileManager1", no->interfaces[0],
                                                           &vtable, this, nullptr, nullptr)
                       : 0;
    guint32 codigo = 0;
    if (id) {
      GVariant* r =
          g_dbus_connection_call_sync(c, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                      "RequestName", g_variant_new("(su)", "org.freedesktop.FileManager1", 4u),
                                      G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
      if (r) {
        g_variant_get(r, "(u)", &codigo);
        g_variant_unref(r);
      }
    }
    // Reached on failure too, with codigo still 0, so the constructor gets its answer and does not
    // hang.
    pronto.set_value(codigo == 1);  // primary owner
    // Runs even when the setup failed, so the destructor can end the thread the same way in both
    // cases.
    g_main_loop_run(laco_);
    if (id) g_dbus_connection_unregister_object(c, id);
    if (c) {
      // Closing the connection is also what gives up the bus name, since nothing releases it
      // explicitly; the tests without a file manager depend on that.
      g_dbus_connection_close_sync(c, nullptr, nullptr);
      g_object_unref(c);
    }
    if (no) g_dbus_node_info_unref(no);
    g_main_context_pop_thread_default(ctx_);
    g_main_loop_unref(laco_);
    g_main_context_unref(ctx_);
  }

  static void metodo(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* nome,
                     GVariant* parametros, GDBusMethodInvocation* inv, gpointer dado) {
    auto* self = static_cast<GerenciadorFalso*>(dado);
    const gchar** uris = nullptr;
    const gchar* inicio = nullptr;
    // This format allocates only the array; the strings in it and `inicio` still belong to
    // `parametros`. That is why each URI is copied and only the array is freed.
    g_variant_get(parametros, "(^a&s&s)", &uris, &inicio);
    Pedido p{nome, {}};
    for (auto** u = uris; u && *u; ++u) p.uris.emplace_back(*u);
    g_free(uris);
    {
      // Recorded before the reply is sent, so a caller that waited for the answer already finds
      // its request in pedidos().
      std::lock_guard l(self->m_);
      self->pedidos_.push_back(std::move(p));
    }
    g_dbus_method_invocation_return_value(inv, nullptr);
  }

  // Assigned in the constructor's body, not here, so the thread starts only after the members
  // declared below it are initialised.
  std::thread t_;
  GMainContext* ctx_ = nullptr;
  GMainLoop* laco_ = nullptr;
  std::mutex m_;
  std::vector<Pedido> pedidos_;
};

class Gerenciador : public ::testing::Test {
 protected:
  // One bus serves the whole suite; each test decides whether a file manager exists on it by
  // creating a GerenciadorFalso or not.
  static void SetUpTestSuite() { BarramentoDeTeste::subir(); }
  static void TearDownTestSuite() { BarramentoDeTeste::descer(); }
  void SetUp() override {
    fs::create_directories(base_ / "bin");
    // The script writes to a .tmp file and renames it at the end, so once this path exists its
    // content is complete and a polling reader cannot see half of it.
    saida_ = base_ / "xdg-open.txt";
    // Records its arguments one per line, then the count.
    std::string script = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + saida_.string() +
                         ".tmp'\necho \"$#\" >> '" + saida_.string() + ".tmp'\nmv '" + saida_.string() + ".tmp' '" +
                         saida_.string() + "'\n";
    ASSERT_TRUE(comum::gravar_arquivo(base_ / "bin" / "xdg-open", script));
    fs::permissions(base_ / "bin" / "xdg-open", fs::perms::owner_all);
    // The desktop's program for folders, as xdg-mime names it.
    ASSERT_TRUE(comum::gravar_arquivo(base_ / "bin" / "xdg-mime", "#!/bin/sh\necho pastas.desktop\n"));
    fs::permissions(base_ / "bin" / "xdg-mime", fs::perms::owner_all);
    caminho_antigo_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", ((base_ / "bin").string() + ":" + caminho_antigo_).c_str(), 1);
  }
  // PATH belongs to the whole process and some tests replace it entirely, so it is put back after
  // each one.
  void TearDown() override { ::setenv("PATH", caminho_antigo_.c_str(), 1); }
  // What the stand-in xdg-open was given; nothing when it did not run within a few seconds.
  std::optional<std::string> argumentos_do_xdg_open() {
    // Filled by the polling function itself, so the result of the wait can be ignored: an empty
    // value already means the file did not appear in time.
    std::optional<std::string> lido;
    (void)teste::esperar_que(
        [&] {
          auto t = comum::ler_arquivo(saida_);
          if (t) lido = std::move(*t);
          return t.has_value();
        },
        std::chrono::seconds(5));
    return lido;
  }

  // Must stay declared before base_, which is initialised from it.
  testes::PastaDeTeste pasta_{"gerenciador"};
  const fs::path base_ = pasta_.caminho();
  fs::path saida_;
  std::string caminho_antigo_;
};

TEST_F(Gerenciador, PedeAoGerenciadorDaSessao) {
  GerenciadorFalso falso;
  // The names hold characters that a URI must escape: space becomes %20, # becomes %23 and %
  // becomes %25, so "tela 5%.png" is expected as "tela%205%25.png".
  fs::path pasta = base_ / "prints de #1";
  fs::create_directories(pasta);
  ASSERT_TRUE(sistema::mostrar_pasta(pasta));
  ASSERT_TRUE(sistema::mostrar_arquivo(pasta / "tela 5%.png"));
  const std::string uri = "file://" + base_.string() + "/prints%20de%20%231";
  EXPECT_EQ(falso.pedidos(), (std::vector<Pedido>{{"ShowFolders", {uri}}, {"ShowItems", {uri + "/tela%205%25.png"}}}));

  // A relative path is made absolute first.
  fs::path antes = fs::current_path();
  // The working directory is shared by the whole process, so it is changed only around this one
  // call.
  fs::current_path(base_);
  ASSERT_TRUE(sistema::mostrar_pasta("prints de #1"));
  fs::current_path(antes);
  EXPECT_EQ(falso.pedidos().back(), (Pedido{"ShowFolders", {uri}}));
  EXPECT_FALSE(fs::exists(saida_)) << "xdg-open ran although the file manager answered";
}

TEST_F(Gerenciador, SemGerenciadorAbreAPastaComXdgOpenSemShell) {
  // If this name went through a shell, the substitution would run touch and the quotes and spaces
  // would split or alter it.
  fs::path pasta = base_ / "p $(touch invadido) 'x'";
  fs::create_directories(pasta);
  struct Caso {
    bool arquivo;
  } casos[] = {{false}, {true}};
  for (auto& c : casos) {
    // Clears the previous case's output, which would otherwise be read as this case's result.
    fs::remove(saida_);
    auto r = c.arquivo ? sistema::mostrar_arquivo(pasta / "a.png") : sistema::mostrar_pasta(pasta);
    ASSERT_TRUE(r) << r.error();
    // Both cases expect the folder: for a file, its parent is opened and the file name dropped.
    // The final 1 is the argument count, proving that the path with spaces arrived whole.
    EXPECT_EQ(argumentos_do_xdg_open(), pasta.string() + "\n1\n") << c.arquivo;
  }
  EXPECT_FALSE(fs::exists(base_ / "invadido"));
  EXPECT_FALSE(fs::exists(pasta / "invadido"));
}

TEST_F(Gerenciador, SemNadaParaAbrirRejeitaComOErro) {
  ::setenv("PATH", (base_ / "vazio").c_str(), 1);
  // PATH now names only a folder that was not created, so neither xdg-mime nor xdg-open can be
  // found.
  auto r = sistema::mostrar_pasta(base_);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), sistema::SEM_GERENCIADOR);
}

// An xdg-open that cannot be started is refused in the player's words, not glib's.
TEST_F(Gerenciador, XdgOpenQueNaoSobeRejeitaEmPortugues) {
  fs::remove(base_ / "bin" / "xdg-open");
  ::setenv("PATH", (base_ / "bin").c_str(), 1);
  auto r = sistema::mostrar_pasta(base_);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "não foi possível abrir o gerenciador de arquivos");
}

// Without a program for folders xdg-open would start a web browser on the folder: the notice
// comes instead and xdg-open never runs.
TEST_F(Gerenciador, SemProgramaParaPastasNaoChamaOXdgOpen) {
  // Two ways of having no program: a failing exit code with no output, and success with only a
  // blank line. Both must lead to the same notice.
  struct Caso {
    const char* nome;
    const char* resposta;  // what xdg-mime prints and its exit code
  } casos[] = {{"nenhum", "exit 4"}, {"vazio", "echo; exit 0"}};
  for (auto& c : casos) {
    ASSERT_TRUE(comum::gravar_arquivo(base_ / "bin" / "xdg-mime", std::string("#!/bin/sh\n") + c.resposta + "\n"));
    fs::remove(saida_);
    for (bool arquivo : {false, true}) {
      auto r = arquivo ? sistema::mostrar_arquivo(base_ / "a.png") : sistema::mostrar_pasta(base_);
      ASSERT_FALSE(r) << c.nome;
      EXPECT_EQ(r.error(), sistema::SEM_GERENCIADOR) << c.nome;
    }
    // Checked by waiting rather than by one look, because an xdg-open started by either call could
    // write its file after that call returned.
    EXPECT_FALSE(argumentos_do_xdg_open()) << c.nome;
  }
}

}  // namespace
