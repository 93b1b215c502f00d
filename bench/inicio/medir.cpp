// Start-up benchmark: time from exec to the first paint of the page, and memory once idle
// (the program and its web processes), for the launcher and for bench/inicio/minimo side by
// side, alternating, in one run.
//
//   bench_inicio <quorvel> <minimo> [vezes]      (needs DISPLAY; run under dbus-run-session)
//
// First paint: the first moment the window's centre pixel shows the page's dark background
// instead of the light colour a web view has before it paints.
// The launcher runs against the fake network on loopback (its settings reach nothing else),
// with the local endpoint on a free port.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;
namespace fs = std::filesystem;
using relogio = std::chrono::steady_clock;

namespace {

std::optional<long> pid_da_janela(Display* d, Window w) {
  static Atom a = XInternAtom(d, "_NET_WM_PID", False);
  Atom tipo;
  int formato;
  unsigned long n, resto;
  unsigned char* dado = nullptr;
  if (XGetWindowProperty(d, w, a, 0, 1, False, XA_CARDINAL, &tipo, &formato, &n, &resto, &dado) != Success || !dado)
    return std::nullopt;
  long pid = n ? static_cast<long>(*reinterpret_cast<unsigned long*>(dado)) : -1;
  XFree(dado);
  return pid;
}

// True once a viewable top-level window of `pid` shows a dark centre.
bool pintou(Display* d, pid_t pid) {
  Window raiz = DefaultRootWindow(d), r, p, *filhos = nullptr;
  unsigned n = 0;
  if (!XQueryTree(d, raiz, &r, &p, &filhos, &n)) return false;
  bool sim = false;
  for (unsigned i = 0; i < n && !sim; ++i) {
    auto dono = pid_da_janela(d, filhos[i]);
    if (!dono || *dono != pid) continue;
    XWindowAttributes at;
    if (!XGetWindowAttributes(d, filhos[i], &at) || at.map_state != IsViewable || at.width < 10) continue;
    XImage* img = XGetImage(d, filhos[i], at.width / 2, at.height / 2, 1, 1, AllPlanes, ZPixmap);
    if (!img) continue;
    unsigned long px = XGetPixel(img, 0, 0);
    XDestroyImage(img);
    int luma = static_cast<int>(((px >> 16) & 0xff) * 3 + ((px >> 8) & 0xff) * 6 + (px & 0xff)) / 10;
    sim = luma < 100;
  }
  if (filhos) XFree(filhos);
  return sim;
}

std::vector<pid_t> arvore(pid_t raiz) {
  std::vector<std::pair<pid_t, pid_t>> pares;
  for (auto& e : fs::directory_iterator("/proc")) {
    std::string nome = e.path().filename();
    if (nome.empty() || !std::isdigit(static_cast<unsigned char>(nome[0]))) continue;
    std::ifstream f(e.path() / "stat");
    std::string linha;
    std::getline(f, linha);
    auto fim = linha.rfind(')');
    if (fim == std::string::npos) continue;
    std::istringstream s(linha.substr(fim + 2));
    char estado;
    pid_t pai;
    s >> estado >> pai;
    pares.emplace_back(std::stoi(nome), pai);
  }
  std::vector<pid_t> todos{raiz};
  for (size_t i = 0; i < todos.size(); ++i)
    for (auto& [p, pai] : pares)
      if (pai == todos[i]) todos.push_back(p);
  return todos;
}

long campo_kb(const fs::path& arquivo, const std::string& campo) {
  std::ifstream f(arquivo);
  std::string linha;
  while (std::getline(f, linha))
    if (linha.rfind(campo, 0) == 0) return std::atol(linha.c_str() + campo.size());
  return 0;
}

struct Processo {
  std::string nome;
  long pss_kb = 0;
  long rss_kb = 0;
};

struct Medida {
  double primeira_pintura_ms = -1;
  long pss_kb = 0;
  long rss_kb = 0;
  std::vector<Processo> processos;
};

std::string ler(const fs::path& p) {
  std::ifstream f(p);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// The fake network in a child that ends with our standard input; returns the settings file
// it wrote with the local port made free.
std::optional<fs::path> iniciar_rede(const fs::path& pasta, pid_t& pid) {
  int tubo[2];
  if (pipe(tubo) != 0) return std::nullopt;
  posix_spawn_file_actions_t acoes;
  posix_spawn_file_actions_init(&acoes);
  posix_spawn_file_actions_adddup2(&acoes, tubo[0], 0);
  posix_spawn_file_actions_addclose(&acoes, tubo[1]);
  posix_spawn_file_actions_addopen(&acoes, 1, "/dev/null", O_WRONLY, 0);
  std::string script = std::string(QUORVEL_FONTE) + "/testes/rede-falsa/rede-falsa.js", p = pasta.string();
  char* argv[] = {const_cast<char*>("node"), script.data(), const_cast<char*>("--pasta"), p.data(),
                  const_cast<char*>("--sair-com-stdin"), nullptr};
  int r = posix_spawnp(&pid, "node", &acoes, nullptr, argv, environ);
  close(tubo[0]);
  if (r != 0) return std::nullopt;
  fcntl(tubo[1], F_SETFD, FD_CLOEXEC);  // held open until we exit
  for (int i = 0; i < 600 && !fs::exists(pasta / "estado.json"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::string c = ler(pasta / "config-teste.json");
  auto chave = c.find('{');
  if (chave == std::string::npos) return std::nullopt;
  c.insert(chave + 1, "\"porta_local\": 0, ");
  fs::path saida = pasta / "config-bench.json";
  std::ofstream(saida) << c;
  return saida;
}

Medida medir(const std::string& programa, Display* d, const fs::path& config) {
  fs::path tmp = fs::temp_directory_path() / ("bench-inicio-" + std::to_string(getpid()));
  fs::remove_all(tmp);
  fs::create_directories(tmp / "dados");
  fs::create_directories(tmp / "config");
  setenv("XDG_DATA_HOME", (tmp / "dados").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (tmp / "config").c_str(), 1);
  setenv("QUORVEL_CONFIG_TESTE", config.c_str(), 1);

  posix_spawnattr_t at;
  posix_spawnattr_init(&at);
  posix_spawnattr_setflags(&at, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&at, 0);
  posix_spawn_file_actions_t acoes;
  posix_spawn_file_actions_init(&acoes);
  posix_spawn_file_actions_addopen(&acoes, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&acoes, 2, "/dev/null", O_WRONLY, 0);
  std::string p = programa;
  char* argv[] = {p.data(), nullptr};
  pid_t pid = 0;
  Medida m;
  auto t0 = relogio::now();
  if (posix_spawn(&pid, p.c_str(), &acoes, &at, argv, environ) != 0) return m;
  while (relogio::now() - t0 < std::chrono::seconds(30)) {
    if (pintou(d, pid)) {
      m.primeira_pintura_ms = std::chrono::duration<double, std::milli>(relogio::now() - t0).count();
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  std::this_thread::sleep_for(std::chrono::seconds(4));
  for (pid_t q : arvore(pid)) {
    fs::path proc = "/proc/" + std::to_string(q);
    Processo pr{ler(proc / "comm"), campo_kb(proc / "smaps_rollup", "Pss:"), campo_kb(proc / "status", "VmRSS:")};
    while (!pr.nome.empty() && pr.nome.back() == '\n') pr.nome.pop_back();
    m.pss_kb += pr.pss_kb;
    m.rss_kb += pr.rss_kb;
    m.processos.push_back(std::move(pr));
  }
  kill(-pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  fs::remove_all(tmp);
  return m;
}

// Windows come and go while the tree is read; a vanished one is simply skipped.
int ignorar_erro(Display*, XErrorEvent*) { return 0; }

double mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "uso: %s <quorvel> <minimo> [vezes]\n", argv[0]);
    return 2;
  }
  int vezes = argc > 3 ? std::atoi(argv[3]) : 5;
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "sem DISPLAY\n");
    return 1;
  }
  XSetErrorHandler(&ignorar_erro);
  fs::path pasta_rede = fs::temp_directory_path() / ("bench-inicio-rede-" + std::to_string(getpid()));
  fs::create_directories(pasta_rede);
  pid_t rede = 0;
  auto config = iniciar_rede(pasta_rede, rede);
  if (!config) {
    std::fprintf(stderr, "a rede falsa não iniciou\n");
    return 1;
  }
  std::vector<double> t[2], pss[2], rss[2];
  const char* nomes[2] = {"quorvel", "minimo"};
  for (int i = 0; i < vezes; ++i)
    for (int k = 0; k < 2; ++k) {
      Medida m = medir(argv[1 + k], d, *config);
      std::printf("%-8s pintura %8.1f ms   PSS %7ld KiB   RSS %7ld KiB\n", nomes[k], m.primeira_pintura_ms, m.pss_kb,
                  m.rss_kb);
      for (auto& pr : m.processos)
        std::printf("           %-16s PSS %7ld KiB   RSS %7ld KiB\n", pr.nome.c_str(), pr.pss_kb, pr.rss_kb);
      std::fflush(stdout);
      t[k].push_back(m.primeira_pintura_ms);
      pss[k].push_back(static_cast<double>(m.pss_kb));
      rss[k].push_back(static_cast<double>(m.rss_kb));
    }
  std::printf("\nmedianas de %d: quorvel %.1f ms / minimo %.1f ms = %.2fx;  PSS %.0f / %.0f KiB = %.2fx;  RSS %.0f / %.0f KiB = %.2fx\n",
              vezes, mediana(t[0]), mediana(t[1]), mediana(t[0]) / mediana(t[1]), mediana(pss[0]), mediana(pss[1]),
              mediana(pss[0]) / mediana(pss[1]), mediana(rss[0]), mediana(rss[1]), mediana(rss[0]) / mediana(rss[1]));
  XCloseDisplay(d);
  kill(rede, SIGTERM);
  waitpid(rede, nullptr, 0);
  fs::remove_all(pasta_rede);
}
