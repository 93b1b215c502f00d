// Start-to-exit time of the stand-in game's JVM with the agent (standard input closed right
// after the two lines, or left open so the agent waits out its limit) beside the same JVM
// without the agent, the reference.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

// With fechada the parent writes both lines and closes the pipe before it waits. With aberta it
// writes nothing and holds the write end until the game exits, so a read there gets neither data
// nor end of file.
enum class Entrada { fechada, aberta };

void rodar_jogo(benchmark::State& estado, bool com_agente, Entrada entrada) {
  std::vector<std::string> args{QUORVEL_JAVA};
  if (com_agente) args.emplace_back("-javaagent:" QUORVEL_AGENTE_JAR);
  for (const char* a : {"-cp", QUORVEL_JOGO_JAR, "net.minecraft.launchwrapper.Launch", "Jogador", "0"})
    args.emplace_back(a);
  // These pointers lead into the strings of args, so args must not change from here on.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::string registro = "/tmp/bench_agente_" + std::to_string(::getpid()) + ".json";
  ::setenv("QUORVEL_JOGO_FALSO_REGISTRO", registro.c_str(), 1);
  constexpr std::string_view linhas = "B=bilhete\nS=segredo\n";

  for (auto _ : estado) {
    int p[2];
    // O_CLOEXEC keeps the write end out of the child, which would otherwise hold its own standard
    // input open and never see end of file. The copy made on descriptor 0 does not inherit the
    // flag, so it survives the exec.
    if (::pipe2(p, O_CLOEXEC) != 0) {
      estado.SkipWithError("pipe");
      break;
    }
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_adddup2(&acoes, p[0], 0);
    posix_spawn_file_actions_addopen(&acoes, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&acoes, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int erro = ::posix_spawn(&pid, argv[0], &acoes, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&acoes);
    ::close(p[0]);
    if (erro != 0) {
      ::close(p[1]);
      estado.SkipWithError("posix_spawn");
      break;
    }
    if (entrada == Entrada::fechada) {
      if (::write(p[1], linhas.data(), linhas.size()) < 0) estado.SkipWithError("write");
      ::close(p[1]);
    }
    int st = 0;
    ::waitpid(pid, &st, 0);
    // Closed only after the exit, which keeps the agent's whole wait inside the timed iteration.
    if (entrada == Entrada::aberta) ::close(p[1]);
    if (!WIFEXITED(st) || WEXITSTATUS(st) != 0) estado.SkipWithError("o jogo falhou");
  }
  ::unlink(registro.c_str());
}

void BM_JvmSemAgente(benchmark::State& s) { rodar_jogo(s, false, Entrada::fechada); }
void BM_AgenteEntradaFechada(benchmark::State& s) { rodar_jogo(s, true, Entrada::fechada); }
void BM_AgenteEntradaAberta(benchmark::State& s) { rodar_jogo(s, true, Entrada::aberta); }

// The work happens in a child process, which this process's CPU clock does not count, hence real
// time. The open case below runs 3 times instead of 10 because each run includes that wait.
BENCHMARK(BM_JvmSemAgente)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_AgenteEntradaFechada)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_AgenteEntradaAberta)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
