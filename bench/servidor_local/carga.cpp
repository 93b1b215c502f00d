// Bounded load on the local endpoint over loopback, beside a reference server.
//
// The endpoint runs in a child process so that its threads and descriptors can be counted
// from outside (/proc/<pid>/task and /proc/<pid>/fd). Phases:
//   1. throughput: 8 clients repeat the status request for a few seconds, against the
//      endpoint and then against Debian's python3 http.server serving the same body;
//   2. load: hundreds of clients at once (slow heads that never end, garbage heads,
//      well-formed requests) for a fixed time, while a prober runs the second-start probe;
//      once with enough slow heads to hold every slot, once with a few.
// It checks that the endpoint never holds more than 8 served connections at once, that every
// status request it routes is delivered, that the probe finds the launcher even with every
// slot held (past the cap by its busy answer), and that threads and descriptors come back to
// their starting counts.
//
// Usage: bench_servidor_local [seconds of load, default 20] [seconds of throughput, default 5]
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/instancia.hpp"
#include "app/servidor_local.hpp"
#include "comum/inicio.hpp"
#include "sistema/tcp.hpp"
#include "testes/app/rede_de_teste.hpp"

namespace {

using Relogio = std::chrono::steady_clock;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Counters the child bumps and the parent reads (shared anonymous mapping).
struct Contadores {
  std::atomic<long> estados{0};  // status replies the endpoint built
  std::atomic<long> mostradas{0};
};

long contar_entradas(const std::string& pasta) {
  long n = 0;
  std::error_code erro;
  for (auto it = fs::directory_iterator(pasta, erro); !erro && it != fs::directory_iterator(); it.increment(erro)) ++n;
  return n;
}

struct Processo {
  pid_t pid;
  long tarefas() const { return contar_entradas("/proc/" + std::to_string(pid) + "/task"); }
  long descritores() const { return contar_entradas("/proc/" + std::to_string(pid) + "/fd"); }
};

bool tem_marca(const std::string& r) { return app::resposta_do_launcher(r); }

// Runs `corpo` on `n` threads until `fim`; each returns true for a good exchange.
struct Placar {
  std::atomic<long> bons{0}, vazios{0};
};
void em_paralelo(int n, Relogio::time_point fim, Placar& placar, const std::function<bool()>& corpo) {
  std::vector<std::thread> linhas;
  for (int i = 0; i < n; ++i)
    linhas.emplace_back([&] {
      while (Relogio::now() < fim) (corpo() ? placar.bons : placar.vazios)++;
    });
  for (auto& l : linhas) l.join();
}

double vazao(int porta, std::string_view pedido, std::chrono::seconds duracao, Placar& placar) {
  const auto ini = Relogio::now();
  // The busy answer carries the marker too, but is no status reply.
  em_paralelo(8, ini + duracao, placar, [&] {
    const auto resposta = teste::trocar(porta, pedido);
    return tem_marca(resposta) && resposta != app::OCUPADO;
  });
  return placar.bons / std::chrono::duration<double>(Relogio::now() - ini).count();
}

int porta_livre() {
  sistema::Descritor e(app::ligar_escuta(0));
  return sistema::porta_local_tcp(e.fd());
}

// The same exchange against Debian's python3 http.server serving the same body from a file.
double vazao_de_referencia(std::chrono::seconds duracao, Placar& placar) {
  const fs::path pasta = fs::temp_directory_path() / ("bench-servidor-local-" + std::to_string(::getpid()));
  fs::create_directories(pasta);
  std::ofstream(pasta / "estado")
      << R"({"app":"quorvel-launcher","jogo_aberto":false,"logado":true,"nick":"Ana_1","versao":"1.20.0"})";
  const int porta_ref = porta_livre();
  const std::string porta_ref_txt = std::to_string(porta_ref), pasta_txt = pasta.string();
  posix_spawn_file_actions_t acoes;
  posix_spawn_file_actions_init(&acoes);
  posix_spawn_file_actions_addopen(&acoes, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&acoes, 2, "/dev/null", O_WRONLY, 0);
  const char* args[] = {
      "/usr/bin/python3", "-m",   "http.server", porta_ref_txt.c_str(), "--bind", "127.0.0.1", "--directory",
      pasta_txt.c_str(),  nullptr};
  pid_t python = -1;
  double rps = 0;
  if (::posix_spawn(&python, args[0], &acoes, nullptr, const_cast<char**>(args), environ) == 0) {
    const auto prazo = Relogio::now() + 10s;
    while (Relogio::now() < prazo && !tem_marca(teste::trocar(porta_ref, app::PEDIDO_ESTADO)))
      std::this_thread::sleep_for(50ms);
    rps = vazao(porta_ref, app::PEDIDO_ESTADO, duracao, placar);
    ::kill(python, SIGTERM);
    ::waitpid(python, nullptr, 0);
  }
  posix_spawn_file_actions_destroy(&acoes);
  fs::remove_all(pasta);
  return rps;
}

struct Mistura {
  const char* nome;
  int lentos, lixo, bons;
};

struct Resultado {
  Placar lentos, lixo, bons, sondas;
  std::atomic<long> mostrar_ok{0};
  std::atomic<long> bons_ocupados{0}, sondas_ocupadas{0};  // turned away with the busy answer
  long estados = 0, mostradas = 0;
  long max_tarefas = 0, max_fds = 0, tarefas_depois = 0, fds_depois = 0;
};

// Runs one mix of clients for `duracao`, sampling the endpoint's threads and descriptors,
// then waits for its connections to end.
std::unique_ptr<Resultado> carregar(int porta, const Processo& servidor, const Contadores& cont,
                                    std::chrono::seconds duracao, const Mistura& m) {
  auto r = std::make_unique<Resultado>();
  const long tarefas_antes = servidor.tarefas();
  std::atomic<bool> parar{false};
  std::atomic<long> max_tarefas{0}, max_fds{0};
  std::thread amostrador([&] {
    while (!parar) {
      max_tarefas = std::max(max_tarefas.load(), servidor.tarefas());
      max_fds = std::max(max_fds.load(), servidor.descritores());
      std::this_thread::sleep_for(2ms);
    }
  });
  const long estados_antes = cont.estados, mostradas_antes = cont.mostradas;
  const auto fim = Relogio::now() + duracao;
  std::vector<std::thread> grupos;
  grupos.reserve(4);
  grupos.emplace_back([&] {
    em_paralelo(m.lentos, fim, r->lentos, [&] {
      // A head that trickles and never ends.
      auto c = sistema::conectar_tcp("127.0.0.1", porta, sistema::Milissegundos(2000));
      if (!c) return true;  // the queue was full: no reply either
      for (const char b : std::string("GET /estado HTTP/1.1\r\nHost: 127.0.0.1\r\nX: ")) {
        if (!sistema::escrever_tudo_tcp(c->fd(), std::string_view(&b, 1), sistema::Milissegundos(1000))) break;
        std::this_thread::sleep_for(200ms);
        if (Relogio::now() >= fim) break;
      }
      const auto resposta = teste::ler_ate_o_fim(c->fd());
      return resposta.empty() || resposta == app::OCUPADO;
    });
  });
  grupos.emplace_back([&] {
    std::mt19937 aleatorio(7);
    std::mutex trava;
    em_paralelo(m.lixo, fim, r->lixo, [&] {
      std::string sujo;
      {
        std::lock_guard t(trava);
        sujo.resize(1 + aleatorio() % 2048);
        for (auto& ch : sujo) ch = static_cast<char>(aleatorio());
        if (aleatorio() % 2) sujo += "\r\n\r\n";
      }
      // Sent whole and then the end of stream, so the endpoint never waits for more.
      auto c = sistema::conectar_tcp("127.0.0.1", porta, sistema::Milissegundos(2000));
      if (!c) return true;
      (void)sistema::escrever_tudo_tcp(c->fd(), sujo, sistema::Milissegundos(2000));
      ::shutdown(c->fd(), SHUT_WR);
      const auto resposta = teste::ler_ate_o_fim(c->fd());
      return resposta.empty() || resposta.starts_with("HTTP/1.1 4");
    });
  });
  grupos.emplace_back([&] {
    em_paralelo(m.bons, fim, r->bons, [&] {
      const auto resposta = teste::trocar(porta, app::PEDIDO_ESTADO);
      if (resposta == app::OCUPADO) r->bons_ocupados++;
      return tem_marca(resposta) && resposta != app::OCUPADO;
    });
  });
  grupos.emplace_back([&] {
    em_paralelo(1, fim, r->sondas, [&] {
      std::this_thread::sleep_for(250ms);
      const auto estado = app::consultar_instancia(app::PEDIDO_ESTADO, porta);
      if (!estado || !tem_marca(*estado)) return false;
      if (*estado == app::OCUPADO) r->sondas_ocupadas++;
      const auto mostrar = app::consultar_instancia(app::PEDIDO_MOSTRAR, porta);
      if (mostrar && mostrar->starts_with("HTTP/1.1 204")) r->mostrar_ok++;
      return true;
    });
  });
  for (auto& g : grupos) g.join();
  r->estados = cont.estados - estados_antes;
  r->mostradas = cont.mostradas - mostradas_antes;

  const auto prazo = Relogio::now() + 10s;
  while (Relogio::now() < prazo && servidor.tarefas() > tarefas_antes) std::this_thread::sleep_for(20ms);
  std::this_thread::sleep_for(100ms);
  parar = true;
  amostrador.join();
  r->max_tarefas = max_tarefas;
  r->max_fds = max_fds;
  r->tarefas_depois = servidor.tarefas();
  r->fds_depois = servidor.descritores();
  return r;
}

// The child's whole life: the endpoint's accept loop with counting sources.
[[noreturn]] void servir(int escuta, Contadores* cont) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  auto f = std::make_shared<app::FontesDoServidorLocal>();
  f->versao = "1.20.0";
  f->origens_site = {"https://quorvel.test", "https://www.quorvel.test"};
  f->nick_da_sessao = [] { return std::optional<std::string>("Ana_1"); };
  f->jogo_rodando = [cont] {
    cont->estados++;  // asked once per status reply
    return false;
  };
  f->segredo_de_lancamento = [] { return std::optional<std::string>(); };
  f->pedir_bilhete = [] { return std::expected<std::string, std::string>(std::unexpected("sem_conexao")); };
  f->mostrar_janela_na_thread_principal = [cont] { cont->mostradas++; };
  app::aceitar_conexoes(escuta, f);
}

}  // namespace

int main(int argc, char** argv) {
  comum::iniciar_processo();
  const std::chrono::seconds carga(argc > 1 ? std::atoi(argv[1]) : 20);
  const std::chrono::seconds tempo_vazao(argc > 2 ? std::atoi(argv[2]) : 5);
  bool ok = true;
  auto checar = [&](bool cond, const char* o_que) {
    std::printf("  [%s] %s\n", cond ? "ok" : "FALHOU", o_que);
    ok = ok && cond;
  };

  void* mapa = ::mmap(nullptr, sizeof(Contadores), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (mapa == MAP_FAILED || mapa == nullptr) return 2;
  auto* cont = new (mapa) Contadores;

  const int escuta = app::ligar_escuta(0);
  const int porta = sistema::porta_local_tcp(escuta);
  // Forked before any thread exists in this process.
  const pid_t filho = ::fork();
  if (filho == 0) servir(escuta, cont);
  ::close(escuta);
  const Processo servidor{filho};
  while (!app::consultar_instancia(app::PEDIDO_ESTADO, porta)) std::this_thread::sleep_for(10ms);
  std::this_thread::sleep_for(100ms);
  const long tarefas_antes = servidor.tarefas(), fds_antes = servidor.descritores();
  std::printf("endpoint pid %d porta %d: %ld threads, %ld descritores no inicio\n", filho, porta, tarefas_antes,
              fds_antes);

  // 1. Throughput, side by side with the reference.
  Placar v_nosso;
  const long estados_antes_vazao = cont->estados;
  const double rps_nosso = vazao(porta, app::PEDIDO_ESTADO, tempo_vazao, v_nosso);
  checar(cont->estados - estados_antes_vazao == v_nosso.bons, "vazao: cada estado montado foi entregue");

  Placar v_ref;
  const double rps_ref = vazao_de_referencia(tempo_vazao, v_ref);
  std::printf("vazao com 8 clientes, %llds cada:\n", static_cast<long long>(tempo_vazao.count()));
  std::printf("  endpoint:               %8.0f respostas/s (%ld sem resposta)\n", rps_nosso, v_nosso.vazios.load());
  std::printf("  python3 -m http.server: %8.0f respostas/s (%ld sem resposta)\n", rps_ref, v_ref.vazios.load());

  // 2. Load: first slow heads enough to hold every slot, then a mix that leaves slots free.
  const Mistura misturas[] = {{"saturacao", 200, 100, 50}, {"mista", 6, 150, 150}};
  for (const auto& m : misturas) {
    const auto rp = carregar(porta, servidor, *cont, carga, m);
    const Resultado& r = *rp;
    std::printf("carga %s de %llds (%d cabecas lentas, %d de lixo, %d pedidos bons, 1 sonda):\n", m.nome,
                static_cast<long long>(carga.count()), m.lentos, m.lixo, m.bons);
    std::printf("  cabecas lentas: %ld sem resposta (ou ocupado, ou fila cheia), %ld com resposta\n",
                r.lentos.bons.load(), r.lentos.vazios.load());
    std::printf("  lixo:           %ld recusados ou sem resposta, %ld outros\n", r.lixo.bons.load(),
                r.lixo.vazios.load());
    std::printf("  pedidos bons:   %ld respondidos, %ld ocupados, %ld fechados sem resposta\n", r.bons.bons.load(),
                r.bons_ocupados.load(), r.bons.vazios - r.bons_ocupados);
    std::printf("  sonda:          %ld de %ld acharam o launcher (%ld ocupado); %ld mostrar com 204 (%ld mostradas)\n",
                r.sondas.bons.load(), r.sondas.bons + r.sondas.vazios, r.sondas_ocupadas.load(), r.mostrar_ok.load(),
                r.mostradas);
    std::printf("  pico: %ld threads, %ld descritores (%ld de conexao); depois: %ld threads, %ld descritores\n",
                r.max_tarefas, r.max_fds, r.max_fds - fds_antes, r.tarefas_depois, r.fds_depois);
    // A connection's descriptor is closed before its slot is given back, so open connection
    // descriptors bound the connections being served; the accept loop may hold one more for
    // the instant it takes to turn it away. Threads are only reported: a finished one may
    // linger a moment after giving its slot back.
    checar(r.max_fds - fds_antes <= 8 + 1, "nunca mais de 8 conexoes atendidas ao mesmo tempo");
    checar(r.estados == r.bons.bons + r.sondas.bons - r.sondas_ocupadas, "cada estado montado foi entregue");
    checar(r.mostradas == r.mostrar_ok, "cada mostrar atendido chegou ao cliente");
    checar(r.lentos.vazios == 0, "nenhuma cabeca lenta recebeu resposta alem do ocupado");
    // Slots held or not, a second start finds the launcher.
    checar(r.sondas.bons > 0, "a sonda achou o launcher durante a carga");
    checar(r.tarefas_depois == tarefas_antes && r.fds_depois == fds_antes, "sem threads nem descritores sobrando");
  }

  ::kill(filho, SIGKILL);
  ::waitpid(filho, nullptr, 0);
  std::printf("%s\n", ok ? "resultado: ok" : "resultado: FALHOU");
  return ok ? 0 : 1;
}
