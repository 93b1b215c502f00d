// The texture panel's icon requests through the real dispatcher: 200 packs of 20,000 entries,
// one icone_textura each, sent together as the panel sends them, while another command
// (listar_skins) arrives every 10 ms on the same thread, the way the shell hands each call to
// the main loop in turn. It prints the longest wait of that other command, the time until the
// last icon, and the same for a second opening of the panel; beside it, `unzip -p` of each
// pack's pack.png.
//   build/bench/texturas/bench_icones [folder] [packs] [entries]
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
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
};

Medida abrir_painel(const std::vector<std::string>& nomes, app::ContextoDeComandos& ctx) {
  Laco laco;
  std::atomic<std::size_t> respondidos{0}, bytes{0};
  std::atomic<bool> acabou{false};
  std::mutex m;
  double maior = 0;
  int outros = 0;
  const auto inicio = Relogio::now();
  for (auto& n : nomes)
    laco.postar([&, corpo = comum::escrever_json(comum::json{{"arquivo", n}})] {
      auto r = std::make_shared<Resolvedor>([&](std::size_t b) {
        bytes += b;
        ++respondidos;
      });
      app::despachar_comando({.comando = "icone_textura", .janela = "principal", .corpo = corpo, .cabecalhos = {}}, r, ctx);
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
        app::despachar_comando({.comando = "listar_skins", .janela = "principal", .corpo = "{}", .cabecalhos = {}}, r, ctx);
      });
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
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

  app::ContextoDeComandos ctx;
  for (const char* vez : {"primeira abertura", "segunda abertura"}) {
    Medida md = abrir_painel(nomes, ctx);
    std::printf("%s: último ícone em %.0f ms (%zu bytes); listar_skins %d vezes, maior espera %.1f ms\n", vez,
                md.ultimo_icone_ms, md.bytes, md.outros, md.maior_espera_ms);
  }

  const std::string ref = "cd '" + dir.string() + "' && for f in *.zip; do unzip -p \"$f\" pack.png; done >/dev/null 2>&1";
  const auto t = Relogio::now();
  (void)std::system(ref.c_str());
  std::printf("unzip -p pack.png de cada pacote, um depois do outro: %.0f ms\n", ms_desde(t));
  fs::remove_all(pasta);
}
