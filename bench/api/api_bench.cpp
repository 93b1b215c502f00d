// One API call against the fake network, each with a fresh client and TLS connection,
// side by side with the curl command doing the same request; plus one client reused. Then a
// client's trust store where the system has no hashed CA folder, beside OpenSSL loading the
// bundle into a store (what each client did before), with the memory 50 stores held at once
// add (KiB_por_loja, from VmRSS).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>

#include <openssl/x509_vfy.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "api/cliente.hpp"
#include "bench/principal_benchmark.hpp"
#include "comum/confianca.hpp"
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

long vm_rss_kib() {
  std::ifstream f("/proc/self/status");
  for (std::string linha; std::getline(f, linha);)
    if (linha.starts_with("VmRSS:")) return std::stol(linha.substr(6));
  return 0;
}

// With SSL_CERT_DIR pointing nowhere, as on a system without the hashed folder.
template <class Fazer>
void lojas(benchmark::State& s, Fazer fazer) {
  const char* antes = std::getenv(X509_get_default_cert_dir_env());
  const std::string guardado = antes ? antes : "";
  ::setenv(X509_get_default_cert_dir_env(), "/nenhuma/pasta", 1);
  for (auto _ : s) {
    auto loja = fazer();
    if (!loja) s.SkipWithError("sem loja");
    benchmark::DoNotOptimize(loja);
  }
  std::vector<decltype(fazer())> seguras;
  const long inicio = vm_rss_kib();
  for (int i = 0; i < 50; ++i) seguras.push_back(fazer());
  s.counters["KiB_por_loja"] = static_cast<double>(vm_rss_kib() - inicio) / 50;
  // Handed back, so the next case does not grow into this one's freed heap.
  seguras.clear();
  ::malloc_trim(0);
  if (antes) ::setenv(X509_get_default_cert_dir_env(), guardado.c_str(), 1);
  else ::unsetenv(X509_get_default_cert_dir_env());
}

void loja_sem_pasta(benchmark::State& s) {
  lojas(s, [] { return comum::http::loja_de_confianca(""); });
}

void openssl_carrega_o_arquivo(benchmark::State& s) {
  lojas(s, [] {
    comum::http::Loja l(X509_STORE_new());
    if (l && X509_STORE_load_file(l.get(), X509_get_default_cert_file()) != 1) l.reset();
    return l;
  });
}

BENCHMARK(chamar_api)->Name("chamar_api_conexao_nova")->UseRealTime();
BENCHMARK(comando_curl)->Name("curl_comando_referencia")->UseRealTime();
BENCHMARK(cliente_reusado)->Name("cliente_http_reusado")->UseRealTime();
BENCHMARK(loja_sem_pasta)->Name("loja_de_confianca_sem_pasta")->Iterations(200);
BENCHMARK(openssl_carrega_o_arquivo)->Name("openssl_load_file_referencia")->Iterations(200);

}  // namespace

QUORVEL_BENCHMARK_MAIN()
