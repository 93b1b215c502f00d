/*
 * Sets up the main window and the tray, and takes the launcher from start to quit. The setup step
 * builds the tray, starts the protocol registration on the blocking pool and then hands the
 * listening socket to a detached accept thread. A close request only hides the window; the tray's
 * `fechar` item runs the quit flow. Showing the window and changing the tooltip are carried to the
 * main thread, and tray texts read the taken port from a shared atomic, stored before the tray
 * exists.
 */
#include "app/janela_bandeja.hpp"

#include <future>

#include "api/sessao.hpp"
#include "configuracao/configuracao.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "comum/arquivos.hpp"
#include "comum/execucao.hpp"
#include "comum/temporarios.hpp"
#include "comum/threads.hpp"

extern char** environ;

namespace app {

std::atomic<bool> servidor_local_ligado{false};
std::atomic<int> porta_local_ocupada{0};

namespace {
constexpr const char* PRINCIPAL = "principal";

// One Exec argument, quoted: `"`, backquote, `$` and backslash escaped inside the quotes, `%`
// doubled, then every backslash doubled again for the file's string escaping.
std::optional<std::string> argumento_exec(const std::string& s) {
  // For example `/a$b` becomes `"/a\\$b"`: reading the file's string leaves `\$`, and reading the
  // quoted argument leaves `$`.
  std::string q = "\"";
  for (char c : s) {
    // A line break would end the Exec line and turn the rest of the path into lines of its own, so
    // no entry is made.
    if (c == '\n' || c == '\r' || c == '\0') return std::nullopt;
    if (c == '"' || c == '`' || c == '$') {
      q += "\\\\";
      q += c;
    } else if (c == '\\') {
      // One backslash becomes four: the file's string reading halves them to two, the quoting to
      // one.
      q += "\\\\\\\\";
    } else if (c == '%') {
      // A single `%` would start a field code such as `%u`.
      q += "%%";
    } else {
      q += c;
    }
  }
  return q + "\"";
}

std::filesystem::path pasta_de_dados() {
  // A relative XDG_DATA_HOME is ignored, as the base directory specification asks; with no usable
  // HOME either, the empty path tells the caller to give up.
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/') return x;
  if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / ".local" / "share";
  return {};
}
}  // namespace

std::optional<std::string> entrada_desktop(const std::filesystem::path& executavel) {
  auto exec = argumento_exec(executavel.string());
  if (!exec) return std::nullopt;
  // `%u` stays outside the quoted path, since field codes are not expanded inside quotes.
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Quorvel\n"
         "Comment=Launcher oficial do Quorvel\n"
         "Exec=" +
         *exec +
         " %u\n"
         "Terminal=false\n"
         "NoDisplay=true\n"
         "MimeType=x-scheme-handler/quorvel;\n";
}

namespace {
std::atomic<int> registros_em_curso{0};
}  // namespace

int registros_de_protocolo_em_curso() { return registros_em_curso.load(); }

void registrar_protocolo() {
  auto exe = comum::caminho_do_executavel();
  if (!exe) return;
  auto texto = entrada_desktop(*exe);
  auto pasta = pasta_de_dados();
  if (!texto || pasta.empty()) return;
  // The file is flushed to disk, which beside an install's downloads takes seconds.
  registros_em_curso.fetch_add(1);
  comum::executar_bloqueante([pasta = std::move(pasta), texto = std::move(*texto)] {
    // Lowers the count on each way out of the task, early returns included, and after the child is
    // reaped.
    struct Fim {
      ~Fim() { registros_em_curso.fetch_sub(1); }
    } fim;
    std::error_code ec;
    std::filesystem::create_directories(pasta / "applications", ec);
    if (ec) return;
    // Every start writes it again, over what a killed start may have left at the temporary name.
    const auto entrada = pasta / "applications" / "quorvel.desktop";
    if (!comum::substituir_arquivo(entrada, comum::com_sufixo(entrada, comum::SUFIXO_TEMPORARIO), texto)) return;

    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    // The child gets /dev/null for its three standard streams, so its messages stay out of the
    // launcher's own output.
    posix_spawn_file_actions_addopen(&acoes, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&acoes, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&acoes, 2, "/dev/null", O_WRONLY, 0);
    // argv takes pointers to non-const char, so the words live in writable arrays.
    char a0[] = "xdg-mime", a1[] = "default", a2[] = "quorvel.desktop", a3[] = "x-scheme-handler/quorvel";
    char* argv[] = {a0, a1, a2, a3, nullptr};
    pid_t pid = 0;
    int r = posix_spawnp(&pid, "xdg-mime", &acoes, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&acoes);
    // Its outcome does not matter; this pool thread reaps it.
    if (r == 0) waitpid(pid, nullptr, 0);
  });
}

casca::Janela* janela_principal(casca::Casca& c) { return c.janela(PRINCIPAL); }

void mostrar_janela_principal(casca::Casca& c) {
  // The window is looked up inside the task, on the main thread, because the lookup is not allowed
  // elsewhere. The task may run after this function returns, so it holds only the shell's
  // reference.
  auto agir = [&c] {
    if (auto* j = janela_principal(c)) {
      (void)j->desminimizar();
      (void)j->mostrar();
      (void)j->focar();
    }
  };
  if (c.na_principal()) agir();
  else c.executar_na_principal(agir);
}

namespace {

// The taken port stays in every tray text, also the one a game's end puts back.
std::string com_a_porta_ocupada(std::string dica) {
  if (const int porta = porta_local_ocupada.load(); porta > 0)
    dica += " · a porta local " + std::to_string(porta) + " está ocupada por outro programa";
  return dica;
}

}  // namespace

void definir_dica_bandeja(casca::Casca& c, const std::string& texto) {
  c.executar_na_principal_e_esperar([&c, t = com_a_porta_ocupada(texto)] { c.definir_dica_bandeja(PRINCIPAL, t); });
}

casca::Resultado<void> configurar_app(casca::Casca& c, int escuta, LacoDeEscuta laco, int porta_ocupada) {
  if (auto* j = janela_principal(c)) (void)j->centralizar();
  // Stored before the tray is created, whose first tooltip already reads it; a negative port
  // counts as none.
  porta_local_ocupada.store(porta_ocupada > 0 ? porta_ocupada : 0);
  auto b = c.criar_bandeja(PRINCIPAL, com_a_porta_ocupada(c.contexto().nome_produto),
                           {{"alternar", "Maximizar/Minimizar"}, {"fechar", "Fechar"}});
  if (!b) {
    if (escuta >= 0) close(escuta);
    return b;
  }
  registrar_protocolo();
  if (escuta >= 0 && laco) {
    servidor_local_ligado.store(true);
    comum::iniciar_thread_solta([escuta, laco = std::move(laco)] { laco(escuta); });
  }
  return {};
}

void tratar_evento_janela(casca::Casca& c, const std::string& rotulo, casca::EventoDeJanela& ev) {
  if (ev.tipo != casca::EventoDeJanela::Tipo::pedido_de_fechar) return;
  // Without this the window would close, and the tray would have nothing left to show again.
  ev.impedir = true;
  if (auto* j = c.janela(rotulo)) (void)j->esconder();
}

void tratar_menu_bandeja(casca::Casca& c, const std::string& id_item) {
  if (id_item == "fechar") {
    encerrar_launcher(c);
  } else if (id_item == "alternar") {
    auto* j = janela_principal(c);
    if (!j) return;
    auto v = j->visivel();
    // Hidden only when it is known to be visible; a failed query shows it instead.
    if (v && *v) (void)j->esconder();
    else mostrar_janela_principal(c);
  }
}

void tratar_clique_bandeja(casca::Casca& c, casca::EventoDeBandeja ev) {
  if (ev == casca::EventoDeBandeja::clique_secundario) mostrar_janela_principal(c);
}

void encerrar_launcher(casca::Casca& c, std::function<void()> sair_da_conta, std::chrono::milliseconds espera,
                       std::function<void()> vigia) {
  // Hidden first, as the wait below blocks the main thread.
  if (auto* j = janela_principal(c)) (void)j->esconder();
  // The logout runs on its own thread; a slow or absent API holds the quit at most `espera`.
  auto sinal = std::make_shared<std::promise<void>>();
  // The promise is shared with the thread, which may still be signing out after the wait has given
  // up and this function has returned.
  auto chegou = sinal->get_future();
  comum::iniciar_thread_solta([sair_da_conta = std::move(sair_da_conta), sinal] {
    sair_da_conta();
    sinal->set_value();
  });
  (void)chegou.wait_for(espera);
  c.remover_bandeja(PRINCIPAL);
  // Started after the wait, so its time covers only the shell's exit: with a hung logout, 2 s and
  // then 3 s more.
  comum::iniciar_thread_solta(std::move(vigia));
  // If the shell does not accept the exit, the process ends here without waiting for the watchdog.
  if (!c.sair(0)) std::_Exit(0);
}

void encerrar_launcher(casca::Casca& c) {
  encerrar_launcher(
      c, [] { api::encerrar_sessao(configuracao::atual()); }, std::chrono::seconds(2),
      [] {
        std::this_thread::sleep_for(std::chrono::seconds(3));
        std::_Exit(0);
      });
}

}  // namespace app
