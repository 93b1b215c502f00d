#include "jogo/lancamento.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <map>
#include <regex>
#include <system_error>
#include <thread>

#include "agente/agente.hpp"
#include "api/codigos.hpp"
#include "api/jogador.hpp"
#include "comum/arquivos.hpp"
#include "comum/cripto.hpp"
#include "comum/json.hpp"
#include "comum/registro.hpp"
#include "comum/threads.hpp"
#include "comum/utf8.hpp"
#include "instalador/plano.hpp"
#include "jogo/config_jogo.hpp"
#include "jogo/estado_do_jogo.hpp"
#include "jogo/propriedades.hpp"

extern char** environ;

namespace jogo {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view BIBLIOTECAS_PADRAO[] = {
    "launchwrapper-1.5.jar",
    "jopt-simple-4.5.jar",
    "asm-all-4.1.jar",
    "lwjgl-2.9.4-nightly-20150209.jar",
    "lwjgl_util-2.9.4-nightly-20150209.jar",
    "jinput-2.0.5.jar",
    "jutils-1.0.0.jar",
};

// "Exists" means its metadata can be read.
bool existe(const fs::path& p) {
  std::error_code ec;
  return fs::exists(p, ec);
}

std::string_view sem_espacos_a_esquerda(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\f')) s.remove_prefix(1);
  return s;
}

bool eh_linha_de_servidor(std::string_view linha) {
  linha = sem_espacos_a_esquerda(linha);
  if (linha.size() < 9 || !linha.starts_with("servidor")) return false;
  char c = linha[8];
  return c == '=' || c == ':' || c == ' ' || c == '\t' || c == '\f';
}

constexpr std::string_view ENTRE_DE_NOVO = "Entre na sua conta de novo para jogar.";

ResultadoJogo falha(std::string mensagem, std::string comando = {}, bool atualizar = false) {
  return {.ok = false, .mensagem = std::move(mensagem), .comando_seguro = std::move(comando), .atualizar = atualizar};
}

// Windows FILETIME units: 100 ns since 1601-01-01.
std::uint64_t agora_em_filetime() {
  timespec t{};
  ::clock_gettime(CLOCK_REALTIME, &t);
  return (static_cast<std::uint64_t>(t.tv_sec) + 11'644'473'600ull) * 10'000'000ull +
         static_cast<std::uint64_t>(t.tv_nsec) / 100;
}

// Writes all of `dados`, giving up after `prazo`: a child that never reads (no agent) must not
// hold the main thread, and a child already gone must not kill the launcher with SIGPIPE.
void escrever_tudo(int fd, std::string_view dados, std::chrono::milliseconds prazo) {
  sigset_t pipe_sinal, anterior;
  sigemptyset(&pipe_sinal);
  sigaddset(&pipe_sinal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_sinal, &anterior);
  const auto fim = std::chrono::steady_clock::now() + prazo;
  bool quebrou = false;
  while (!dados.empty()) {
    ssize_t n = ::write(fd, dados.data(), dados.size());
    if (n > 0) {
      dados.remove_prefix(static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(fim - std::chrono::steady_clock::now());
      if (resta.count() <= 0) break;
      pollfd p{.fd = fd, .events = POLLOUT, .revents = 0};
      if (::poll(&p, 1, static_cast<int>(resta.count())) < 0 && errno != EINTR) break;
      continue;
    }
    quebrou = n < 0 && errno == EPIPE;
    break;
  }
  if (quebrou) {
    // The blocked SIGPIPE is pending on this thread: take it before unblocking.
    timespec zero{};
    while (sigtimedwait(&pipe_sinal, nullptr, &zero) == SIGPIPE) {}
  }
  pthread_sigmask(SIG_SETMASK, &anterior, nullptr);
}

struct Filho {
  pid_t pid = -1;
  int entrada = -1;  // write end of the child's standard input
};

// Starts the process in a session of its own, in `pasta`, with only 0, 1 and 2 open.
std::expected<Filho, int> iniciar_processo(const fs::path& java, const std::vector<std::string>& argumentos,
                                           const fs::path& pasta, const std::vector<std::string>& ambiente) {
  int tubo[2];
  if (::pipe2(tubo, O_CLOEXEC) != 0) return std::unexpected(errno);

  std::vector<std::string> argv_texto;
  argv_texto.reserve(argumentos.size() + 1);
  argv_texto.push_back(java.string());
  argv_texto.insert(argv_texto.end(), argumentos.begin(), argumentos.end());
  std::vector<char*> argv, envp;
  for (auto& a : argv_texto) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> ambiente_copia = ambiente;
  for (auto& e : ambiente_copia) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t acoes;
  posix_spawnattr_t atributos;
  posix_spawn_file_actions_init(&acoes);
  posix_spawnattr_init(&atributos);
  posix_spawn_file_actions_adddup2(&acoes, tubo[0], STDIN_FILENO);
  // Above all the local endpoint's listening socket must not live on in the game.
  posix_spawn_file_actions_addclosefrom_np(&acoes, 3);
  posix_spawn_file_actions_addchdir_np(&acoes, pasta.c_str());
  sigset_t vazio, todos;
  sigemptyset(&vazio);
  sigfillset(&todos);
  posix_spawnattr_setsigmask(&atributos, &vazio);
  posix_spawnattr_setsigdefault(&atributos, &todos);
  posix_spawnattr_setflags(&atributos, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  pid_t pid = -1;
  int erro = java.has_parent_path() ? ::posix_spawn(&pid, java.c_str(), &acoes, &atributos, argv.data(), envp.data())
                                    : ::posix_spawnp(&pid, java.c_str(), &acoes, &atributos, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&acoes);
  posix_spawnattr_destroy(&atributos);
  ::close(tubo[0]);
  if (erro != 0) {
    ::close(tubo[1]);
    return std::unexpected(erro);
  }
  ::fcntl(tubo[1], F_SETFL, ::fcntl(tubo[1], F_GETFL) | O_NONBLOCK);
  return Filho{pid, tubo[1]};
}

// The player's words for why the runtime did not start; the system's text goes to the
// diagnostic line.
std::string texto_do_erro(const fs::path& java, int erro) {
  comum::registrar("arquivos", java.string() + ": " + std::system_category().message(erro));
  return comum::palavras_do_erro(erro);
}

}  // namespace

comum::json_ordenado para_json(const ResultadoJogo& r) {
  comum::json_ordenado j = comum::json_ordenado::object();
  j["ok"] = r.ok;
  j["mensagem"] = r.mensagem;
  j["comando_seguro"] = r.comando_seguro;
  j["jvm"] = r.jvm;
  j["atualizar"] = r.atualizar;
  if (r.reparar) j["reparar"] = true;
  return j;
}

std::string limpar_valor_stdin(std::string_view texto) {
  std::string saida;
  saida.reserve(texto.size());
  size_t i = 0;
  while (i < texto.size()) {
    auto c = static_cast<unsigned char>(texto[i]);
    if (c < 0x20 || c == 0x7F) {
      ++i;
      continue;
    }
    // C1 controls are U+0080..U+009F, encoded as C2 80..C2 9F.
    if (c == 0xC2 && i + 1 < texto.size()) {
      auto d = static_cast<unsigned char>(texto[i + 1]);
      if (d >= 0x80 && d <= 0x9F) {
        i += 2;
        continue;
      }
    }
    saida.push_back(texto[i++]);
  }
  return saida;
}

fs::path escolher_java(const sistema::Raiz& raiz) {
  // The runtime's launcher as the installer lays it out.
  const fs::path relativo = instalador::plataforma_do_produto().java;
  if (auto p = raiz.java() / relativo; existe(p)) return p;
  if (const char* home = std::getenv("JAVA_HOME"); home && *home) {
    if (auto p = fs::path(home) / relativo; existe(p)) return p;
  }
  return "java";
}

std::uint32_t memoria_do_jogo(std::uint32_t pedida) { return std::clamp<std::uint32_t>(pedida, 1024, 4096); }

std::string classpath_do_jogo(const sistema::Raiz& raiz) {
  std::vector<std::string> nomes;
  if (auto texto = comum::ler_arquivo(raiz.lista_de_bibliotecas())) {
    for (const auto& linha : comum::linhas_de_texto(*texto))
      if (auto nome = aparar(linha); !nome.empty()) nomes.emplace_back(nome);
  }
  if (nomes.empty()) nomes.assign(std::begin(BIBLIOTECAS_PADRAO), std::end(BIBLIOTECAS_PADRAO));
  std::string cp;
  for (const auto& nome : nomes) cp += (raiz.bibliotecas() / nome).string() + ":";
  return cp + raiz.cliente_jar().string();
}

std::vector<std::string> argumentos_do_jogo(const sistema::Raiz& raiz, const std::string& nick,
                                            std::uint32_t memoria_mb, int porta_local) {
  const std::uint32_t m = memoria_do_jogo(memoria_mb);
  std::vector<std::string> a = {
      "-Xmx" + std::to_string(m) + "M",
      "-Xms" + std::to_string(m / 2) + "M",
      "-XX:+UnlockExperimentalVMOptions",
      "-XX:+UseG1GC",
      "-XX:G1NewSizePercent=20",
      "-XX:G1ReservePercent=20",
      "-XX:MaxGCPauseMillis=50",
      "-XX:G1HeapRegionSize=32M",
      "-Djava.net.preferIPv4Stack=true",
      "-Djava.library.path=" + raiz.nativos().string(),
      "-Dquorvel.pasta=" + raiz.pasta().string(),
      // The build's port, so that the agent's ticket renewal reaches this launcher's endpoint.
      "-Dquorvel.porta=" + std::to_string(porta_local),
  };
  if (auto jar = raiz.agente_jar(); existe(jar)) a.push_back("-javaagent:" + jar.string());
  a.insert(a.end(), {"-cp", classpath_do_jogo(raiz), "net.minecraft.launchwrapper.Launch", nick, "0", "--gameDir",
                     raiz.pasta().string(), "--assetsDir", raiz.recursos().string()});
  return a;
}

std::optional<std::string> texto_com_linha_de_servidor(std::string_view texto, std::string_view endereco_servidor) {
  std::string desejada = "servidor=";
  for (char c : endereco_servidor) {
    if (c == ':') desejada += '\\';
    desejada += c;
  }
  bool mudou = false, achou = false;
  std::vector<std::string> saida;
  for (auto& linha : comum::linhas_de_texto(texto)) {
    if (!eh_linha_de_servidor(linha)) {
      saida.push_back(std::move(linha));
      continue;
    }
    if (achou) {
      mudou = true;
      continue;
    }
    achou = true;
    if (linha != desejada) mudou = true;
    saida.push_back(desejada);
  }
  if (!achou) {
    saida.push_back(desejada);
    mudou = true;
  }
  if (!mudou) return std::nullopt;
  std::string r;
  for (auto& l : saida) r += l + "\n";
  return r;
}

void atualizar_linha_de_servidor(const sistema::Raiz& raiz, std::string_view endereco_servidor) {
  auto texto = comum::ler_arquivo(raiz.config_properties());
  if (!texto || !comum::utf8_valido(*texto)) return;
  if (auto novo = texto_com_linha_de_servidor(*texto, endereco_servidor)) (void)regravar_config_properties(raiz, *novo);
}

void aplicar_opcoes_pendentes(const sistema::Raiz& raiz) {
  const auto pendentes = raiz.opcoes_pendentes();
  auto texto = comum::ler_arquivo(pendentes);
  if (!texto || !comum::utf8_valido(*texto)) return;
  std::map<std::string, std::string> novos;
  LeitorDeOpcoesPendentes leitor(*texto);
  while (auto par = leitor.ler_opcoes_pendentes()) novos[std::move(par->first)] = std::move(par->second);

  const auto opcoes = raiz.options_txt();
  std::string atual;
  std::error_code ec;
  if (fs::exists(opcoes, ec)) {
    auto lido = comum::ler_arquivo(opcoes);
    if (!lido) return;  // keep both files for a later launch
    // Read as bytes: the merge touches only the pending keys' lines, so any other line,
    // valid UTF-8 or not, is kept exactly.
    atual = std::move(*lido);
  } else if (ec) {
    return;
  }
  if (!gravar_options_txt(raiz, mesclar_linhas(atual, ':', novos))) return;
  fs::remove(pendentes, ec);
}

std::vector<std::string> ambiente_do_jogo(const char* const* ambiente, int placas_de_video) {
  std::vector<std::string> r;
  bool tem_preferencia = false;
  for (auto* e = ambiente; e && *e; ++e) {
    std::string_view v(*e);
    if (v.starts_with("DRI_PRIME=")) tem_preferencia = true;
    r.emplace_back(v);
  }
  if (!tem_preferencia && placas_de_video > 1) r.emplace_back("DRI_PRIME=1");
  return r;
}

int contar_placas_de_video() {
  static const std::regex placa("card[0-9]+");
  int n = 0;
  std::error_code ec;
  for (fs::directory_iterator it("/sys/class/drm", ec), fim; !ec && it != fim; it.increment(ec))
    if (std::regex_match(it->path().filename().string(), placa)) ++n;
  return n;
}

std::string gerar_segredo() {
  std::array<std::uint8_t, 64> aleatorio{};
  comum::bytes_aleatorios(aleatorio);
  std::string entrada(reinterpret_cast<const char*>(aleatorio.data()), aleatorio.size());
  entrada += std::to_string(agora_em_filetime());
  entrada += std::to_string(::getpid());
  return comum::sha256_hex(entrada);
}

void vigiar_jogo(pid_t filho, sistema::Aplicacao& app) {
  std::optional<int> codigo;
  int estado = 0;
  pid_t r;
  do {
    r = ::waitpid(filho, &estado, 0);
  } while (r < 0 && errno == EINTR);
  if (r == filho) {
    if (WIFEXITED(estado)) codigo = WEXITSTATUS(estado);
    else if (WIFSIGNALED(estado)) codigo = 128 + WTERMSIG(estado);
  }
  jogo_rodando.store(false);
  segredo_de_lancamento().definir(std::nullopt);
  app.definir_dica_bandeja("Quorvel");
  app.mostrar_janela_principal();
  app.emitir("jogo-fechou", codigo ? std::to_string(*codigo) : "null");
}

ResultadoJogo lancar_jogo(const sistema::Raiz& raiz, const std::string& nick, const std::string& bilhete,
                          std::uint32_t memoria_mb, bool servidor_local, int porta_local, sistema::Aplicacao& app,
                          const std::function<void()>& reservado) {
  // The nick is an argument of its own: "--gameDir=/x" or a blank would be read as options.
  if (!api::nick_valido(nick)) return falha(std::string(ENTRE_DE_NOVO));
  const fs::path java = escolher_java(raiz);                                        // L1
  const auto argumentos = argumentos_do_jogo(raiz, nick, memoria_mb, porta_local);  // L2–L4
  std::string comando = java.string();                                              // L5
  for (const auto& a : argumentos) comando += " " + a;

  // `reservado` runs once the running flag is claimed, or when the launch stops before that.
  struct Reserva {
    const std::function<void()>& aviso;
    bool feita = false;
    void operator()() {
      if (!feita && aviso) aviso();
      feita = true;
    }
    ~Reserva() { (*this)(); }
  } reserva{reservado};
  if (!existe(raiz.cliente_jar())) {  // L6
    // The class-path list is written at the end of a complete install: without it the client
    // was never installed; with it, a file of the installed client went away.
    auto r = existe(raiz.lista_de_bibliotecas())
                 ? falha(
                       "Sumiu um arquivo do cliente instalado (cliente.jar). Clique em REPARAR para conferir o "
                       "cliente de novo.",
                       comando)
                 : falha("O cliente ainda não foi baixado. Feche e abra o launcher com internet.", comando);
    r.reparar = true;
    return r;
  }
  if (jogo_rodando.exchange(true)) return falha("O jogo já está aberto.", comando);
  reserva();
  const bool absoluto = java.is_absolute();
  if (absoluto && !existe(java)) {
    jogo_rodando.store(false);
    return falha("Java não encontrado em " + java.string(), comando);
  }

  // L7: the graphics preference goes into the child's environment.
  auto ambiente = absoluto ? ambiente_do_jogo(environ, contar_placas_de_video()) : ambiente_do_jogo(environ, 0);

  auto filho = iniciar_processo(java, argumentos, raiz.pasta(), ambiente);  // L8
  if (!filho) {
    jogo_rodando.store(false);
    if (absoluto) return falha("Não consegui subir a JVM: " + texto_do_erro(java, filho.error()), comando);
    return falha("Java não encontrado. Feche e abra o launcher com internet para ele baixar o Java do jogo.", comando);
  }

  std::string segredo;  // L9
  if (servidor_local) {
    segredo = gerar_segredo();
    segredo_de_lancamento().definir(segredo);
  }

  // L10: the agent waits about 3 s for these lines; waiting longer only holds the main thread.
  const std::string entrada = "B=" + limpar_valor_stdin(bilhete) + "\nS=" + limpar_valor_stdin(segredo) + "\n";
  escrever_tudo(filho->entrada, entrada, std::chrono::seconds(3));
  ::close(filho->entrada);

  comum::iniciar_thread_solta([pid = filho->pid, &app] { vigiar_jogo(pid, app); });                         // L11
  return {.ok = true, .mensagem = "Cliente iniciado.", .comando_seguro = std::move(comando), .jvm = true};  // L12
}

ResultadoJogo iniciar_jogo(const sistema::Raiz& raiz, std::uint32_t memoria_mb, const FontesDoLancamento& f,
                           sistema::Aplicacao& app) {
  auto nick = f.nick();
  if (!nick || !api::nick_valido(*nick)) return falha(std::string(ENTRE_DE_NOVO));
  auto bilhete = f.bilhete();
  if (!bilhete)
    return falha(f.mensagem_de_erro(bilhete.error()), {}, bilhete.error() == api::erro::launcher_desatualizado);

  (void)agente::gravar_agente(raiz.pasta());
  // From the settings file to the claim of the running flag a save waits, so that it lands either
  // before the game reads its files or in the pending options; the lock is let go before the
  // process start and the tray, which waits for the main thread.
  std::unique_lock<std::mutex> arquivos;
  if (f.trava_dos_arquivos) arquivos = std::unique_lock(*f.trava_dos_arquivos);
  restaurar_config_properties(raiz);
  // A running game reads these files; its pending options wait for it to close.
  if (!jogo_rodando.load()) {
    atualizar_linha_de_servidor(raiz, f.endereco_servidor);
    aplicar_opcoes_pendentes(raiz);
  }
  auto soltar = [&arquivos] {
    if (arquivos.owns_lock()) arquivos.unlock();
  };
  auto r = lancar_jogo(raiz, *nick, *bilhete, memoria_mb, f.servidor_local_ligado(), f.porta_local, app, soltar);
  soltar();
  if (r.jvm) app.definir_dica_bandeja("Quorvel · jogando");
  return r;
}

}  // namespace jogo
