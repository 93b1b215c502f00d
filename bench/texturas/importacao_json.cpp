// One import through the real dispatcher with its body as a JSON array of byte values, next to
// the same pack as a raw body: the time until it answers and the peak memory of each, in a child
// process of its own, in alternating pairs (the median ratio JSON / raw printed).
//   build/bench/texturas/bench_importacao_json [MiB of pack] [pairs] [folder]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "app/despachante.hpp"
#include "comum/inicio.hpp"
#include "pasta_de_dados.hpp"
#include "testes/texturas/gerador.hpp"

namespace fs = std::filesystem;

namespace {

// Xorshift noise, repeatable for a given seed, which deflate cannot shrink, so the archive stays
// close to the size asked for. The `| 1` keeps the state from being zero, where xorshift would
// yield zeros for ever. A tail shorter than 8 bytes stays zero.
std::string ruido(std::size_t n, std::uint64_t semente) {
  std::string s(n, '\0');
  std::uint64_t x = semente | 1;
  for (std::size_t i = 0; i + 8 <= n; i += 8) {
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    std::memcpy(s.data() + i, &x, 8);
  }
  return s;
}

class Resolvedor : public casca::Resolvedor {
 public:
  void json(std::string t) override { fim(t.starts_with("{") ? "" : t); }
  void bytes(std::string) override { fim("bytes"); }
  void rejeitar(std::string t) override { fim("recusa: " + t); }
  std::string esperar() {
    // The flag is tested under the lock, so an answer that came before this wait is not missed and
    // a spurious wakeup does not end it.
    std::unique_lock l(m_);
    cv_.wait(l, [&] { return pronto_; });
    return erro_;
  }

 private:
  void fim(std::string e) {
    std::lock_guard l(m_);
    erro_ = std::move(e), pronto_ = true;
    cv_.notify_all();
  }
  std::mutex m_;
  std::condition_variable cv_;
  bool pronto_ = false;
  std::string erro_;
};

struct Medida {
  double segundos;
  double mib;  // the child's peak resident set
};

// The fork gives each import its own peak. The child starts with the parent's resident pages, so
// both bodies, which main keeps alive throughout, weigh on either form's figure. The time covers
// the fork, the import and the child's exit.
Medida importar(const std::string& corpo, const char* tipo) {
  std::fflush(stdout);
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = ::fork();
  if (pid == 0) {
    app::ContextoDeComandos ctx;
    auto r = std::make_shared<Resolvedor>();
    app::despachar_comando({"importar_textura", "principal", corpo, {{"content-type", tipo}, {"x-nome", "Json.zip"}}},
                           r, ctx);
    auto erro = r->esperar();
    if (!erro.empty()) std::fprintf(stderr, "  %s: %s\n", tipo, erro.substr(0, 200).c_str());
    // _Exit skips destructors and exit handlers, so tearing down the context adds nothing to the
    // time.
    std::_Exit(erro.empty() ? 0 : 1);
  }
  int status = 0;
  rusage uso{};
  ::wait4(pid, &status, 0, &uso);
  // Linux reports ru_maxrss in KiB: 524288 becomes 512 MiB.
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), uso.ru_maxrss / 1024.0};
}

// Takes a copy, so sorting leaves the caller's pair order alone.
double mediana(std::vector<double> v) {
  std::ranges::sort(v);
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  comum::iniciar_processo();
  const std::size_t mib = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 16;
  const int pares = argc > 2 ? std::atoi(argv[2]) : 3;
  const fs::path pasta = pasta_de_dados(argc, argv, 3, "bench-importacao-json");

  gerador::Entradas e = {{"pack.txt", "Pacote em JSON\n"},
                         {"textures/blocks/stone.png", gerador::png(16, 16, {9, 9, 9, 255})}};
  // Noise goes in as entries of at most 8 MiB: 20 MiB becomes 8, 8 and 4.
  for (std::size_t i = 0, resta = mib << 20; resta > 0; ++i) {
    const std::size_t n = std::min<std::size_t>(resta, 8u << 20);
    e.emplace_back("textures/blocks/extra_" + std::to_string(i) + ".png", ruido(n, i + 1));
    resta -= n;
  }
  const std::string bruto = gerador::zip(e);
  std::string json = "[";
  for (unsigned char c : bruto) json += std::to_string(c) + ",";
  // Bytes 9 and 80 give "[9,80," and the last comma becomes the bracket. Evenly spread bytes
  // average about 3.6 characters each, so 16 MiB grows to roughly 57.
  json.back() = ']';
  std::printf("pacote de %.1f MiB; em JSON, %.1f MiB\n", bruto.size() / 1048576.0, json.size() / 1048576.0);

  std::vector<double> tj, tb, mj, mb, razoes;
  for (int i = 0; i < pares; ++i) {
    Medida j, b;
    // The order swaps on odd pairs, so neither form always gains from running second.
    if (i % 2 == 0) j = importar(json, "application/json"), b = importar(bruto, "application/octet-stream");
    else b = importar(bruto, "application/octet-stream"), j = importar(json, "application/json");
    tj.push_back(j.segundos), tb.push_back(b.segundos), mj.push_back(j.mib), mb.push_back(b.mib);
    // The ratio is taken within a pair, so its median can differ from the quotient of the two
    // median times.
    razoes.push_back(j.segundos / b.segundos);
  }
  std::printf(
      "%d pares: JSON %.2f s, pico %.0f MiB; bruto %.2f s, pico %.0f MiB (medianas); razão do tempo JSON/bruto %.2f\n",
      pares, mediana(tj), mediana(mj), mediana(tb), mediana(mb), mediana(razoes));
  fs::remove_all(pasta);
}
