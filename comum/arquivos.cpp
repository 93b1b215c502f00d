/*
 * Reads, writes and replaces files through Linux calls, with failures returned as an errno or as
 * Portuguese text built by recusa_de_arquivo and palavras_do_erro. A replacement is a
 * Substituicao: abrir creates a temporary file, gravar adds pieces to it, and concluir or
 * concluir_sem_substituir closes it and renames it into place. Until that rename the old file
 * stays whole, and a Substituicao destroyed earlier removes its temporary. substituir_arquivo runs
 * the whole sequence for data held in memory, while gravar_arquivo writes straight onto the file.
 */
#include "comum/arquivos.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <mutex>
#include <system_error>

#include "comum/registro.hpp"

namespace comum {

std::string palavras_do_erro(int erro) {
  switch (erro) {
    case ENOSPC: return "sem espaço no disco";
    case EDQUOT: return "cota de disco esgotada";
    case EACCES:
    case EPERM: return "sem permissão";
    case EROFS: return "disco somente para leitura";
    case ENOENT: return "arquivo ou pasta não encontrado";
    case ENOTDIR: return "uma parte do caminho não é uma pasta";
    case EISDIR: return "é uma pasta";
    case EEXIST: return "já existe";
    case ELOOP: return "é um link";
    case ENAMETOOLONG: return "nome longo demais";
    case EFBIG: return "arquivo grande demais";
    case EMFILE:
    case ENFILE: return "arquivos abertos demais";
    case EBUSY:
    case ETXTBSY: return "arquivo em uso";
    case EIO: return "erro de leitura ou gravação no disco";
    case ENOMEM: return "memória insuficiente";
    default: return "erro do sistema (código " + std::to_string(erro) + ")";
  }
}

// The log gets the system's own text, the caller the plainer words. erro comes by value, so calls
// made here can't disturb it by changing errno.
std::string recusa_de_arquivo(std::string_view acao, const fs::path& caminho, int erro) {
  std::string inicio = std::string(acao) + " " + caminho.string() + ": ";
  // A missing file is what many reads probe for; its words already say all the system's text does.
  if (erro != ENOENT) registrar("arquivos", inicio + std::strerror(erro));
  return inicio + palavras_do_erro(erro);
}

namespace {
std::expected<void, std::string> gravar_todo(int fd, std::string_view dados, const fs::path& caminho) {
  const char* p = dados.data();
  size_t falta = dados.size();
  while (falta > 0) {
    // write may take fewer bytes than asked: of 10 it may take 6, so p moves on 6 and falta drops
    // to 4. A signal before any byte was taken gives EINTR, and the same piece is tried again.
    ssize_t n = ::write(fd, p, falta);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(recusa_de_arquivo("não foi possível gravar", caminho, errno));
    }
    p += n;
    falta -= static_cast<size_t>(n);
  }
  return {};
}
}  // namespace

namespace {
std::expected<std::string, std::string> ler_com(const fs::path& caminho, int flags, std::uint64_t maximo) {
  int fd = ::open(caminho.c_str(), O_RDONLY | O_CLOEXEC | flags);
  if (fd < 0) return std::unexpected(recusa_de_arquivo("não foi possível ler", caminho, errno));
  std::string dados;
  char buf[65536];
  // Reaching maximo ends the read without an error, so a longer file comes back cut. With maximo
  // 100000 the first read asks for 65536 bytes and, if it gets them, the next for at most 34464.
  while (dados.size() < maximo) {
    ssize_t n = ::read(fd, buf, static_cast<size_t>(std::min<std::uint64_t>(sizeof buf, maximo - dados.size())));
    if (n < 0) {
      if (errno == EINTR) continue;
      // Saved because close may change errno.
      int e = errno;
      ::close(fd);
      return std::unexpected(recusa_de_arquivo("não foi possível ler", caminho, e));
    }
    if (n == 0) break;
    dados.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return dados;
}
}  // namespace

std::expected<std::string, std::string> ler_arquivo(const fs::path& caminho) { return ler_com(caminho, 0, UINT64_MAX); }

std::expected<std::string, std::string> ler_arquivo_ate(const fs::path& caminho, std::uint64_t maximo) {
  return ler_com(caminho, O_NOFOLLOW, maximo);
}

std::expected<void, std::string> criar_pastas(const fs::path& pasta) {
  std::error_code ec;
  fs::create_directories(pasta, ec);
  if (ec) return std::unexpected(recusa_de_arquivo("não foi possível criar", pasta, ec.value()));
  return {};
}

std::expected<void, std::string> gravar_arquivo(const fs::path& caminho, std::string_view dados) {
  int fd = ::open(caminho.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return std::unexpected(recusa_de_arquivo("não foi possível gravar", caminho, errno));
  auto r = gravar_todo(fd, dados, caminho);
  // close can report a write error that write did not. It runs in either case, and an earlier
  // error is the one kept.
  if (::close(fd) != 0 && r) return std::unexpected(recusa_de_arquivo("não foi possível gravar", caminho, errno));
  return r;
}

namespace {
// The file a replacement of `destino` writes: a link at its name is followed to the file it
// names (the player's own link, to a file another install shares), so the link stays and that
// file takes the change; the temporary goes beside that file, its name made the same way.
struct Alvo {
  fs::path arquivo;
  fs::path temporario;
};

std::expected<Alvo, int> alvo_da_substituicao(const fs::path& destino, const fs::path& temporario) {
  Alvo a{destino, temporario};
  for (int saltos = 0;; ++saltos) {
    struct stat st;
    // A name that doesn't exist ends the walk too, so a link to a missing file makes that file be
    // created.
    if (::lstat(a.arquivo.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    // Up to 40 links are followed; a ring of links ends here instead of looping for ever.
    if (saltos == 40) return std::unexpected(ELOOP);
    std::error_code ec;
    fs::path nome = fs::read_symlink(a.arquivo, ec);
    if (ec) return std::unexpected(ec.value());
    // A relative link counts from the folder that holds it: "/a/perfis.json" pointing to
    // "../b/x.json" gives "/a/../b/x.json".
    a.arquivo = nome.is_absolute() ? nome : a.arquivo.parent_path() / nome;
  }
  if (a.arquivo == destino) return a;
  // "perfis.json.tmp" beside "perfis.json", ".skin.png.tmp" beside "skin.png".
  std::string t = temporario.filename().string();
  const std::string d = destino.filename().string();
  // With ".skin.png.tmp" for "skin.png" and a link to "/b/outra.png", the temporary becomes
  // "/b/.outra.png.tmp". A temporary name that doesn't contain the target's is kept as it is.
  if (auto p = t.find(d); p != std::string::npos) t.replace(p, d.size(), a.arquivo.filename().string());
  a.temporario = a.arquivo.parent_path() / t;
  return a;
}
}  // namespace

std::expected<Substituicao, Substituicao::Erro> Substituicao::abrir(fs::path destino, fs::path temporario,
                                                                    unsigned modo, Enlace enlace) {
  auto falha = [&destino](int e) {
    return std::unexpected(Erro{e, recusa_de_arquivo("não foi possível gravar", destino, e)});
  };
  // Without seguir the path is taken as given, and the final rename replaces a link there rather
  // than the file it names.
  auto alvo = enlace == Enlace::seguir ? alvo_da_substituicao(destino, temporario)
                                       : std::expected<Alvo, int>(Alvo{destino, temporario});
  if (!alvo) return falha(alvo.error());
  // The replaced file keeps its mode (a player's 0600 stays 0600).
  struct stat atual;
  const bool existe = ::stat(alvo->arquivo.c_str(), &atual) == 0 && S_ISREG(atual.st_mode);
  constexpr int FLAGS = O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC;
  const char* tmp = alvo->temporario.c_str();
  int fd = ::open(tmp, FLAGS, static_cast<mode_t>(modo));
  int e = fd < 0 ? errno : 0;
  // A link left at the temporary name is removed, never written through; so is an empty
  // folder there, which holds nothing of anyone's.
  if (fd < 0 && ((e == ELOOP && ::unlink(tmp) == 0) || (e == EISDIR && ::rmdir(tmp) == 0))) {
    fd = ::open(tmp, FLAGS, static_cast<mode_t>(modo));
    e = fd < 0 ? errno : 0;
  }
  if (fd < 0 && e != EISDIR) return falha(e);
  if (fd < 0) {
    // A folder with something in it is never emptied: the player is told what is in the way.
    registrar("arquivos",
              "não foi possível gravar " + destino.string() + ": há uma pasta em " + alvo->temporario.string());
    return std::unexpected(Erro{e, "não foi possível gravar " + destino.string() + ": a pasta " +
                                       alvo->temporario.string() + " está no lugar do arquivo temporário"});
  }
  // The mode given to open is cut by the umask and ignored for a leftover file, so the old mode is
  // set here, before any data is written. On failure the temporary is removed by hand, as no
  // Substituicao owns it yet.
  if (existe && ::fchmod(fd, atual.st_mode & 07777) != 0) {
    e = errno;
    ::close(fd);
    ::unlink(tmp);
    return falha(e);
  }
  return Substituicao(std::move(destino), std::move(alvo->arquivo), std::move(alvo->temporario), fd);
}

Substituicao::Substituicao(Substituicao&& o) noexcept
    : destino_(std::move(o.destino_)),
      arquivo_(std::move(o.arquivo_)),
      temporario_(std::move(o.temporario_)),
      fd_(o.fd_),
      entregue_(o.entregue_) {
  // The moved-from object must neither close the descriptor nor delete the temporary, which now
  // belong to the new one.
  o.fd_ = -1;
  o.entregue_ = true;
}

Substituicao::~Substituicao() {
  if (fd_ >= 0) ::close(fd_);
  // Skipped after delivery: the temporary name is then no longer ours, and a file found there
  // could be another's.
  if (!entregue_) ::unlink(temporario_.c_str());
}

std::expected<void, std::string> Substituicao::gravar(std::string_view pedaco) {
  if (fd_ < 0) return std::unexpected(recusa_de_arquivo("não foi possível gravar", destino_, EBADF));
  return gravar_todo(fd_, pedaco, destino_);
}

#ifdef QUORVEL_TESTES
namespace {
std::mutex trava_do_teste;
std::function<void(const fs::path&)> ao_descarregar_do_teste;
}  // namespace

void ao_descarregar_no_teste(std::function<void(const fs::path&)> f) {
  std::lock_guard l(trava_do_teste);
  ao_descarregar_do_teste = std::move(f);
}
#endif

std::expected<void, std::string> Substituicao::fechar(Descarga descarga) {
#ifdef QUORVEL_TESTES
  if (descarga == Descarga::agora) {
    std::function<void(const fs::path&)> f;
    {
      std::lock_guard l(trava_do_teste);
      f = ao_descarregar_do_teste;
    }
    if (f) f(destino_);
  }
#endif
  if (fd_ < 0) return std::unexpected(recusa_de_arquivo("não foi possível gravar", destino_, EBADF));
  std::expected<void, std::string> r;
  // The data must reach the disk before concluir renames the file: otherwise a power cut could
  // leave the new name on a file whose content was never written.
  if (descarga == Descarga::agora && ::fsync(fd_) != 0)
    r = std::unexpected(recusa_de_arquivo("não foi possível gravar", destino_, errno));
  int fd = fd_;
  // Cleared before close, even if close fails, so that the destructor can't close the number again
  // after it was given to another file.
  fd_ = -1;
  if (::close(fd) != 0 && r) r = std::unexpected(recusa_de_arquivo("não foi possível gravar", destino_, errno));
  return r;
}

namespace {
// The new name reaches the disk too.
void gravar_pasta(const fs::path& arquivo) {
  auto pasta = arquivo.parent_path();
  // A bare file name has an empty parent, which means the current folder. Failures are ignored:
  // the file is already in place by then.
  int d = ::open(pasta.empty() ? "." : pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (d >= 0) {
    (void)::fsync(d);
    ::close(d);
  }
}
}  // namespace

std::expected<void, std::string> Substituicao::concluir(Descarga descarga) {
  auto r = fechar(descarga);
  // rename swaps the name in one step, so a reader sees the old file or the new one. If it fails,
  // entregue_ stays false and the destructor removes the temporary.
  if (r && ::rename(temporario_.c_str(), arquivo_.c_str()) != 0)
    r = std::unexpected(recusa_de_arquivo("não foi possível substituir", destino_, errno));
  if (!r) return r;
  entregue_ = true;
  if (descarga == Descarga::agora) gravar_pasta(arquivo_);
  return r;
}

std::expected<std::optional<fs::path>, std::string> Substituicao::concluir_sem_substituir(
    const std::function<std::optional<fs::path>(int)>& nome) {
  if (auto r = fechar(Descarga::agora); !r) return std::unexpected(std::move(r.error()));
  // nome is asked for candidate 1, then 2 and so on while names are taken. When it returns nothing
  // the result is an empty optional, not an error, and the temporary goes with the object.
  for (int n = 1;; ++n) {
    auto candidato = nome(n);
    if (!candidato) return std::nullopt;
    auto r = renomear_sem_substituir(temporario_, *candidato);
    if (!r) return std::unexpected(recusa_de_arquivo("não foi possível gravar", *candidato, r.error()));
    if (*r) {
      entregue_ = true;
      gravar_pasta(*candidato);
      return candidato;
    }
  }
}

std::expected<void, std::string> descarregar_sistema_de_arquivos(const fs::path& pasta) {
  int d = ::open(pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (d < 0) return std::unexpected(recusa_de_arquivo("não foi possível abrir", pasta, errno));
  std::expected<void, std::string> r;
  if (::syncfs(d) != 0) r = std::unexpected(recusa_de_arquivo("não foi possível gravar", pasta, errno));
  ::close(d);
  return r;
}

// True means moved, false that para already exists, and the error is an errno.
std::expected<bool, int> renomear_sem_substituir(const fs::path& de, const fs::path& para) {
  if (::renameat2(AT_FDCWD, de.c_str(), AT_FDCWD, para.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno == EEXIST) return false;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return std::unexpected(errno);
  // A file system without the flag.
  struct stat st;
  if (::lstat(de.c_str(), &st) != 0) return std::unexpected(errno);
  if (S_ISDIR(st.st_mode)) {
    // A folder can't be hard-linked, so mkdir claims the name, failing if it is taken, and rename
    // then replaces that empty folder.
    if (::mkdir(para.c_str(), 0700) != 0)
      return errno == EEXIST ? std::expected<bool, int>(false) : std::unexpected(errno);
    if (::rename(de.c_str(), para.c_str()) != 0) {
      int e = errno;
      ::rmdir(para.c_str());
      return std::unexpected(e);
    }
    return true;
  }
  // link also fails on a taken name, so nothing is overwritten; the file has both names until the
  // unlink.
  if (::link(de.c_str(), para.c_str()) != 0)
    return errno == EEXIST ? std::expected<bool, int>(false) : std::unexpected(errno);
  ::unlink(de.c_str());
  return true;
}

std::expected<void, std::string> substituir_arquivo(const fs::path& destino, const fs::path& temporario,
                                                    std::string_view dados, Enlace enlace) {
  auto s = Substituicao::abrir(destino, temporario, 0644, enlace);
  if (!s) return std::unexpected(std::move(s.error().texto));
  // An early return destroys s, which deletes the temporary and leaves the destination as it was.
  if (auto r = s->gravar(dados); !r) return r;
  return s->concluir();
}

void apagar_temporario(const fs::path& caminho) {
  struct stat st;
  if (::lstat(caminho.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(caminho.c_str());
}

void apagar_temporarios(const fs::path& pasta, std::string_view sufixo, bool subpastas) {
  std::error_code ec;
  std::vector<fs::path> achados;
  auto olhar = [&](const fs::directory_entry& e) {
    auto nome = e.path().filename().string();
    // A name equal to the suffix isn't matched: with ".tmp", "a.tmp" is taken and ".tmp" is not.
    if (nome.size() > sufixo.size() && nome.ends_with(sufixo) && e.is_regular_file(ec) && !e.is_symlink(ec))
      achados.push_back(e.path());
  };
  if (subpastas) {
    for (fs::recursive_directory_iterator it(pasta, ec), fim; !ec && it != fim; it.increment(ec)) olhar(*it);
  } else {
    for (fs::directory_iterator it(pasta, ec), fim; !ec && it != fim; it.increment(ec)) olhar(*it);
  }
  // Deleted after the walk, since whether an iterator notices removals during it is unspecified.
  // An error ends the walk, but what was found is still removed.
  for (auto& p : achados) apagar_temporario(p);
}

std::vector<std::string> linhas_de_texto(std::string_view texto) {
  std::vector<std::string> linhas;
  size_t inicio = 0;
  while (inicio < texto.size()) {
    size_t fim = texto.find('\n', inicio);
    size_t corte = fim == std::string_view::npos ? texto.size() : fim;
    std::string_view linha = texto.substr(inicio, corte - inicio);
    // "a\r\n\nb\n" gives "a", "" and "b": the last newline opens no extra line. A '\r' at the end
    // of the text with no newline after it stays.
    if (fim != std::string_view::npos && !linha.empty() && linha.back() == '\r') linha.remove_suffix(1);
    linhas.emplace_back(linha);
    if (fim == std::string_view::npos) break;
    inicio = fim + 1;
  }
  return linhas;
}

std::expected<fs::path, std::string> caminho_do_executavel() {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return std::unexpected(palavras_do_erro(ec.value()));
  return p;
}

}  // namespace comum
