// One API call against the fake network, each with a fresh client and TLS connection,
// side by side with the curl command doing the same request; plus one client reused.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "api/cliente.hpp"
#include "configuracao/configuracao.hpp"
#include "testes/rede-falsa/rede_falsa.hpp"

extern char** environ;

namespace {

testes::RedeFalsa& rede() {
  static testes::RedeFalsa& r = [&]() -> testes::RedeFalsa& {
    auto& x = testes::rede_falsa();
    if (!x.controle("falha", {{"caminho", "/bench"}, {"status", 200}, {"corpo", {{"ok", true}}}, {"vezes", 0}}))
      std::abort();
    return x;
  }();
  return r;
}

void chamar_api(benchmark::State& s) {
  rede();
  for (auto _ : s) {
    auto r = api::chamar_api(configuracao::atual(), "GET", "/bench", std::nullopt, false);
    if (!r) s.SkipWithError(r.error().c_str());
    benchmark::DoNotOptimize(r);
  }
}

void comando_curl(benchmark::State& s) {
  auto& r = rede();
  std::vector<std::string> args = {"curl",
                                   "-s",
                                   "-o",
                                   "/dev/null",
                                   "--compressed",
                                   "--noproxy",
                                   "*",
                                   "--cacert",
                                   r.ca,
                                   "--connect-to",
                                   "api.quorvel.test:443:127.0.0.1:" + std::to_string(r.porta),
                                   "-A",
                                   "Quorvel-Launcher/1.20.0",
                                   "https://api.quorvel.test/bench"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto _ : s) {
    pid_t pid;
    if (posix_spawnp(&pid, "curl", nullptr, nullptr, argv.data(), environ) != 0) s.SkipWithError("curl");
    int st = 0;
    waitpid(pid, &st, 0);
    if (!WIFEXITED(st) || WEXITSTATUS(st) != 0) s.SkipWithError("curl falhou");
  }
}

void cliente_reusado(benchmark::State& s) {
  auto& r = rede();
  comum::http::Cliente c(r.opcoes());
  for (auto _ : s) {
    auto x = c.enviar({"GET", r.api + "/bench", {}, {}});
    if (!x) s.SkipWithError(x.error().texto.c_str());
    benchmark::DoNotOptimize(x);
  }
}

BENCHMARK(chamar_api)->Name("chamar_api_conexao_nova")->UseRealTime();
BENCHMARK(comando_curl)->Name("curl_comando_referencia")->UseRealTime();
BENCHMARK(cliente_reusado)->Name("cliente_http_reusado")->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
