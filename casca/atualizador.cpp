#include "casca/atualizador.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "comum/arquivos.hpp"
#include "comum/json.hpp"

extern char** environ;

namespace casca::atualizador {

namespace {

namespace fs = std::filesystem;

bool so_digitos(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

std::optional<std::uint64_t> numero(std::string_view s) {
  if (!so_digitos(s)) return std::nullopt;
  std::uint64_t v = 0;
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
    if (id.empty()) return false;
    for (char c : id)
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-')) return false;
    if (pre_release && so_digitos(id) && id.size() > 1 && id[0] == '0') return false;
    if (p == std::string_view::npos) return true;
    s.remove_prefix(p + 1);
  }
}

std::optional<std::uint64_t> numero_da_versao(std::string_view s) {
  if (s.size() > 1 && s[0] == '0') return std::nullopt;
  return numero(s);
}

const comum::json* membro(const comum::json& objeto, const std::string& chave) {
  return objeto.contains(chave) ? &objeto[chave] : nullptr;
}

std::string texto_do_erro(int e) { return std::strerror(e); }

// Content-Length as a number, or nothing when absent or unreadable.
std::optional<std::uint64_t> tamanho_anunciado(const comum::http::Resposta& cabeca) {
  auto v = cabeca.cabecalho("content-length");
  if (!v) return std::nullopt;
  return numero(*v);
}

bool gravar_tudo(int fd, std::string_view dados) {
  while (!dados.empty()) {
    ssize_t n = ::write(fd, dados.data(), dados.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    dados.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The temporary file beside the executable, removed unless it was renamed into place.
class Temporario {
 public:
  explicit Temporario(fs::path caminho) : caminho_(std::move(caminho)) {}
  ~Temporario() {
    if (fd_ >= 0) ::close(fd_);
    if (!entregue_) ::unlink(caminho_.c_str());
  }
  Temporario(const Temporario&) = delete;
  Temporario& operator=(const Temporario&) = delete;

  Resultado<void> abrir() {
    ::unlink(caminho_.c_str());  // a leftover of an interrupted install
    fd_ = ::open(caminho_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0700);
    if (fd_ >= 0) return {};
    int e = errno;
    entregue_ = true;  // nothing of ours to remove
    const std::string pasta = caminho_.parent_path().string();
    if (e == EACCES || e == EPERM || e == EROFS)
      return std::unexpected("a pasta do launcher não aceita gravação (" + pasta + "): " + texto_do_erro(e));
    return std::unexpected("não consegui criar a atualização em " + pasta + ": " + texto_do_erro(e));
  }

  Resultado<void> gravar(std::string_view dados, mode_t modo) {
    const std::string erro = "não consegui gravar a atualização em " + caminho_.string() + ": ";
    if (!gravar_tudo(fd_, dados) || ::fchmod(fd_, modo) != 0 || ::fsync(fd_) != 0)
      return std::unexpected(erro + texto_do_erro(errno));
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) return std::unexpected(erro + texto_do_erro(errno));
    return {};
  }

  Resultado<void> renomear_sobre(const fs::path& destino) {
    if (::rename(caminho_.c_str(), destino.c_str()) != 0)
      return std::unexpected("não consegui substituir " + destino.string() + ": " + texto_do_erro(errno));
    entregue_ = true;
    // The new name reaches the disk before the old process goes away.
    int pasta = ::open(destino.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (pasta >= 0) {
      (void)::fsync(pasta);
      ::close(pasta);
    }
    return {};
  }

 private:
  fs::path caminho_;
  int fd_ = -1;
  bool entregue_ = false;
};

// The running executable's permission bits, executable for its owner; 0755 when unknown.
mode_t modo_do_executavel(const fs::path& exe) {
  struct stat st{};
  if (::stat(exe.c_str(), &st) != 0) return 0755;
  return (st.st_mode & 0777) | S_IRUSR | S_IWUSR | S_IXUSR;
}

}  // namespace

std::optional<Versao> ler_versao(std::string_view texto) {
  Versao v;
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

Resultado<Lancamento> Atualizador::ler_manifesto(const std::string& texto) const {
  auto j = comum::ler_json_estrito(texto);
  if (!j || !j->is_object()) return std::unexpected(std::string("o manifesto não é um objeto JSON"));
  const comum::json* versao = membro(*j, "versao");
  if (!versao || !versao->is_string() || !ler_versao(versao->get_ref<const std::string&>()))
    return std::unexpected(std::string("o manifesto não traz uma versão válida"));
  Lancamento l;
  l.versao = versao->get<std::string>();
  if (const comum::json* n = membro(*j, "notas"); n && !n->is_null()) {
    if (!n->is_string()) return std::unexpected(std::string("as notas do manifesto não são texto"));
    l.notas = n->get<std::string>();
  }
  const comum::json* plataformas = membro(*j, "plataformas");
  if (!plataformas || !plataformas->is_object())
    return std::unexpected(std::string("o manifesto não traz plataformas"));
  const comum::json* p = membro(*plataformas, a_.plataforma);
  if (!p || !p->is_object()) return std::unexpected("o manifesto não traz a plataforma " + a_.plataforma);
  const comum::json* url = membro(*p, "url");
  const comum::json* assinatura = membro(*p, "assinatura");
  if (!url || !url->is_string() || !assinatura || !assinatura->is_string())
    return std::unexpected("a plataforma " + a_.plataforma + " do manifesto não traz url e assinatura");
  l.url = url->get<std::string>();
  l.assinatura = assinatura->get<std::string>();
  auto origem = comum::http::origem_de(l.url);
  if (!origem || !origem->starts_with("https://"))
    return std::unexpected("endereço de download fora de https: " + l.url);
  if (auto s = minisign::ler_assinatura(l.assinatura); !s) return std::unexpected(s.error());
  return l;
}

Resultado<std::optional<Lancamento>> Atualizador::verificar() {
  comum::http::Cliente cliente(a_.http);
  std::string erros;
  for (const auto& endpoint : a_.config.endpoints) {
    auto falha = [&](const std::string& texto) { erros += (erros.empty() ? "" : "; ") + endpoint + ": " + texto; };
    auto r = cliente.enviar({"GET", endpoint, {{"Accept", "application/json"}}, std::nullopt});
    if (!r) {
      falha(r.error().texto);
      continue;
    }
    if (r->status != 200) {
      falha("HTTP " + std::to_string(r->status));
      continue;
    }
    auto l = ler_manifesto(r->corpo);
    if (!l) {
      falha(l.error());
      continue;
    }
    if (!a_.comparador(atual_, *ler_versao(l->versao))) return std::optional<Lancamento>();
    return std::optional<Lancamento>(std::move(*l));
  }
  return std::unexpected(erros);
}

Resultado<std::string> Atualizador::baixar(const Lancamento& l, const Progresso& progresso) {
  comum::http::Opcoes o = a_.http;
  o.gzip = false;  // the announced length is then the length of what arrives
  comum::http::Cliente cliente(std::move(o));
  std::string dados;
  long status_recusado = 0;
  bool primeiro = true;
  std::optional<std::uint64_t> total;
  auto r = cliente.enviar({"GET", l.url, {}, std::nullopt},
                          [&](const comum::http::Resposta& cabeca, std::string_view pedaco) {
                            if (cabeca.status != 200) {
                              status_recusado = cabeca.status;
                              return false;
                            }
                            if (primeiro) {
                              total = tamanho_anunciado(cabeca);
                              primeiro = false;
                            }
                            dados.append(pedaco);
                            if (progresso) progresso(pedaco.size(), total);
                            return true;
                          });
  const std::string prefixo = "o download da atualização falhou: ";
  if (status_recusado) return std::unexpected(prefixo + "HTTP " + std::to_string(status_recusado));
  if (!r) return std::unexpected(prefixo + r.error().texto);
  if (r->status != 200) return std::unexpected(prefixo + "HTTP " + std::to_string(r->status));
  return dados;
}

Resultado<void> Atualizador::instalar(const Lancamento& l, const Progresso& progresso) {
  fs::path exe = a_.fim.executavel;
  if (exe.empty()) {
    auto e = comum::caminho_do_executavel();
    if (!e) return std::unexpected("não encontrei o executável do launcher: " + e.error());
    exe = *e;
  }
  auto assinatura = minisign::ler_assinatura(l.assinatura);
  if (!assinatura) return std::unexpected(assinatura.error());

  // The folder must take the new file before anything is downloaded.
  Temporario novo(fs::path(exe).concat(".novo"));
  if (auto r = novo.abrir(); !r) return r;

  auto dados = baixar(l, progresso);
  if (!dados) return std::unexpected(dados.error());
  if (auto v = minisign::verificar(chave_, *assinatura, *dados); !v)
    return std::unexpected("a atualização não passou na verificação: " + v.error());

  if (auto r = novo.gravar(*dados, modo_do_executavel(exe)); !r) return r;
  if (auto r = novo.renomear_sobre(exe); !r) return r;

  // The child waits for this process to end, so the new launcher starts after the clean-up
  // below and finds the single-instance port free.
  auto iniciar = a_.fim.iniciar;
  if (!iniciar) iniciar = iniciar_depois_de_sair;
  if (auto r = iniciar(exe); !r) return r;
  a_.antes_de_sair();
  if (a_.fim.sair) a_.fim.sair();
  else std::_Exit(0);
  return {};
}

Resultado<void> iniciar_depois_de_sair(const fs::path& executavel) {
  // Everything the child needs is made before the fork: after it only async-signal-safe calls.
  std::string caminho = executavel.string();
  char* argv[] = {caminho.data(), nullptr};
  const pid_t este = ::getpid();
  const pid_t filho = ::fork();
  if (filho < 0) return std::unexpected("não consegui iniciar a nova versão: " + texto_do_erro(errno));
  if (filho > 0) return {};

  ::setsid();
  if (::syscall(SYS_close_range, 3u, ~0u, 0u) != 0) {
    for (int fd = 3; fd < 65536; ++fd) ::close(fd);
  }
  sigset_t nenhum;
  sigemptyset(&nenhum);
  sigprocmask(SIG_SETMASK, &nenhum, nullptr);
  struct sigaction padrao{};
  padrao.sa_handler = SIG_DFL;
  for (int s : {SIGPIPE, SIGCHLD, SIGHUP, SIGINT, SIGTERM}) sigaction(s, &padrao, nullptr);
  while (::getppid() == este) {
    timespec t{0, 20'000'000};
    ::nanosleep(&t, nullptr);
  }
  ::execve(argv[0], argv, environ);
  ::_exit(127);
}

}  // namespace casca::atualizador
