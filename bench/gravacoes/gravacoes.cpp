// The main thread's longest hold while the page saves the player's files beside a bounded
// `dd` writer on the same disk (as an install's or a repair's downloads write), in three ways,
// each beside a fresh `dd` of the same size:
//   antes: each save row's handler run to its end on the calling thread, as the dispatcher ran
//          a main-thread row (the old path: the flushes wait there);
//   depois: the same calls through the launcher's dispatcher, which hands them to the saves'
//          queue and returns (the window's thread is held only for the hand-off);
//   referência: the same bytes written by a plain write and rename, without any flush, on the
//          calling thread.
// Each call is timed on the calling thread; the figure to read is the slowest call of each way
// and its ratio to the reference's.
//   build/bench/gravacoes/bench_gravacoes [folder on the disk] [MiB per dd]
// (defaults: a folder under the current one, 2048 MiB; the folder is removed at the end).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/despachante.hpp"
#include "comum/arquivos.hpp"
#include "comum/inicio.hpp"
#include "sistema/pasta_raiz.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Relogio = std::chrono::steady_clock;

double ms_desde(Relogio::time_point t) { return std::chrono::duration<double, std::milli>(Relogio::now() - t).count(); }

class Resolvedor : public casca::Resolvedor {
 public:
  explicit Resolvedor(std::atomic<int>& faltam) : faltam_(faltam) {}
  void json(std::string) override { --faltam_; }
  void bytes(std::string) override { --faltam_; }
  void rejeitar(std::string t) override {
    std::fprintf(stderr, "recusa: %s\n", t.c_str());
    --faltam_;
  }

 private:
  std::atomic<int>& faltam_;
};

// The saves a player makes on the Modules and profile screens, in turn.
const std::pair<const char*, const char*> GRAVACOES[] = {
    {"salvar_preferencias", R"({"mudanca":{"memoria_mb":2048}})"},
    {"salvar_config_jogo",
     R"({"config":{"modulos":{"fps":true,"zoom":false},"macros":[{"tecla":"F1","comando":"/home"}]}})"},
    {"aplicar_perfil",
     R"({"perfil":{"nome":"PvP","valores":{"modulo.fps":"1","npcs.distancia":"24"},"opcoes":{"ao":"1"}}})"},
    {"salvar_perfis", R"({"perfis":[{"nome":"a","valores":{"modulo.fps":"1"}},{"nome":"b","valores":{}}]})"},
    {"usar_textura", R"({"arquivo":""})"},
};

pid_t iniciar_dd(const fs::path& arquivo, int mib) {
  std::string de = "if=/dev/zero", para = "of=" + arquivo.string(), bs = "bs=1M", n = "count=" + std::to_string(mib);
  std::string conv = "conv=fsync", st = "status=none";
  char* argv[] = {
      const_cast<char*>("dd"), de.data(), para.data(), bs.data(), n.data(), conv.data(), st.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "dd", nullptr, nullptr, argv, environ) != 0) {
    std::perror("dd");
    std::exit(1);
  }
  return pid;
}

bool terminou(pid_t pid) {
  int estado = 0;
  return ::waitpid(pid, &estado, WNOHANG) == pid;
}

struct Medida {
  std::vector<double> tempos;
  double dd_s = 0;
  double ate_a_ultima_resposta_ms = 0;
};

// Calls `uma(i)` every 20 ms while a dd of `mib` runs (at least 10 calls, at most 400).
template <class F>
Medida medir(const fs::path& pasta, int mib, F uma) {
  Medida m;
  const auto inicio = Relogio::now();
  const pid_t dd = iniciar_dd(pasta / "dd.bin", mib);
  bool acabou = false;
  for (int i = 0; i < 400 && (i < 10 || !acabou); ++i) {
    const auto t = Relogio::now();
    uma(i);
    m.tempos.push_back(ms_desde(t));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (!acabou && terminou(dd)) {
      acabou = true;
      m.dd_s = ms_desde(inicio) / 1000;
    }
  }
  if (!acabou) {
    ::waitpid(dd, nullptr, 0);
    m.dd_s = ms_desde(inicio) / 1000;
  }
  fs::remove(pasta / "dd.bin");
  ::sync();
  return m;
}

void imprimir(const char* nome, Medida m, double ref_max) {
  std::ranges::sort(m.tempos);
  const auto& t = m.tempos;
  const double max = t.back();
  std::printf("%-12s %5zu %11.2f %9.2f %11.2f %8.1f %9.1f", nome, t.size(), t[t.size() / 2], t[t.size() * 9 / 10], max,
              ref_max > 0 ? max / ref_max : 1.0, m.dd_s);
  if (m.ate_a_ultima_resposta_ms > 0) std::printf("   última resposta após %.0f ms", m.ate_a_ultima_resposta_ms);
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  comum::iniciar_processo();
  const fs::path pasta =
      fs::absolute(argc > 1 ? fs::path(argv[1]) : fs::path("bench-gravacoes-" + std::to_string(::getpid())));
  const int mib = argc > 2 ? std::max(64, std::atoi(argv[2])) : 2048;
  fs::create_directories(pasta / "dados");
  ::setenv("XDG_DATA_HOME", (pasta / "dados").c_str(), 1);
  app::ContextoDeComandos ctx;
  const auto tabela = app::tabela_de_comandos();
  auto linha = [&](std::string_view nome) -> const app::Comando& {
    return *std::ranges::find_if(tabela, [&](const app::Comando& c) { return c.nome == nome; });
  };
  auto invocacao = [](int i) {
    const auto& [comando, corpo] = GRAVACOES[i % std::size(GRAVACOES)];
    return casca::Invocacao{comando, "principal", corpo, {}};
  };

  // The reference: the body's bytes written and renamed on the calling thread, never flushed.
  const fs::path raiz = sistema::pasta_raiz();
  fs::create_directories(raiz);
  auto referencia = medir(pasta, mib, [&](int i) {
    const auto inv = invocacao(i);
    const fs::path arquivo = raiz / ("referencia-" + inv.comando), tmp = arquivo.string() + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    (void)!::write(fd, inv.corpo.data(), inv.corpo.size());
    ::close(fd);
    ::rename(tmp.c_str(), arquivo.c_str());
  });

  // The old path: the row's handler on the calling thread, as a main-thread row ran.
  auto antes = medir(pasta, mib, [&](int i) {
    const auto inv = invocacao(i);
    const app::Comando& c = linha(inv.comando);
    auto a = app::extrair_argumentos(c, inv);
    if (a) (void)c.tratador(*a, ctx);
  });

  std::atomic<int> faltam{0};
  Relogio::time_point ultima;
  auto depois = medir(pasta, mib, [&](int i) {
    ++faltam;
    app::despachar_comando(invocacao(i), std::make_shared<Resolvedor>(faltam), ctx);
    ultima = Relogio::now();
  });
  while (faltam > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  depois.ate_a_ultima_resposta_ms = ms_desde(ultima);

  const double ref_max = *std::ranges::max_element(referencia.tempos);
  std::printf("%-12s %5s %11s %9s %11s %8s %9s\n", "caminho", "n", "mediana ms", "p90 ms", "máximo ms", "razão",
              "dd s");
  imprimir("referência", referencia, ref_max);
  imprimir("antes", antes, ref_max);
  imprimir("depois", depois, ref_max);
  fs::remove_all(pasta);
  return 0;
}
