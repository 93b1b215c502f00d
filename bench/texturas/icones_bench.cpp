// The texture panel's icon requests through the real dispatcher: distinct packs of 20,000
// entries, one icone_textura each, sent together as the panel sends them, while another command
// (listar_skins) arrives every 10 ms on the same thread, the way the shell hands each call to
// the main loop in turn. It prints the longest wait of that other command (checked against
// 50 ms), the time until the last icon, the most threads the process had meanwhile, and the
// same for a second opening of the panel. Each first opening runs in a child of its own (a
// cold icon cache), in 7 pairs alternating with the reference, four `unzip -p` processes that
// each read pack.png of a quarter of the packs, as the panel reads four at a time; the median
// ratio is printed for 50, 200 and 800 packs (or the number given).
//   build/bench/texturas/bench_icones [folder] [packs] [entries]
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/despachante.hpp"
#include "comum/arquivos.hpp"
#include "comum/inicio.hpp"
#include "comum/json.hpp"
#include "pasta_de_dados.hpp"
#include "sistema/pasta_raiz.hpp"
#include "testes/texturas/gerador.hpp"

namespace fs = std::filesystem;
using Relogio = std::chrono::steady_clock;

namespace {

double ms_desde(Relogio::time_point t) { return std::chrono::duration<double, std::milli>(Relogio::now() - t).count(); }

int threads_agora() {
  std::ifstream f("/proc/self/status");
  std::string linha;
  while (std::getline(f, linha))
    if (linha.starts_with("Threads:")) return std::atoi(linha.c_str() + 8);
  return 0;
}

// The main loop: calls run one after another on the thread that runs `rodar`.
class Laco {
 public:
  void postar(std::function<void()> f) {
    {
      std::lock_guard l(m_);
      fila_.push_back(std::move(f));
    }
    cv_.notify_one();
  }
  void rodar(const std::function<bool()>& fim) {
    for (;;) {
      std::function<void()> f;
      {
        std::unique_lock l(m_);
        cv_.wait_for(l, std::chrono::milliseconds(5), [&] { return !fila_.empty(); });
        if (fila_.empty()) {
          if (fim()) return;
          continue;
        }
        f = std::move(fila_.front());
        fila_.pop_front();
      }
      f();
    }
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> fila_;
};

// Calls `ao_responder` with the answer's size when the command answers.
class Resolvedor : public casca::Resolvedor {
 public:
  explicit Resolvedor(std::function<void(std::size_t)> f) : f_(std::move(f)) {}
  void json(std::string t) override { f_(t.size()); }
  void bytes(std::string d) override { f_(d.size()); }
  void rejeitar(std::string t) override { f_(t.size()); }

 private:
  std::function<void(std::size_t)> f_;
};

struct Medida {
  double ultimo_icone_ms = 0;
  double maior_espera_ms = 0;
  int outros = 0;
  std::size_t bytes = 0;
  int threads = 0;
};

Medida abrir_painel(const std::vector<std::string>& nomes, app::ContextoDeComandos& ctx) {
  Laco laco;
  std::atomic<std::size_t> respondidos{0}, bytes{0};
  std::atomic<double> ultimo_ms{0};  // when the last icon answered, not when the loop noticed
  std::atomic<bool> acabou{false};
  std::mutex m;
  double maior = 0;
  int outros = 0, threads = threads_agora();
  const auto inicio = Relogio::now();
  for (auto& n : nomes)
    laco.postar([&, corpo = comum::escrever_json(comum::json{{"arquivo", n}})] {
      auto r = std::make_shared<Resolvedor>([&](std::size_t b) {
        bytes += b;
        if (++respondidos == nomes.size()) ultimo_ms = ms_desde(inicio);
      });
      app::despachar_comando({.comando = "icone_textura", .janela = "principal", .corpo = corpo, .cabecalhos = {}}, r,
                             ctx);
    });
  // The player keeps using the window meanwhile.
  std::thread pagina([&] {
    while (respondidos < nomes.size()) {
      const auto enviado = Relogio::now();
      laco.postar([&, enviado] {
        auto r = std::make_shared<Resolvedor>([&, enviado](std::size_t) {
          std::lock_guard l(m);
          maior = std::max(maior, ms_desde(enviado));
          ++outros;
        });
        app::despachar_comando({.comando = "listar_skins", .janela = "principal", .corpo = "{}", .cabecalhos = {}}, r,
                               ctx);
      });
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      threads = std::max(threads, threads_agora());
    }
    acabou = true;
  });
  laco.rodar([&] { return acabou.load(); });
  pagina.join();
  Medida md;
  md.ultimo_icone_ms = ultimo_ms;
  md.maior_espera_ms = maior;
  md.outros = outros;
  md.bytes = bytes;
  md.threads = threads;
  return md;
}

// Distinct packs (no two share their data, as in a real folder), four threads writing them.
std::vector<std::string> gerar_pacotes(const fs::path& dir, int pacotes, int entradas) {
  std::vector<std::string> nomes;
  for (int i = 0; i < pacotes; ++i) {
    char nome[40];
    std::snprintf(nome, sizeof nome, "pacote-%03d-%c.zip", i, "abcd"[i % 4]);
    nomes.emplace_back(nome);
  }
  std::atomic<int> proximo{0};
  std::vector<std::thread> ts;
  for (int t = 0; t < 4; ++t)
    ts.emplace_back([&] {
      for (int i; (i = proximo++) < pacotes;) {
        const auto c = static_cast<std::uint8_t>(i);
        gerador::Entradas e = {{"pack.txt", "Pacote de banco " + std::to_string(i) + "\n"},
                               {"pack.png", gerador::png(64, 64, {200, c, static_cast<std::uint8_t>(i >> 8), 255})}};
        const std::string pedra = gerador::png(16, 16, {c, 9, 9, 255});
        for (int k = 0; static_cast<int>(e.size()) < entradas; ++k) {
          char nome[64];
          std::snprintf(nome, sizeof nome, "textures/blocks/bloco_%05d.png", k);
          e.emplace_back(nome, pedra);
        }
        (void)comum::gravar_arquivo(dir / nomes[i], gerador::zip(e));
      }
    });
  for (auto& t : ts) t.join();
  return nomes;
}

struct Resultado {
  double razao, maior_espera_ms;
};

// One size of the texturepacks folder: 7 pairs of the panel's first opening (each in a child of
// its own: an empty icon cache, pools of its own) and the reference, four `unzip -p` processes
// reading pack.png of a quarter of the packs each (unzip takes a wildcard of archives).
Resultado medir(const fs::path& dir, int pacotes, int entradas) {
  for (auto& f : fs::directory_iterator(dir)) fs::remove(f.path());
  const auto nomes = gerar_pacotes(dir, pacotes, entradas);
  std::printf("== %d pacotes distintos de %d entradas (%.1f MB cada)\n", pacotes, entradas,
              fs::file_size(dir / nomes[0]) / 1e6);
  auto nosso = [&](bool imprimir) {
    int tubo[2];
    if (::pipe(tubo) != 0) return std::pair{0.0, 0.0};
    std::fflush(stdout);
    pid_t pid = ::fork();
    if (pid == 0) {
      app::ContextoDeComandos ctx;
      double r[2] = {0, 0};
      for (const char* vez : {"primeira abertura", "segunda abertura"}) {
        Medida md = abrir_painel(nomes, ctx);
        if (!r[0]) r[0] = md.ultimo_icone_ms, r[1] = md.maior_espera_ms;
        if (imprimir)
          std::printf(
              "%s: último ícone em %.0f ms (%zu bytes); listar_skins %d vezes, maior espera %.1f ms; até %d threads\n",
              vez, md.ultimo_icone_ms, md.bytes, md.outros, md.maior_espera_ms, md.threads);
      }
      std::fflush(stdout);
      (void)!::write(tubo[1], r, sizeof r);
      std::_Exit(0);
    }
    ::close(tubo[1]);
    double r[2] = {0, 0};
    (void)!::read(tubo[0], r, sizeof r);
    ::close(tubo[0]);
    ::waitpid(pid, nullptr, 0);
    return std::pair{r[0], r[1]};
  };
  const std::string ref =
      "cd '" + dir.string() +
      "' && for g in a b c d; do unzip -p \"pacote-*-$g.zip\" pack.png >/dev/null 2>&1 & done; wait";
  auto referencia = [&] {
    const auto t = Relogio::now();
    (void)std::system(ref.c_str());
    return ms_desde(t);
  };
  std::vector<double> nossos, refs, razoes, esperas;
  for (int i = 0; i < 7; ++i) {
    std::pair<double, double> a;
    double b;
    if (i % 2 == 0) a = nosso(i == 0), b = referencia();
    else b = referencia(), a = nosso(false);
    nossos.push_back(a.first), refs.push_back(b), razoes.push_back(a.first / b), esperas.push_back(a.second);
  }
  auto mediana = [](std::vector<double> v) {
    std::ranges::sort(v);
    return v[v.size() / 2];
  };
  const double espera = *std::ranges::max_element(esperas);
  std::printf(
      "%d pacotes, 7 pares: último ícone %.0f ms, 4 unzip -p pack.png de um quarto dos pacotes cada %.0f ms "
      "(medianas); razão nosso/referência %.2f (%.2f a %.2f); listar_skins esperou no máximo %.1f ms [%s]\n",
      pacotes, mediana(nossos), mediana(refs), mediana(razoes), *std::ranges::min_element(razoes),
      *std::ranges::max_element(razoes), espera, espera <= 50 ? "ok" : "FALHOU: mais de 50 ms");
  std::fflush(stdout);
  return {mediana(razoes), espera};
}

}  // namespace

int main(int argc, char** argv) {
  comum::iniciar_processo();
  const fs::path pasta = pasta_de_dados(argc, argv, 1, "bench-icones");
  const int entradas = argc > 3 ? std::atoi(argv[3]) : 20'000;
  const fs::path dir = sistema::raiz_atual().pacotes_de_textura();
  fs::create_directories(dir);
  std::vector<int> tamanhos = {50, 200, 800};
  if (argc > 2) tamanhos = {std::atoi(argv[2])};
  std::string resumo;
  for (int n : tamanhos) {
    auto r = medir(dir, n, entradas);
    char linha[96];
    std::snprintf(linha, sizeof linha, "%s%d: %.2f", resumo.empty() ? "" : ", ", n, r.razao);
    resumo += linha;
  }
  std::printf("razões nosso/referência por pacotes: %s\n", resumo.c_str());
  fs::remove_all(pasta);
}
