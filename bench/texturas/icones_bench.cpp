// The texture panel's icon requests through the real dispatcher: 200 packs of 20,000 entries,
// one icone_textura each, sent together as the panel sends them, while another command
// (listar_skins) arrives every 10 ms on the same thread, the way the shell hands each call to
// the main loop in turn. It prints the longest wait of that other command, the time until the
// last icon, the most threads the process had meanwhile, and the same for a second opening of
// the panel. Each first opening runs in a child of its own (a cold icon cache), in 7 pairs
// alternating with the reference, `unzip -p` of each pack's pack.png four at a time; the median
// ratio is printed.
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
#include "gerador.hpp"
#include "sistema/pasta_raiz.hpp"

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
  std::atomic<bool> acabou{false};
  std::mutex m;
  double maior = 0;
  int outros = 0, threads = threads_agora();
  const auto inicio = Relogio::now();
  for (auto& n : nomes)
    laco.postar([&, corpo = comum::escrever_json(comum::json{{"arquivo", n}})] {
      auto r = std::make_shared<Resolvedor>([&](std::size_t b) {
        bytes += b;
        ++respondidos;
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
  md.ultimo_icone_ms = ms_desde(inicio);
  md.maior_espera_ms = maior;
  md.outros = outros;
  md.bytes = bytes;
  md.threads = threads;
  return md;
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path pasta = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "bench-icones";
  const int pacotes = argc > 2 ? std::atoi(argv[2]) : 200;
  const int entradas = argc > 3 ? std::atoi(argv[3]) : 20'000;
  fs::remove_all(pasta);
  fs::create_directories(pasta);
  ::setenv("XDG_DATA_HOME", pasta.c_str(), 1);
  const fs::path dir = sistema::raiz_atual().pacotes_de_textura();
  fs::create_directories(dir);

  const std::string pedra = gerador::png(16, 16, {9, 9, 9, 255});
  gerador::Entradas e = {{"pack.txt", "Pacote de banco\n"}, {"pack.png", gerador::png(64, 64, {200, 30, 30, 255})}};
  for (int i = 0; static_cast<int>(e.size()) < entradas; ++i) {
    char nome[64];
    std::snprintf(nome, sizeof nome, "textures/blocks/bloco_%05d.png", i);
    e.emplace_back(nome, pedra);
  }
  const std::string zip = gerador::zip(e);
  std::vector<std::string> nomes;
  for (int i = 0; i < pacotes; ++i) {
    char nome[32];
    std::snprintf(nome, sizeof nome, "pacote-%03d.zip", i);
    nomes.emplace_back(nome);
    std::error_code ec;
    if (i > 0) fs::create_hard_link(dir / nomes[0], dir / nome, ec);
    if (i == 0 || ec) (void)comum::gravar_arquivo(dir / nome, zip);
  }
  std::printf("%d pacotes de %d entradas (%zu bytes cada)\n", pacotes, entradas, zip.size());

  // Each opening in a child: the icon cache starts empty, and the pools are the child's own.
  auto nosso = [&](bool imprimir) {
    int tubo[2];
    if (::pipe(tubo) != 0) return 0.0;
    std::fflush(stdout);
    pid_t pid = ::fork();
    if (pid == 0) {
      app::ContextoDeComandos ctx;
      double primeiro = 0;
      for (const char* vez : {"primeira abertura", "segunda abertura"}) {
        Medida md = abrir_painel(nomes, ctx);
        if (!primeiro) primeiro = md.ultimo_icone_ms;
        if (imprimir)
          std::printf(
              "%s: último ícone em %.0f ms (%zu bytes); listar_skins %d vezes, maior espera %.1f ms; até %d threads\n",
              vez, md.ultimo_icone_ms, md.bytes, md.outros, md.maior_espera_ms, md.threads);
      }
      std::fflush(stdout);
      (void)!::write(tubo[1], &primeiro, sizeof primeiro);
      std::_Exit(0);
    }
    ::close(tubo[1]);
    double ms = 0;
    (void)!::read(tubo[0], &ms, sizeof ms);
    ::close(tubo[0]);
    ::waitpid(pid, nullptr, 0);
    return ms;
  };
  const std::string ref =
      "cd '" + dir.string() + "' && printf '%s\\n' *.zip | xargs -P4 -I{} unzip -p {} pack.png >/dev/null 2>&1";
  auto referencia = [&] {
    const auto t = Relogio::now();
    (void)std::system(ref.c_str());
    return ms_desde(t);
  };
  std::vector<double> nossos, refs, razoes;
  for (int i = 0; i < 7; ++i) {
    double a, b;
    if (i % 2 == 0) a = nosso(i == 0), b = referencia();
    else b = referencia(), a = nosso(false);
    nossos.push_back(a), refs.push_back(b), razoes.push_back(a / b);
  }
  auto mediana = [](std::vector<double> v) {
    std::ranges::sort(v);
    return v[v.size() / 2];
  };
  std::printf(
      "7 pares: último ícone %.0f ms, unzip -p pack.png de cada pacote, 4 de cada vez, %.0f ms (medianas); "
      "razão nosso/referência %.2f\n",
      mediana(nossos), mediana(refs), mediana(razoes));
  fs::remove_all(pasta);
}
