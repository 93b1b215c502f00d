// The install renames every file into place without flushing it and flushes no file system at
// its end (another program's unwritten data would hold the player); an install killed
// half-way is finished and verified by the next start.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "auxiliares.hpp"
#include "instalador/instalador.hpp"
#include "instalador/temporarios.hpp"
#include "testes/espera.hpp"

namespace {

// Every flush this test binary asks of the system, counted on its way to the C library.
std::atomic<int> fsyncs{0}, syncfss{0};

template <class F>
F real(const char* nome) {
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, nome));
}

}  // namespace

extern "C" int fsync(int fd) {
  static auto f = real<int (*)(int)>("fsync");
  fsyncs.fetch_add(1);
  return f(fd);
}

extern "C" int fdatasync(int fd) {
  static auto f = real<int (*)(int)>("fdatasync");
  fsyncs.fetch_add(1);
  return f(fd);
}

extern "C" int syncfs(int fd) noexcept {
  static auto f = real<int (*)(int)>("syncfs");
  syncfss.fetch_add(1);
  return f(fd);
}

namespace instalador {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::uint32_t TOTAL = 1 + 6 + 1000 + 2;  // client, libraries and natives, assets, runtime

ResultadoInstalacao instalar(const fs::path& raiz) {
  return instalar_cliente(
      testes::origens_de_teste(testes::rede_falsa()), raiz, [](auto&) {}, opcoes_do_produto(configuracao::atual()),
      enderecos_do_jogo(configuracao::atual()));
}

// A full install flushes only the few files the launcher and the game read as they are
// (lists, servers.dat), never the file system; a pass that only checks flushes no more.
TEST(Descarga, NenhumaDoSistemaDeArquivos) {
  auto& rede = testes::rede_falsa();
  ASSERT_TRUE(rede.controle("limpar"));
  testes::PastaTemporaria pasta;
  const auto R = pasta.p / "raiz";

  fsyncs = 0;
  syncfss = 0;
  auto r = instalar(R);
  ASSERT_TRUE(r.ok) << r.erro.value_or("");
  ASSERT_EQ(r.baixados, TOTAL);
  EXPECT_EQ(syncfss.load(), 0);
  EXPECT_LT(fsyncs.load(), 10) << "only the two lists and servers.dat are flushed on their own";

  fsyncs = 0;
  syncfss = 0;
  r = instalar(R);
  ASSERT_TRUE(r.ok) << r.erro.value_or("");
  EXPECT_EQ(r.baixados, 0u);
  EXPECT_EQ(syncfss.load(), 0);
  EXPECT_LT(fsyncs.load(), 10);
}

// The install killed (-9) while one worker holds the client jar half-downloaded and the
// others go on; then what a power cut can leave of files renamed unflushed: one cut short,
// one of the right size but zeros. The next start (its clean-up, then the install) ends
// with every file verified, and the one after downloads nothing.
TEST(Descarga, InstalacaoMortaTerminaConferidaNoProximoInicio) {
  auto& rede = testes::rede_falsa();
  ASSERT_TRUE(rede.controle("limpar"));
  const auto& c = configuracao::atual();
  ASSERT_TRUE(rede.controle("falha", {{"host", c.hosts_fornecedor[1]},
                                      {"caminho", "/v1/objects/cliente/client.jar"},
                                      {"travar", true},
                                      {"corpo", "PK metade do jar"},
                                      {"vezes", 0}}));
  testes::PastaTemporaria pasta;
  const auto R = pasta.p / "raiz";
  const auto parcial = R / "cliente.jar.parcial";

  pid_t filho = ::fork();
  ASSERT_GE(filho, 0);
  if (filho == 0) {
    auto r = instalar(R);
    ::_exit(r.ok ? 0 : 1);
  }
  struct Matar {
    pid_t pid;
    ~Matar() {
      if (pid > 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
      }
    }
  } matar{filho};

  // Killed once the jar's first bytes are on disk and the two files below are in place (a
  // renamed file is whole).
  const auto cortado = R / "libraries" / "lwjgl-2.9.4-nightly-20150209.jar";
  const auto zerado = R / "resources" / "sound" / "grupo7" / "som7.ogg";
  ASSERT_TRUE(teste::esperar_que(
      [&] {
        std::error_code ec;
        return fs::file_size(parcial, ec) > 0 && !ec && fs::is_regular_file(cortado) && fs::is_regular_file(zerado);
      },
      120s));
  ASSERT_EQ(::kill(filho, SIGKILL), 0);
  int estado = 0;
  ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
  matar.pid = -1;
  ASSERT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL);
  EXPECT_FALSE(fs::exists(R / "cliente.jar"));

  ASSERT_TRUE(rede.controle("limpar"));
  fs::resize_file(cortado, fs::file_size(cortado) / 2);
  ASSERT_TRUE(comum::gravar_arquivo(zerado, std::string(fs::file_size(zerado), '\0')));

  limpar_temporarios(R);
  EXPECT_FALSE(fs::exists(parcial));
  auto r = instalar(R);
  ASSERT_TRUE(r.ok) << r.erro.value_or("");
  EXPECT_GE(r.baixados, 3u);
  for (auto& e : fs::recursive_directory_iterator(R)) EXPECT_FALSE(e.path().string().ends_with(".parcial")) << e.path();

  r = instalar(R);
  ASSERT_TRUE(r.ok) << r.erro.value_or("");
  EXPECT_EQ(r.baixados, 0u);
  EXPECT_EQ(r.total, TOTAL);
}

}  // namespace
}  // namespace instalador
