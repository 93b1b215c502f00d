/*
 * Finds, downloads, checks and installs a newer launcher from signed manifests. montar validates
 * the settings once and yields the Atualizador; verificar asks the manifest addresses in turn and
 * returns a Lancamento when the comparator accepts its version, and instalar takes that Lancamento
 * to the end. instalar writes a temporary file next to the executable through baixar, checks its
 * signature and trusted comment, and only then puts it in place. It then starts a child that waits
 * for this process to end before running the new file. Errors travel back as Portuguese text for
 * the player.
 */
#include "casca/atualizador.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "comum/arquivos.hpp"
#include "comum/json.hpp"
#include "comum/registro.hpp"
#include "comum/temporarios.hpp"

extern char** environ;

namespace casca::atualizador {

namespace {

namespace fs = std::filesystem;

// An empty string does not count as digits, and neither does a sign or a space, so numero refuses
// "", "+5" and " 5".
bool so_digitos(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

std::optional<std::uint64_t> numero(std::string_view s) {
  if (!so_digitos(s)) return std::nullopt;
  std::uint64_t v = 0;
  // from_chars reports overflow as an error, so 18446744073709551616, one past the 64-bit maximum,
  // gives nothing instead of a wrapped value.
  auto [fim, erro] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (erro != std::errc() || fim != s.data() + s.size()) return std::nullopt;
  return v;
}

// Dot-separated identifiers of [0-9A-Za-z-]; numeric pre-release identifiers without leading zeros.
bool identificadores_validos(std::string_view s, bool pre_release) {
  if (s.empty()) return false;
  for (;;) {
    auto p = s.find('.');
    std::string_view id = s.substr(0, p);
    // Catches a leading, doubled or trailing dot: for "a." the second turn finds s empty and so an
    // empty identifier.
    if (id.empty()) return false;
    for (char c : id)
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-')) return false;
    // "0" and "0a" pass but "01" does not. Build metadata comes with pre_release false, so "+001"
    // is accepted.
    if (pre_release && so_digitos(id) && id.size() > 1 && id[0] == '0') return false;
    if (p == std::string_view::npos) return true;
    s.remove_prefix(p + 1);
  }
}

// One of the three version numbers: "0" and "10" are read, "01" and "" are not.
std::optional<std::uint64_t> numero_da_versao(std::string_view s) {
  if (s.size() > 1 && s[0] == '0') return std::nullopt;
  return numero(s);
}

// The pointer leads into the caller's document and is valid only while that lives. Callers check
// that objeto is a JSON object first.
const comum::json* membro(const comum::json& objeto, const std::string& chave) {
  return objeto.contains(chave) ? &objeto[chave] : nullptr;
}

// The player's words for a system error; the system's own text goes to the diagnostic line.
std::string texto_do_erro(int e) {
  comum::registrar("atualizacao", std::string("erro do sistema: ") + std::strerror(e));
  return comum::palavras_do_erro(e);
}

// Content-Length as a number, or nothing when absent or unreadable.
std::optional<std::uint64_t> tamanho_anunciado(const comum::http::Resposta& cabeca) {
  auto v = cabeca.cabecalho("content-length");
  if (!v) return std::nullopt;
  return numero(*v);
}

// The player's log gets the cause in Portuguese, not libcurl's text; a time-out is named by
// the caller, who knows which bound it was.
std::string texto_da_rede(const comum::http::Erro& e) {
  using comum::http::Falha;
  // The last two cases fall to the general text. baixar names the reasons for which it stopped a
  // transfer itself before it comes here.
  switch (e.falha) {
    case Falha::conexao: return "a conexão com o servidor caiu ou não abriu";
    case Falha::tls: return "a conexão segura com o servidor falhou";
    case Falha::url_invalida: return "endereço inválido";
    case Falha::redirecionamentos_demais:
    case Falha::redirecionamento_recusado: return e.texto;  // already ours
    case Falha::tempo_esgotado: return "o servidor não respondeu a tempo";
    case Falha::abortado:
    case Falha::outra: break;
  }
  return "erro de rede";
}

std::string texto_do_piso(const RitmoDoDownload& ritmo) {
  return "o servidor mandou menos de " + std::to_string(ritmo.taxa_minima) + " bytes/s por " +
         std::to_string(ritmo.janela.count()) + " s";
}

// The running executable's permission bits, executable for its owner; 0755 when unknown.
mode_t modo_do_executavel(const fs::path& exe) {
  struct stat st {};
  if (::stat(exe.c_str(), &st) != 0) return 0755;
  // The mask drops the set-user-ID, set-group-ID and sticky bits, and the owner always gets read,
  // write and execute: 0555 becomes 0755, 0644 becomes 0744.
  return (st.st_mode & 0777) | S_IRUSR | S_IWUSR | S_IXUSR;
}

}  // namespace

std::optional<Versao> ler_versao(std::string_view texto) {
  Versao v;
  // The build part is cut first because it may hold hyphens: in "1.2.3+a-b" the hyphen must not
  // start a pre-release. The pre-release then begins at the first hyphen left, so "1.2.3-rc-1"
  // gives "rc-1".
  if (auto mais = texto.find('+'); mais != std::string_view::npos) {
    v.build = std::string(texto.substr(mais + 1));
    if (!identificadores_validos(v.build, false)) return std::nullopt;
    texto = texto.substr(0, mais);
  }
  if (auto menos = texto.find('-'); menos != std::string_view::npos) {
    v.pre = std::string(texto.substr(menos + 1));
    if (!identificadores_validos(v.pre, true)) return std::nullopt;
    texto = texto.substr(0, menos);
  }
  auto p1 = texto.find('.');
  auto p2 = p1 == std::string_view::npos ? p1 : texto.find('.', p1 + 1);
  if (p2 == std::string_view::npos) return std::nullopt;
  auto a = numero_da_versao(texto.substr(0, p1));
  auto b = numero_da_versao(texto.substr(p1 + 1, p2 - p1 - 1));
  auto c = numero_da_versao(texto.substr(p2 + 1));
  if (!a || !b || !c) return std::nullopt;
  v.maior = *a;
  v.menor = *b;
  v.correcao = *c;
  return v;
}

// The one place where settings are checked. The other methods rely on it: they call comparador and
// antes_de_sair without testing them, and use the parsed key and current version directly.
Resultado<Atualizador> Atualizador::montar(Ajustes a) {
  if (a.config.endpoints.empty()) return std::unexpected(std::string("atualizador sem endereços de manifesto"));
  for (const auto& e : a.config.endpoints)
    if (!e.starts_with("https://") || !comum::http::origem_de(e))
      return std::unexpected("endereço de manifesto fora de https: " + e);
  auto chave = minisign::ler_chave_publica_base64(a.config.chave_publica);
  if (!chave) return std::unexpected("chave de atualização inválida: " + chave.error());
  auto atual = ler_versao(a.versao_atual);
  if (!atual) return std::unexpected("versão atual inválida: " + a.versao_atual);
  if (!a.comparador) return std::unexpected(std::string("atualizador sem comparador de versões"));
  if (!a.antes_de_sair) return std::unexpected(std::string("atualizador sem a limpeza antes de sair"));
  return Atualizador(std::move(a), *chave, std::move(*atual));
}

// Strict about what an installation needs, and the first fault found is the error returned. The
// fields are copied out, so the Lancamento outlives the parsed JSON.
Resultado<Lancamento> ler_manifesto(std::string_view texto, const std::string& plataforma) {
  auto j = comum::ler_json_estrito(texto);
  if (!j || !j->is_object()) return std::unexpected(std::string("o manifesto não é um objeto JSON"));
  const comum::json* versao = membro(*j, "versao");
  // verificar dereferences ler_versao of this same text without a test, which holds only because
  // an unreadable version is refused here.
  if (!versao || !versao->is_string() || !ler_versao(versao->get_ref<const std::string&>()))
    return std::unexpected(std::string("o manifesto não traz uma versão válida"));
  Lancamento l;
  l.versao = versao->get<std::string>();
  // Notes are optional: absent or null leaves l.notas empty, while any other type that is not text
  // refuses the whole manifest.
  if (const comum::json* n = membro(*j, "notas"); n && !n->is_null()) {
    if (!n->is_string()) return std::unexpected(std::string("as notas do manifesto não são texto"));
    l.notas = n->get<std::string>();
  }
  const comum::json* plataformas = membro(*j, "plataformas");
  if (!plataformas || !plataformas->is_object())
    return std::unexpected(std::string("o manifesto não traz plataformas"));
  const comum::json* p = membro(*plataformas, plataforma);
  if (!p || !p->is_object()) return std::unexpected("o manifesto não traz a plataforma " + plataforma);
  const comum::json* url = membro(*p, "url");
  const comum::json* assinatura = membro(*p, "assinatura");
  if (!url || !url->is_string() || !assinatura || !assinatura->is_string())
    return std::unexpected("a plataforma " + plataforma + " do manifesto não traz url e assinatura");
  l.url = url->get<std::string>();
  l.assinatura = assinatura->get<std::string>();
  auto origem = comum::http::origem_de(l.url);
  if (!origem || !origem->starts_with("https://"))
    return std::unexpected("endereço de download fora de https: " + l.url);
  // Only the signature's form is tested, so a malformed one sends verificar to the next address.
  // Checking it against the key needs the downloaded file and happens in instalar.
  if (auto s = minisign::ler_assinatura(l.assinatura); !s) return std::unexpected(s.error());
  return l;
}

// Addresses are tried in order under one shared deadline. A failure adds to the error text and
// moves on; the first readable manifest decides, even when it offers nothing newer, and later
// addresses are then not asked.
Resultado<std::optional<Lancamento>> Atualizador::verificar() {
  using namespace std::chrono;
  const auto fim = agora() + a_.prazos.total;
  // Capped so that a minimum set above the per-address limit does not demand more time than a
  // request may use: 3000 ms with a limit of 2000 ms counts as 2000 ms.
  const auto minimo = std::min({a_.prazos.minimo, a_.prazos.por_endereco, a_.prazos.total});
  const std::string passou = "sem tempo: a verificação passou de " + std::to_string(a_.prazos.total.count()) + " ms";
  // A request that ran to the end of the check leaves nothing for the next, whatever the
  // clock says a moment later.
  bool acabou = false;
  std::string erros;
  for (const auto& endpoint : a_.config.endpoints) {
    auto falha = [&](const std::string& texto) { erros += (erros.empty() ? "" : "; ") + endpoint + ": " + texto; };
    const auto resta = duration_cast<milliseconds>(fim - agora());
    // Addresses left over once time is up are not contacted but still get an entry in the error
    // text.
    if (acabou || resta.count() <= 0) {
      falha(passou);
      continue;
    }
    if (resta < minimo) {
      falha("sem tempo: restavam " + std::to_string(resta.count()) + " ms dos " +
            std::to_string(a_.prazos.total.count()) + " ms da verificação");
      continue;
    }
    comum::http::Opcoes o = a_.http;
    // Tells which bound a time-out will mean. With 5000 ms per address and 3200 ms left, the
    // request gets 3200 ms and its time-out ends the whole check; with 8000 ms left it gets 5000
    // ms and the next address still has a turn.
    const bool pelo_total = resta <= a_.prazos.por_endereco;
    o.prazo_total = pelo_total ? resta : a_.prazos.por_endereco;
    comum::http::Cliente cliente(std::move(o));
    auto r = cliente.enviar({"GET", endpoint, {{"Accept", "application/json"}}, std::nullopt});
    if (!r && r.error().falha == comum::http::Falha::tempo_esgotado) {
      acabou = pelo_total;
      falha(pelo_total ? passou
                       : "o servidor não respondeu em " + std::to_string(a_.prazos.por_endereco.count()) + " ms");
      continue;
    }
    if (!r) {
      falha(texto_da_rede(r.error()));
      continue;
    }
    if (r->status != 200) {
      falha("HTTP " + std::to_string(r->status));
      continue;
    }
    auto l = ler_manifesto(r->corpo, a_.plataforma);
    if (!l) {
      falha(l.error());
      continue;
    }
    // An empty optional is success with nothing to install, distinct from the error returned when
    // every address failed.
    if (!a_.comparador(atual_, *ler_versao(l->versao))) return std::optional<Lancamento>();
    return std::optional<Lancamento>(std::move(*l));
  }
  return std::unexpected(erros);
}

// Streams the artifact into destino without judging its content; instalar checks the signature
// afterwards. The body callback stops the transfer by returning false and leaves the reason in a
// local variable, read once enviar returns.
Resultado<void> Atualizador::baixar(const Lancamento& l, const Progresso& progresso, comum::Substituicao& destino) {
  const auto& ritmo = a_.ritmo;
  std::uint64_t recebidos = 0;
  // The floor over tumbling windows, on every piece and on libcurl's ticks while none comes.
  auto inicio_da_janela = agora();
  std::uint64_t na_janela = 0;
  bool abaixo_do_piso = false;
  // Judges a window only once it has run its full length, then starts the next from zero, so an
  // early burst cannot make up for a later stall. At 1000 bytes/s over 10 s, a window with 9,999
  // bytes fails and one with 10,000 passes.
  auto no_piso = [&] {
    const auto t = agora();
    if (t - inicio_da_janela < ritmo.janela) return true;
    if (na_janela < std::uint64_t{ritmo.taxa_minima} * static_cast<std::uint64_t>(ritmo.janela.count())) {
      abaixo_do_piso = true;
      return false;
    }
    inicio_da_janela = t;
    na_janela = 0;
    return true;
  };
  comum::http::Opcoes o = a_.http;
  o.gzip = false;  // the announced length is then the length of what arrives
  // libcurl ends a transfer on which nothing at all arrives for the read time-out.
  o.taxa_minima = 1;
  o.tempo_leitura = std::min<std::chrono::milliseconds>(o.tempo_leitura, ritmo.janela);
  // No overall limit: a large file on a slow line may take as long as it needs while it keeps
  // above the floor.
  o.prazo_total.reset();
  o.vigia = no_piso;
  comum::http::Cliente cliente(std::move(o));
  long status_recusado = 0;
  bool primeiro = true;
  bool grande_demais = false;
  std::string erro_de_gravacao;
  std::optional<std::uint64_t> total;
  auto r = cliente.enviar(
      {"GET", l.url, {}, std::nullopt}, [&](const comum::http::Resposta& cabeca, std::string_view pedaco) {
        // Refused before anything is written, so an error page's body never reaches destino.
        if (cabeca.status != 200) {
          status_recusado = cabeca.status;
          return false;
        }
        if (primeiro) {
          total = tamanho_anunciado(cabeca);
          primeiro = false;
        }
        // The transfer stops at the limit, announced or not.
        if ((total && *total > a_.limite_do_artefato) || pedaco.size() > a_.limite_do_artefato - recebidos) {
          grande_demais = true;
          return false;
        }
        if (auto g = destino.gravar(pedaco); !g) {
          erro_de_gravacao = g.error();
          return false;
        }
        // The size test above keeps recebidos at or below the limit, so the unsigned subtraction
        // there cannot wrap. With a limit of 100 and 90 received, a piece of 11 is refused before
        // it is written.
        recebidos += pedaco.size();
        na_janela += pedaco.size();
        // The callback gets the size of this piece, not the running sum, and total is empty when
        // no readable length was announced.
        if (progresso) progresso(pedaco.size(), total);
        // Asked after the piece is counted, so bytes that arrive as a window closes still belong
        // to it.
        return no_piso();
      });
  const std::string prefixo = "o download da atualização falhou: ";
  // The reasons recorded here come before r's own error, which would only say that the transfer
  // was stopped.
  if (status_recusado) return std::unexpected(prefixo + "HTTP " + std::to_string(status_recusado));
  if (grande_demais) return std::unexpected(prefixo + "maior que " + std::to_string(a_.limite_do_artefato) + " bytes");
  if (!erro_de_gravacao.empty()) return std::unexpected(prefixo + erro_de_gravacao);
  const std::string nada = "o servidor não mandou a atualização a tempo";
  if (abaixo_do_piso) return std::unexpected(prefixo + (recebidos == 0 ? nada : texto_do_piso(ritmo)));
  if (!r && r.error().falha == comum::http::Falha::tempo_esgotado)
    return std::unexpected(prefixo + (recebidos == 0 ? nada : "o servidor parou de mandar a atualização"));
  if (!r) return std::unexpected(prefixo + texto_da_rede(r.error()));
  // status_recusado is set only when a piece arrives, so a refusal that delivered no body is
  // caught here.
  if (r->status != 200) return std::unexpected(prefixo + "HTTP " + std::to_string(r->status));
  return {};
}

namespace {

// The signature check over the file as written, mapped rather than read into memory.
Resultado<void> verificar_arquivo(const minisign::ChavePublica& chave, const minisign::Assinatura& assinatura, int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return std::unexpected("não consegui ler a atualização: " + texto_do_erro(errno));
  const auto tamanho = static_cast<std::size_t>(st.st_size);
  // mmap refuses a length of zero, so an empty file is checked as empty content instead.
  if (tamanho == 0) return minisign::verificar(chave, assinatura, {});
  // Maps from offset 0, wherever the writes left the descriptor's position.
  void* p = ::mmap(nullptr, tamanho, PROT_READ, MAP_PRIVATE, fd, 0);
  if (p == MAP_FAILED) return std::unexpected("não consegui ler a atualização: " + texto_do_erro(errno));
  auto r = minisign::verificar(chave, assinatura, std::string_view(static_cast<const char*>(p), tamanho));
  ::munmap(p, tamanho);
  return r;
}

}  // namespace

// The order matters: nothing replaces the executable until the signature and its comment have been
// checked, and the clean-up and exit come only after the child has been started. With the default
// exit a successful call does not return.
Resultado<void> Atualizador::instalar(const Lancamento& l, const Progresso& progresso) {
  fs::path exe = a_.fim.executavel;
  if (exe.empty()) {
    auto e = comum::caminho_do_executavel();
    if (!e) return std::unexpected("não encontrei o executável do launcher: " + e.error());
    exe = *e;
  }
  // Read before the temporary file is created, so a malformed signature costs no download.
  auto assinatura = minisign::ler_assinatura(l.assinatura);
  if (!assinatura) return std::unexpected(assinatura.error());
  // The folder must take the new file before anything is downloaded.
  auto novo = comum::Substituicao::abrir(exe, temporario_do_executavel(exe), 0700);
  if (!novo) {
    const int e = novo.error().codigo;
    const std::string pasta = exe.parent_path().string();
    if (e == EACCES || e == EPERM || e == EROFS)
      return std::unexpected("a pasta do launcher não aceita gravação (" + pasta + "): " + texto_do_erro(e));
    return std::unexpected("não consegui criar a atualização em " + pasta + ": " + texto_do_erro(e));
  }

  if (auto r = baixar(l, progresso, *novo); !r) return r;
  // Checks through the descriptor that was written, not by opening the path again.
  if (auto v = verificar_arquivo(chave_, *assinatura, novo->descritor()); !v)
    return std::unexpected("a atualização não passou na verificação: " + v.error());
  // The comment is trusted only now that its global signature holds.
  const std::string esperado = (a_.produto.empty() ? "" : a_.produto + " ") + l.versao + " " + a_.plataforma;
  // A valid signature alone would also fit another release or platform signed with the same key.
  // For product "abc", version 1.4.0 and platform "linux" the comment must be exactly "abc 1.4.0
  // linux"; without a product it starts at the version.
  if (assinatura->comentario_confiavel != esperado)
    return std::unexpected("a assinatura não é desta versão: o comentário confiável diz \"" +
                           assinatura->comentario_confiavel + "\" e o manifesto pede \"" + esperado + "\"");

  // The file was opened as 0700 and takes the old executable's mode here, before concluir, while
  // that executable can still be examined under its own name.
  if (::fchmod(novo->descritor(), modo_do_executavel(exe)) != 0)
    return std::unexpected("não consegui gravar a atualização em " + temporario_do_executavel(exe).string() + ": " +
                           texto_do_erro(errno));
  if (auto r = novo->concluir(); !r) return std::unexpected(r.error());

  // The child waits for this process to end, so the new launcher starts after the clean-up
  // below and finds the single-instance port free.
  auto iniciar = a_.fim.iniciar;
  if (!iniciar) iniciar = iniciar_depois_de_sair;
  // If the child cannot be started, this returns before antes_de_sair, so the running launcher
  // keeps what the clean-up would have torn down.
  if (auto r = iniciar(exe); !r) return r;
  // Has to be called explicitly: _Exit runs no destructors and no atexit handlers.
  a_.antes_de_sair();
  if (a_.fim.sair) a_.fim.sair();
  else std::_Exit(0);
  return {};
}

// instalar and limpar_instalacao_interrompida both take the name from here, so what an interrupted
// installation left is looked for where it was written.
fs::path temporario_do_executavel(const fs::path& executavel) {
  return comum::com_sufixo(executavel, comum::SUFIXO_NOVO);
}

void limpar_instalacao_interrompida(const fs::path& executavel) {
  comum::apagar_temporario(temporario_do_executavel(executavel));
}

// Success means only that the fork worked. The parent returns at once and must then exit, since
// the child waits for that; a later execve failure shows only as the child's exit code 127.
Resultado<void> iniciar_depois_de_sair(const fs::path& executavel) {
  // Everything the child needs is made before the fork: after it only async-signal-safe calls.
  std::string caminho = executavel.string();
  char* argv[] = {caminho.data(), nullptr};
  // Taken before the fork so the child can compare: if the parent is already gone, getppid differs
  // at the first look and there is no wait.
  const pid_t este = ::getpid();
  const pid_t filho = ::fork();
  if (filho < 0) return std::unexpected("não consegui iniciar a nova versão: " + texto_do_erro(errno));
  if (filho > 0) return {};

  ::setsid();
  // Copies of the parent's sockets would keep its port taken even after it ends, and open files
  // would pass to the new launcher. The loop serves kernels that lack close_range.
  if (::syscall(SYS_close_range, 3u, ~0u, 0u) != 0) {
    for (int fd = 3; fd < 65536; ++fd) ::close(fd);
  }
  // The blocked-signal mask survives execve, so without this the new launcher would start with
  // whatever the forking thread had blocked.
  sigset_t nenhum;
  sigemptyset(&nenhum);
  sigprocmask(SIG_SETMASK, &nenhum, nullptr);
  // execve resets handlers to the default but keeps ignored signals ignored, so these are restored
  // by hand.
  struct sigaction padrao {};
  padrao.sa_handler = SIG_DFL;
  for (int s : {SIGPIPE, SIGCHLD, SIGHUP, SIGINT, SIGTERM}) sigaction(s, &padrao, nullptr);
  // When the parent ends, the child is given another parent and getppid changes. It looks every 20
  // ms.
  while (::getppid() == este) {
    timespec t{0, 20'000'000};
    ::nanosleep(&t, nullptr);
  }
  ::execve(argv[0], argv, environ);
  ::_exit(127);
}

}  // namespace casca::atualizador
