// Start-up benchmark: time from exec to the sign-in painted, and memory signed in and idle (the
// program and every process under it), for the launcher and for bench/inicio/minimo showing a
// static copy of the sign-in page, both painting on the CPU, in one run: pairs of one start
// each, the launcher first in the first, third, ... pair and the reference first in the others.
// It prints each pair's times and ratio and the medians, also of the pairs of each order.
//
//   taskset -c 2,3,4 dbus-run-session -- bench_inicio <quorvel> <minimo> [pares] [--smaps]
//
// The memory's reference is minimo showing a static copy of the launcher's own signed-in page
// (the Play tab with its images and fonts, no scripts), captured at the start of the run from
// the launcher under test by capturar.js; both sides' PSS and USS cover the whole process tree.
//
// The launcher is a returning player's: one warm-up start installs the client into the profile
// that every measured start then uses, and the form remembers the player's e-mail. It runs
// against the fake network on loopback (its settings reach nothing else), with the local
// endpoint on a free port. Once the sign-in is painted it signs in (XTest types the password)
// and the memory is read after it has stayed idle on the application stage; the reference's
// after it has stayed idle on its copy. --smaps prints, for the last pair, where each
// process's PSS lies by mapping.
//
// Sign-in painted: the window has the sign-in's width, its form column shows the red button and
// the art panel is no longer flat across. Application stage: the rail's dark column beside the
// light content area.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;
namespace fs = std::filesystem;
using relogio = std::chrono::steady_clock;

namespace {

// The waits the launcher's page keeps on purpose before its sign-in: the start-up delay, the
// update stage's minimum and the splash's pause after a good client check.
constexpr double ESPERAS_DA_PAGINA_MS = 200 + 900 + 420;
constexpr int LARGURA_ENTRAR = 1140;
constexpr int COLUNA_FORMULARIO = 200;
constexpr int OCIOSO_S = 6;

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

struct JanelaVista {
  Window id = 0;
  int x = 0, y = 0, largura = 0, altura = 0;
};

// The viewable top-level window of `pid`, at least as wide as the sign-in.
std::optional<JanelaVista> janela_de(Display* d, pid_t pid) {
  Window raiz = DefaultRootWindow(d), r, p, *filhos = nullptr;
  unsigned n = 0;
  if (!XQueryTree(d, raiz, &r, &p, &filhos, &n)) return std::nullopt;
  std::optional<JanelaVista> achada;
  for (unsigned i = 0; i < n && !achada; ++i) {
    auto dono = pid_da_janela(d, filhos[i]);
    if (!dono || *dono != pid) continue;
    XWindowAttributes at;
    if (!XGetWindowAttributes(d, filhos[i], &at) || at.map_state != IsViewable || at.width < LARGURA_ENTRAR) continue;
    achada = JanelaVista{filhos[i], at.x, at.y, at.width, at.height};
  }
  if (filhos) XFree(filhos);
  return achada;
}

struct Cor {
  int r, g, b;
  int luma() const { return (r * 3 + g * 6 + b) / 10; }
  bool vermelha() const { return r > 170 && g < 90 && b < 90; }
};

std::vector<Cor> pixels(Display* d, Window w, int x, int y, int largura, int altura) {
  std::vector<Cor> v;
  XImage* img =
      XGetImage(d, w, x, y, static_cast<unsigned>(largura), static_cast<unsigned>(altura), AllPlanes, ZPixmap);
  if (!img) return v;
  for (int j = 0; j < altura; ++j)
    for (int i = 0; i < largura; ++i) {
      unsigned long px = XGetPixel(img, i, j);
      v.push_back(
          {static_cast<int>((px >> 16) & 0xff), static_cast<int>((px >> 8) & 0xff), static_cast<int>(px & 0xff)});
    }
  XDestroyImage(img);
  return v;
}

bool entrar_pintado(Display* d, const JanelaVista& j) {
  auto coluna = pixels(d, j.id, COLUNA_FORMULARIO, 0, 1, j.altura);
  int seguidos = 0, maior = 0;
  for (auto& c : coluna) {
    seguidos = c.vermelha() ? seguidos + 1 : 0;
    maior = std::max(maior, seguidos);
  }
  if (maior < 20) return false;
  // Before the art the panel is flat across (its veil only darkens it from top to bottom).
  auto linha = pixels(d, j.id, 420, j.altura / 2, j.largura - 440, 1);
  int menor = 255, maior_luma = 0;
  for (auto& c : linha) menor = std::min(menor, c.luma()), maior_luma = std::max(maior_luma, c.luma());
  return maior_luma - menor > 12;
}

bool aplicativo_pintado(Display* d, const JanelaVista& j) {
  auto trilho = pixels(d, j.id, 100, j.altura / 2, 1, 1);
  auto conteudo = pixels(d, j.id, 700, j.altura - 30, 1, 1);
  return !trilho.empty() && !conteudo.empty() && trilho[0].luma() < 40 && conteudo[0].luma() > 150;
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

// USS: the pages only this process maps.
long uss_kb(const fs::path& rollup) {
  return campo_kb(rollup, "Private_Clean:") + campo_kb(rollup, "Private_Dirty:") + campo_kb(rollup, "Private_Hugetlb:");
}

// PSS by mapping name ("[heap]", a file, "[anon]" for nameless ones), largest first.
std::vector<std::pair<std::string, long>> pss_por_mapa(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/smaps");
  std::map<std::string, long> soma;
  std::string linha, atual = "[anon]";
  while (std::getline(f, linha)) {
    if (!linha.empty() && std::isxdigit(static_cast<unsigned char>(linha[0])) && linha.find('-') < 17 &&
        linha.find(':') != std::string::npos && !linha.starts_with("Pss")) {
      std::istringstream s(linha);
      std::string faixa, perm, desl, disp, inode, nome;
      s >> faixa >> perm >> desl >> disp >> inode;
      std::getline(s, nome);
      nome.erase(0, nome.find_first_not_of(' '));
      atual = nome.empty() ? "[anon]" : nome;
    } else if (linha.starts_with("Pss:")) {
      soma[atual] += std::atol(linha.c_str() + 4);
    }
  }
  std::vector<std::pair<std::string, long>> v(soma.begin(), soma.end());
  std::sort(v.begin(), v.end(), [](auto& a, auto& b) { return a.second > b.second; });
  return v;
}

struct Processo {
  pid_t pid = 0;
  std::string nome;
  long pss_kb = 0;
  long rss_kb = 0;
  long uss_kb = 0;
  std::vector<std::pair<std::string, long>> mapas;
};

struct Medida {
  double entrar_ms = -1;
  double largura_ms = -1;  // the window first had the sign-in's width
  double cpu_web_ms = -1;  // the web process's CPU time when the sign-in was painted
  bool entrou = false;
  long pss_kb = 0;
  long rss_kb = 0;
  long uss_kb = 0;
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
  char* argv[] = {const_cast<char*>("node"),
                  script.data(),
                  const_cast<char*>("--pasta"),
                  p.data(),
                  const_cast<char*>("--sair-com-stdin"),
                  nullptr};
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

// The sign-in stage as a plain page: the page's head with its sheets and that stage's markup,
// no script, with the art the page would place, read from the source tree.
fs::path copia_do_entrar(const fs::path& pasta) {
  const fs::path web = fs::path(QUORVEL_FONTE) / "web";
  const std::string h = ler(web / "index.html");
  auto corpo = h.find("<body>"), inicio = h.find("<section id=\"v-entrar\"");
  auto fim = h.find("</section>", inicio);
  if (corpo == std::string::npos || inicio == std::string::npos || fim == std::string::npos) return {};
  std::string c = h.substr(0, corpo) + "<body>\n" + h.substr(inicio, fim + 10 - inicio) + "\n</body>\n</html>\n";
  c = std::regex_replace(c, std::regex("<script[^>]*></script>\\n?"), "");
  c = std::regex_replace(c, std::regex("<meta http-equiv=\"Content-Security-Policy\"[^>]*>"), "");
  c = std::regex_replace(c, std::regex(" class=\"fontes-carregando\""), "");
  c = std::regex_replace(c, std::regex("<head>"), "<head>\n<base href=\"file://" + web.string() + "/\">");
  c = std::regex_replace(c, std::regex("<section id=\"v-entrar\" class=\"vista\" hidden>"),
                         "<section id=\"v-entrar\" class=\"vista\">");
  c = std::regex_replace(
      c, std::regex("<div id=\"entrar-arte\" class=\"entrar-arte\">"),
      "<div id=\"entrar-arte\" class=\"entrar-arte\"><img class=\"arte\" src=\"assets/arte-arena.jpg\" "
      "alt=\"\" style=\"object-position: 32% 50%\">");
  fs::path saida = pasta / "entrar.html";
  std::ofstream(saida) << c;
  return saida;
}

// Waits up to `limite` for `pronto` on the program's window; the time since `t0` when it held.
// `com_a_largura`, when given, gets the time since `t0` when the window first had the sign-in's
// width.
std::optional<double> esperar_janela(Display* d, pid_t pid, relogio::time_point t0, std::chrono::seconds limite,
                                     const std::function<bool(Display*, const JanelaVista&)>& pronto,
                                     JanelaVista* vista = nullptr, double* com_a_largura = nullptr) {
  std::optional<JanelaVista> vista_ultima;
  while (relogio::now() - t0 < limite) {
    vista_ultima = janela_de(d, pid);
    if (vista_ultima && com_a_largura && *com_a_largura < 0)
      *com_a_largura = std::chrono::duration<double, std::milli>(relogio::now() - t0).count();
    if (vista_ultima && pronto(d, *vista_ultima)) {
      if (vista) *vista = *vista_ultima;
      return std::chrono::duration<double, std::milli>(relogio::now() - t0).count();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (vista_ultima)
    std::fprintf(stderr, "a janela de %d (%dx%d) não chegou ao que se esperava\n", pid, vista_ultima->largura,
                 vista_ultima->altura);
  else std::fprintf(stderr, "nenhuma janela de %d com a largura do entrar\n", pid);
  return std::nullopt;
}

void clicar(Display* d, int x, int y) {
  XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
  XTestFakeButtonEvent(d, 1, True, CurrentTime);
  XTestFakeButtonEvent(d, 1, False, CurrentTime);
  XSync(d, False);
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
}

void tecla(Display* d, KeySym ks, bool com_control = false) {
  KeyCode kc = XKeysymToKeycode(d, ks);
  bool shift = XkbKeycodeToKeysym(d, kc, 0, 0) != ks && XkbKeycodeToKeysym(d, kc, 0, 1) == ks;
  KeyCode sh = XKeysymToKeycode(d, XK_Shift_L), ct = XKeysymToKeycode(d, XK_Control_L);
  if (shift) XTestFakeKeyEvent(d, sh, True, CurrentTime);
  if (com_control) XTestFakeKeyEvent(d, ct, True, CurrentTime);
  XTestFakeKeyEvent(d, kc, True, CurrentTime);
  XTestFakeKeyEvent(d, kc, False, CurrentTime);
  if (com_control) XTestFakeKeyEvent(d, ct, False, CurrentTime);
  if (shift) XTestFakeKeyEvent(d, sh, False, CurrentTime);
  XSync(d, False);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

void digitar(Display* d, std::string_view texto) {
  for (char c : texto) {
    KeySym ks = c == '@' ? XK_at : c == '.' ? XK_period : c == '-' ? XK_minus : static_cast<KeySym>(c);
    tecla(d, ks);
  }
}

// Signs in as the fake network's first player, whose e-mail the form remembers, typing the
// password as a player does.
bool entrar(Display* d, pid_t pid, const JanelaVista& j) {
  // The page places the focus itself right after the stage shows; the typing starts after it.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  clicar(d, j.x + COLUNA_FORMULARIO, j.y + 380);
  digitar(d, "senha-da-ana");
  tecla(d, XK_Return);
  return esperar_janela(d, pid, relogio::now(), std::chrono::seconds(30), &aplicativo_pintado).has_value();
}

// The preferences of a player who chose to be remembered.
void lembrar_email(const fs::path& perfil) {
  fs::create_directories(perfil / "dados" / ".quorvel");
  std::ofstream(perfil / "dados" / ".quorvel" / "preferencias.json")
      << R"({"versao": 1, "migrado_do_navegador": true, "lembrar_email": true, "email": "ana@quorvel.test"})";
}

void ler_memoria(pid_t pid, Medida& m, bool mapas) {
  for (pid_t q : arvore(pid)) {
    fs::path proc = "/proc/" + std::to_string(q);
    Processo pr{q,
                ler(proc / "comm"),
                campo_kb(proc / "smaps_rollup", "Pss:"),
                campo_kb(proc / "status", "VmRSS:"),
                uss_kb(proc / "smaps_rollup"),
                {}};
    while (!pr.nome.empty() && pr.nome.back() == '\n') pr.nome.pop_back();
    if (mapas) pr.mapas = pss_por_mapa(q);
    m.pss_kb += pr.pss_kb;
    m.rss_kb += pr.rss_kb;
    m.uss_kb += pr.uss_kb;
    m.processos.push_back(std::move(pr));
  }
}

// CPU time (user and system) the web processes under `pid` have spent so far.
double cpu_web_ms(pid_t pid) {
  const double tique = static_cast<double>(sysconf(_SC_CLK_TCK));
  double soma = 0;
  for (pid_t q : arvore(pid)) {
    fs::path proc = "/proc/" + std::to_string(q);
    if (!ler(proc / "comm").starts_with("WebKitWebProces")) continue;
    std::string linha = ler(proc / "stat");
    auto fim = linha.rfind(')');
    if (fim == std::string::npos) continue;
    std::istringstream s(linha.substr(fim + 2));
    std::string campo;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    for (int i = 3; i < 14 && s >> campo; ++i) {}
    long usuario = 0, sistema = 0;
    s >> usuario >> sistema;
    soma += static_cast<double>(usuario + sistema) * 1000.0 / tique;
  }
  return soma;
}

void encerrar(pid_t pid) {
  for (pid_t q : arvore(pid)) kill(q, SIGKILL);
  kill(-pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// One start. `perfil` holds the data and settings folders; `pagina`, when given, is the
// reference's argument; `pronto` tells when its first screen is painted.
Medida medir(const std::string& programa, const std::optional<fs::path>& pagina, Display* d, const fs::path& perfil,
             bool assinar, bool mapas, bool (*pronto)(Display*, const JanelaVista&) = &entrar_pintado) {
  fs::create_directories(perfil / "dados");
  fs::create_directories(perfil / "config");
  setenv("XDG_DATA_HOME", (perfil / "dados").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (perfil / "config").c_str(), 1);

  posix_spawnattr_t at;
  posix_spawnattr_init(&at);
  posix_spawnattr_setflags(&at, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&at, 0);
  posix_spawn_file_actions_t acoes;
  posix_spawn_file_actions_init(&acoes);
  posix_spawn_file_actions_addopen(&acoes, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&acoes, 2, "/dev/null", O_WRONLY, 0);
  std::string p = programa, arg = pagina ? pagina->string() : "";
  char* argv[] = {p.data(), pagina ? arg.data() : nullptr, nullptr};
  pid_t pid = 0;
  Medida m;
  auto t0 = relogio::now();
  if (posix_spawn(&pid, p.c_str(), &acoes, &at, argv, environ) != 0) return m;
  JanelaVista j;
  if (auto t = esperar_janela(d, pid, t0, std::chrono::seconds(120), pronto, &j, &m.largura_ms)) {
    m.entrar_ms = *t;
    m.cpu_web_ms = cpu_web_ms(pid);
    m.entrou = !assinar || entrar(d, pid, j);
  }
  std::this_thread::sleep_for(std::chrono::seconds(OCIOSO_S));
  ler_memoria(pid, m, mapas);
  encerrar(pid);
  return m;
}

// The launcher's signed-in page as a static copy (capturar.js, run under its own bound).
fs::path copia_do_jogar(const std::string& quorvel, const fs::path& pasta) {
  std::string script = std::string(QUORVEL_FONTE) + "/bench/inicio/capturar.js", p = pasta.string();
  std::string bin = "QUORVEL_BIN=" + quorvel;
  char* argv[] = {const_cast<char*>("timeout"),
                  const_cast<char*>("600"),
                  const_cast<char*>("env"),
                  bin.data(),
                  const_cast<char*>("node"),
                  script.data(),
                  p.data(),
                  nullptr};
  posix_spawn_file_actions_t acoes;
  posix_spawn_file_actions_init(&acoes);
  posix_spawn_file_actions_addopen(&acoes, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int estado = 0;
  if (posix_spawnp(&pid, "timeout", &acoes, nullptr, argv, environ) != 0 || waitpid(pid, &estado, 0) != pid ||
      !WIFEXITED(estado) || WEXITSTATUS(estado) != 0 || !fs::exists(pasta / "jogar.html"))
    return {};
  return pasta / "jogar.html";
}

void imprimir(const char* nome, const Medida& m) {
  std::printf("%-8s entrar %8.1f ms%s   PSS %7ld KiB   USS %7ld KiB   RSS %7ld KiB\n", nome, m.entrar_ms,
              m.entrou ? "" : " (não entrou)", m.pss_kb, m.uss_kb, m.rss_kb);
  for (auto& pr : m.processos) {
    std::printf("           %-16s PSS %7ld KiB   USS %7ld KiB   RSS %7ld KiB\n", pr.nome.c_str(), pr.pss_kb, pr.uss_kb,
                pr.rss_kb);
    for (size_t n = 0; n < pr.mapas.size() && n < 14; ++n)
      std::printf("               %8ld KiB  %s\n", pr.mapas[n].second, pr.mapas[n].first.c_str());
  }
  std::fflush(stdout);
}

// The reference for memory: minimo showing the copy of the signed-in page, read once it is
// painted and idle, as the launcher is.
Medida medir_copia(const std::string& minimo, const fs::path& jogar, Display* d, const fs::path& perfil, bool mapas) {
  Medida m = medir(minimo, jogar, d, perfil, false, mapas, &aplicativo_pintado);
  imprimir("copia", m);
  return m;
}

// Signed-in idle memory of the launcher ([0]) and of the copy ([1]), one figure a round.
struct Memorias {
  std::vector<double> pss[2], uss[2];
  void juntar(int lado, const Medida& m) {
    pss[lado].push_back(static_cast<double>(m.pss_kb));
    uss[lado].push_back(static_cast<double>(m.uss_kb));
  }
  void imprimir() const;
};

// Windows come and go while the tree is read; a vanished one is simply skipped.
int ignorar_erro(Display*, XErrorEvent*) { return 0; }

double mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  if (v.empty()) return 0;
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void Memorias::imprimir() const {
  std::printf(
      "  conectado e ocioso, diante da cópia da aba Jogar: PSS %.0f / %.0f KiB = %.2fx;  "
      "USS %.0f / %.0f KiB = %.2fx\n",
      mediana(pss[0]), mediana(pss[1]), mediana(pss[0]) / mediana(pss[1]), mediana(uss[0]), mediana(uss[1]),
      mediana(uss[0]) / mediana(uss[1]));
}

// The side that starts first in pair `i` (from 0): the launcher in the first, third, ... pair and
// the reference in the others, so neither side always gets the cooler caches or the quieter
// machine.
std::array<int, 2> ordem_do_par(int i) { return i % 2 == 0 ? std::array{0, 1} : std::array{1, 0}; }

struct Tempos {
  double entrar_ms, largura_ms, cpu_web_ms;
};

// The median of `v` with its smallest and largest values, "1.23x (1.10-1.41)".
std::string mediana_e_faixa(const std::vector<double>& v) {
  if (v.empty()) return "-";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2fx (%.2f-%.2f)", mediana(v), *std::min_element(v.begin(), v.end()),
                *std::max_element(v.begin(), v.end()));
  return buf;
}

// Each pair's times, its ratio with and without the page's own waits, and their medians with
// their spread, over all pairs and over the pairs of each order (which side went first moves
// the figures); for the launcher also when its window took the sign-in's size, how long the
// painting took after, and both sides' web process CPU time up to the painted sign-in.
void relatar_tempos(const std::vector<Tempos>& q, const std::vector<Tempos>& m) {
  std::vector<double> quorvel, minimo, razao, razao_sem_esperas, largura, depois, cpu_q, cpu_m;
  std::vector<double> por_ordem[2], por_ordem_sem_esperas[2];
  std::printf("\n%-5s %-9s %12s %12s %8s %14s %16s %17s\n", "par", "primeiro", "quorvel ms", "minimo ms", "razão",
              "sem as esperas", "largura + pintar", "CPU web q / m ms");
  for (size_t i = 0; i < q.size() && i < m.size(); ++i) {
    if (q[i].entrar_ms < 0 || m[i].entrar_ms <= 0) {
      std::printf("%-5zu (um dos lados não chegou ao entrar)\n", i + 1);
      continue;
    }
    const int primeiro = ordem_do_par(static_cast<int>(i))[0];
    quorvel.push_back(q[i].entrar_ms);
    minimo.push_back(m[i].entrar_ms);
    razao.push_back(q[i].entrar_ms / m[i].entrar_ms);
    razao_sem_esperas.push_back((q[i].entrar_ms - ESPERAS_DA_PAGINA_MS) / m[i].entrar_ms);
    por_ordem[primeiro].push_back(razao.back());
    por_ordem_sem_esperas[primeiro].push_back(razao_sem_esperas.back());
    largura.push_back(q[i].largura_ms);
    depois.push_back(q[i].entrar_ms - q[i].largura_ms);
    cpu_q.push_back(q[i].cpu_web_ms);
    cpu_m.push_back(m[i].cpu_web_ms);
    std::printf("%-5zu %-9s %12.1f %12.1f %7.2fx %13.2fx %9.1f + %5.1f %8.0f / %6.0f\n", i + 1,
                primeiro == 0 ? "quorvel" : "minimo", q[i].entrar_ms, m[i].entrar_ms, razao.back(),
                razao_sem_esperas.back(), largura.back(), depois.back(), cpu_q.back(), cpu_m.back());
  }
  const double tq = mediana(quorvel), tm = mediana(minimo);
  std::printf("\nmedianas de %zu pares (mediana, menor e maior razão):\n", razao.size());
  std::printf("  exec ao entrar pintado: quorvel %.1f ms / minimo %.1f ms; razão dos pares %s\n", tq, tm,
              mediana_e_faixa(razao).c_str());
  std::printf("  sem as esperas da página (%.0f ms): quorvel %.1f ms / minimo %.1f ms; razão dos pares %s\n",
              ESPERAS_DA_PAGINA_MS, tq - ESPERAS_DA_PAGINA_MS, tm, mediana_e_faixa(razao_sem_esperas).c_str());
  const char* ordens[2] = {"quorvel-minimo", "minimo-quorvel"};
  for (int k = 0; k < 2; ++k)
    std::printf("  pares %s (%zu): razão %s; sem as esperas %s\n", ordens[k], por_ordem[k].size(),
                mediana_e_faixa(por_ordem[k]).c_str(), mediana_e_faixa(por_ordem_sem_esperas[k]).c_str());
  std::printf("  a janela do launcher com a largura do entrar: %.1f ms; pintado %.1f ms depois\n", mediana(largura),
              mediana(depois));
  std::printf("  CPU do processo web até o entrar pintado: quorvel %.0f ms / minimo %.0f ms\n", mediana(cpu_q),
              mediana(cpu_m));
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  bool mapas = std::erase(args, "--smaps") > 0;
  if (args.size() < 2) {
    std::fprintf(stderr, "uso: %s <quorvel> <minimo> [pares] [--smaps]\n", argv[0]);
    return 2;
  }
  int vezes = args.size() > 2 ? std::atoi(args[2].c_str()) : 8;
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "sem DISPLAY\n");
    return 1;
  }
  XSetErrorHandler(&ignorar_erro);
  fs::path pasta = fs::temp_directory_path() / ("bench-inicio-" + std::to_string(getpid()));
  fs::create_directories(pasta / "rede");
  pid_t rede = 0;
  auto config = iniciar_rede(pasta / "rede", rede);
  if (!config) {
    std::fprintf(stderr, "a rede falsa não iniciou\n");
    return 1;
  }
  setenv("QUORVEL_CONFIG_TESTE", config->c_str(), 1);
  const fs::path pagina = copia_do_entrar(pasta);
  if (pagina.empty()) {
    std::fprintf(stderr, "web/index.html sem a etapa de entrar\n");
    return 1;
  }
  const fs::path jogar = copia_do_jogar(args[0], pasta / "copia");
  if (jogar.empty()) {
    std::fprintf(stderr, "a cópia da aba Jogar não foi feita (capturar.js)\n");
    return 1;
  }

  // The warm-up installs the client, so each measured start is a returning player's.
  Medida aquecimento = medir(args[0], std::nullopt, d, pasta / "quorvel", false, false);
  std::printf("aquecimento: entrar %.1f ms\n", aquecimento.entrar_ms);
  lembrar_email(pasta / "quorvel");
  if (aquecimento.entrar_ms < 0) {
    std::fprintf(stderr, "o launcher não chegou ao entrar\n");
    return 1;
  }

  std::vector<Tempos> t[2];
  std::vector<double> pss[2], rss[2];
  Memorias memorias;
  const char* nomes[2] = {"quorvel", "minimo"};
  if (vezes < 7) std::printf("(menos de 7 pares: as medianas servem só para conferir o bench)\n");
  for (int i = 0; i < vezes; ++i)
    for (int k : ordem_do_par(i)) {
      bool ultimo = mapas && i == vezes - 1;
      Medida m = k == 0 ? medir(args[0], std::nullopt, d, pasta / "quorvel", true, ultimo)
                        : medir(args[1], pagina, d, pasta / "minimo", false, ultimo);
      imprimir(nomes[k], m);
      if (k == 0) memorias.juntar(0, m);
      else memorias.juntar(1, medir_copia(args[1], jogar, d, pasta / "copia-perfil", ultimo));
      t[k].push_back({m.entrar_ms, m.largura_ms, m.cpu_web_ms});
      pss[k].push_back(static_cast<double>(m.pss_kb));
      rss[k].push_back(static_cast<double>(m.rss_kb));
    }
  relatar_tempos(t[0], t[1]);
  std::printf("  PSS ocioso: %.0f / %.0f KiB = %.2fx;  RSS %.0f / %.0f KiB = %.2fx\n", mediana(pss[0]), mediana(pss[1]),
              mediana(pss[0]) / mediana(pss[1]), mediana(rss[0]), mediana(rss[1]), mediana(rss[0]) / mediana(rss[1]));
  memorias.imprimir();
  XCloseDisplay(d);
  kill(rede, SIGTERM);
  waitpid(rede, nullptr, 0);
  fs::remove_all(pasta);
}
