#pragma once
// Starting the game: the command's checks and file refreshes, the Java command line, the
// child process with the ticket and secret on its standard input, and the watcher that
// brings the launcher back when the game ends.
#include <sys/types.h>

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "comum/json_fwd.hpp"
#include "configuracao/configuracao.hpp"
#include "sistema/aplicacao.hpp"
#include "sistema/raiz.hpp"

namespace jogo {

struct ResultadoJogo {
  bool ok = false;
  std::string mensagem;
  std::string comando_seguro;  // never holds the ticket or the secret
  bool jvm = false;
  bool atualizar = false;
  // A client file is missing: the page offers the client check (sent only when true).
  bool reparar = false;
};
comum::json_ordenado para_json(const ResultadoJogo& r);

// What the launch needs of the rest of the launcher.
struct FontesDoLancamento {
  std::function<std::optional<std::string>()> nick;
  std::function<std::expected<std::string, std::string>()> bilhete;  // error: the API's code
  std::function<std::string(std::string_view codigo)> mensagem_de_erro;
  std::function<bool()> servidor_local_ligado;
  std::string endereco_servidor;                        // "host:port"
  int porta_local = configuracao::atual().porta_local;  // the agent asks this endpoint for tickets
  // The lock the settings saves take around their writes. Held from the settings file to the claim of
  // the running flag only, never while the ticket, the process start or the main thread is waited for.
  std::mutex* trava_dos_arquivos = nullptr;
};

// The whole command; `raiz` is the data root.
ResultadoJogo iniciar_jogo(const sistema::Raiz& raiz, std::uint32_t memoria_mb, const FontesDoLancamento& f,
                           sistema::Aplicacao& app);

// From the Java choice to the watcher's start. `reservado` runs once the running flag is claimed
// (or the launch stopped before that), before the process is started.
ResultadoJogo lancar_jogo(const sistema::Raiz& raiz, const std::string& nick, const std::string& bilhete,
                          std::uint32_t memoria_mb, bool servidor_local, int porta_local, sistema::Aplicacao& app,
                          const std::function<void()>& reservado = {});

// ---- Pieces, public for the tests ----

// Drops code points below 0x20 and from 0x7F to 0x9F.
std::string limpar_valor_stdin(std::string_view texto);

// R/java/bin/java, else $JAVA_HOME/bin/java, else the bare name found on the path.
std::filesystem::path escolher_java(const sistema::Raiz& raiz);

// The requested heap clamped to 1024..4096 MiB.
std::uint32_t memoria_do_jogo(std::uint32_t pedida);

// The class path: the libraries named in bibliotecas.txt (or the seven defaults), then cliente.jar.
std::string classpath_do_jogo(const sistema::Raiz& raiz);

// The JVM and game arguments, in order (no program name); `porta_local` is handed to the agent.
std::vector<std::string> argumentos_do_jogo(const sistema::Raiz& raiz, const std::string& nick,
                                            std::uint32_t memoria_mb, int porta_local);

// Points the agent's config.properties at the game server; the file is never created here.
void atualizar_linha_de_servidor(const sistema::Raiz& raiz, std::string_view endereco_servidor);
// The text with its server lines replaced, or nothing when it already holds exactly the wanted one.
std::optional<std::string> texto_com_linha_de_servidor(std::string_view texto, std::string_view endereco_servidor);

// Merges opcoes-pendentes.txt into options.txt and deletes it.
void aplicar_opcoes_pendentes(const sistema::Raiz& raiz);

// The child's environment: ours, plus DRI_PRIME=1 when there are several GPUs and the user
// set no preference.
std::vector<std::string> ambiente_do_jogo(const char* const* ambiente, int placas_de_video);
int contar_placas_de_video();

// 64 lower-case hex characters, fresh for each launch.
std::string gerar_segredo();

// Waits for the child on its own thread, then clears the running state and tells the page.
void vigiar_jogo(pid_t filho, sistema::Aplicacao& app);

}  // namespace jogo
