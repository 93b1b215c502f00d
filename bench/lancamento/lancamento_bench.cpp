// From the command iniciar_jogo to the stand-in game's first line of output, beside the
// same JVM and class path started directly without the agent (the reference).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/principal_benchmark.hpp"
#include "jogo/lancamento.hpp"
#include "testes/jogo/aplicacao_de_teste.hpp"

// Both benchmarks start a child with its standard output on a pipe and pause the clock once its
// first newline arrives. One goes through jogo::iniciar_jogo; the other spawns java itself with
// the same kind of arguments minus the agent. They share the folder and environment that
// preparar_raiz sets up.
extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path preparar_raiz() {
  // The static runs this set-up once per process, so the second benchmark reuses the folder.
  // Clearing it first matters because copy_file throws if the jar already exists.
  static const fs::path raiz = [] {
    auto r = fs::temp_directory_path() / ("bench-lancamento-" + std::to_string(::getpid()));
    fs::remove_all(r);
    fs::create_directories(r);
    fs::copy_file(QUORVEL_JOGO_FALSO_JAR, r / "cliente.jar");
    ::setenv("JAVA_HOME", QUORVEL_JAVA_HOME, 1);
    ::setenv("QUORVEL_JOGO_FALSO_REGISTRO", (r / "registro.json").c_str(), 1);
    return r;
  }();
  return raiz;
}

// Reads until the first line end; false when the stream ends first.
bool ler_primeira_linha(int fd) {
  char c;
  ssize_t n;
  // An interrupted read is retried; end of stream (0) or another error, such as a descriptor of
  // -1, ends the loop with false.
  while ((n = ::read(fd, &c, 1)) == 1 || (n < 0 && errno == EINTR))
    if (n == 1 && c == '\n') return true;
  return false;
}

// Points our standard output at a pipe while `inicio` runs, so the child inherits it.
template <class F>
int com_saida_no_tubo(F inicio) {
  int p[2];
  // dup2 does not copy the close-on-exec flag, so the child keeps descriptor 1 but neither of the
  // original pipe ends.
  if (::pipe2(p, O_CLOEXEC) != 0) return -1;
  int antiga = ::dup(1);
  ::dup2(p[1], 1);
  inicio();
  ::dup2(antiga, 1);
  ::close(antiga);
  ::close(p[1]);
  // The parent has closed its write ends by now, so a child that dies silently gives end of stream
  // instead of a hang.
  return p[0];
}

void BM_IniciarJogoAtePrimeiraLinha(benchmark::State& estado) {
  const auto raiz = preparar_raiz();
  jogo::FontesDoLancamento f{
      .nick = [] { return std::optional<std::string>("ana"); },
      .bilhete = []() -> std::expected<std::string, std::string> { return "bilhete"; },
      .mensagem_de_erro = [](std::string_view c) { return std::string(c); },
      .servidor_local_ligado = [] { return true; },
      .endereco_servidor = "jogo.teste:25603",
  };
  for (auto _ : estado) {
    testes::AplicacaoDeTeste app;
    jogo::ResultadoJogo r;
    int fd = com_saida_no_tubo([&] { r = jogo::iniciar_jogo(raiz, 1024, f, app); });
    if (!r.ok || !ler_primeira_linha(fd)) estado.SkipWithError("o jogo não subiu");
    // Shutdown stays out of the measured time, and waiting for it keeps one game from overlapping
    // the next iteration.
    estado.PauseTiming();
    ::close(fd);
    app.esperar_fim();
    estado.ResumeTiming();
  }
}

void BM_JvmDiretaSemAgente(benchmark::State& estado) {
  const auto raiz = preparar_raiz();
  auto args = jogo::argumentos_do_jogo(raiz, "ana", 1024, 47820);
  std::erase_if(args, [](const std::string& a) { return a.starts_with("-javaagent:"); });
  std::string java = std::string(QUORVEL_JAVA_HOME) + "/bin/java";
  // These pointers refer into java and args, so neither may change while argv is in use.
  std::vector<char*> argv{java.data()};
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto _ : estado) {
    pid_t pid = -1;
    int fd = com_saida_no_tubo([&] {
      posix_spawn_file_actions_t acoes;
      posix_spawn_file_actions_init(&acoes);
      posix_spawn_file_actions_addopen(&acoes, 0, "/dev/null", O_RDONLY, 0);
      ::posix_spawn(&pid, argv[0], &acoes, nullptr, argv.data(), environ);
      posix_spawn_file_actions_destroy(&acoes);
    });
    if (pid < 0 || !ler_primeira_linha(fd)) estado.SkipWithError("a JVM não subiu");
    estado.PauseTiming();
    ::close(fd);
    int st;
    ::waitpid(pid, &st, 0);
    estado.ResumeTiming();
  }
}

// Wall time is needed because the work happens in the child, which this process's CPU time would
// miss.
BENCHMARK(BM_JvmDiretaSemAgente)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_IniciarJogoAtePrimeiraLinha)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace

QUORVEL_BENCHMARK_MAIN()
