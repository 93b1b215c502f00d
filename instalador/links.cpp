// The private runtime's folders and links. Every step opens the real folders one name at a
// time by descriptor and never through a link (O_NOFOLLOW, mkdirat, symlinkat, unlinkat), so
// a link made earlier, in this install or another, cannot carry a later step out of `java`.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "instalador/instalador.hpp"

namespace instalador {

namespace fs = std::filesystem;

namespace {

// An open descriptor, closed with its owner.
class Descritor {
 public:
  explicit Descritor(int fd = -1) : fd_(fd) {}
  Descritor(Descritor&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
  Descritor& operator=(Descritor&& o) noexcept {
    std::swap(fd_, o.fd_);
    return *this;
  }
  ~Descritor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int fd() const { return fd_; }
  int soltar() { return std::exchange(fd_, -1); }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_;
};

Descritor abrir_pasta_em(int pasta, const char* nome) {
  return Descritor(::openat(pasta, nome, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

// The real folder `relativo` under `base`, made when missing if `criar`; nothing when a name
// on the way is a link or not a folder.
std::optional<Descritor> pasta_real(int base, const fs::path& relativo, bool criar) {
  Descritor atual(::fcntl(base, F_DUPFD_CLOEXEC, 0));
  if (!atual) return std::nullopt;
  for (auto& parte : relativo) {
    const std::string& nome = parte.native();
    if (nome.empty() || nome == "." || nome == ".." || nome == "/") return std::nullopt;
    if (criar && ::mkdirat(atual.fd(), nome.c_str(), 0755) != 0 && errno != EEXIST) return std::nullopt;
    atual = abrir_pasta_em(atual.fd(), nome.c_str());
    if (!atual) return std::nullopt;
  }
  return atual;
}

std::optional<std::string> alvo_do_link(int pasta, const char* nome) {
  std::string alvo(4096, '\0');
  auto n = ::readlinkat(pasta, nome, alvo.data(), alvo.size());
  if (n < 0 || static_cast<size_t>(n) >= alvo.size()) return std::nullopt;
  alvo.resize(static_cast<size_t>(n));
  return alvo;
}

bool eh_link(int pasta, const char* nome) {
  struct stat st {};
  return ::fstatat(pasta, nome, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

struct Runtime {
  Descritor java;
  fs::path java_real;
  // Planned links relative to `java`, with their targets.
  std::set<std::pair<std::string, std::string>> planejados;
};

std::optional<Runtime> abrir_runtime(const PlanoRuntime& plano, const fs::path& java) {
  std::error_code ec;
  Runtime r;
  r.java_real = fs::canonical(java, ec);
  if (ec) return std::nullopt;
  r.java = Descritor(::open(r.java_real.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!r.java) return std::nullopt;
  for (auto& l : plano.links) r.planejados.emplace(l.caminho.lexically_relative(java).string(), l.alvo.string());
  return r;
}

// Removes, under the real folder `pasta` (`relativo` under java), every link the plan does not
// list with that target; walks the real folders only.
void remover_nao_planejados(const Runtime& r, int pasta, const fs::path& relativo) {
  Descritor copia(::fcntl(pasta, F_DUPFD_CLOEXEC, 0));
  DIR* d = copia ? ::fdopendir(copia.fd()) : nullptr;
  if (!d) return;
  (void)copia.soltar();  // the stream owns it now
  std::vector<std::string> links, pastas;
  while (dirent* e = ::readdir(d)) {
    std::string nome = e->d_name;
    if (nome == "." || nome == "..") continue;
    struct stat st {};
    if (::fstatat(pasta, nome.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISLNK(st.st_mode)) links.push_back(std::move(nome));
    else if (S_ISDIR(st.st_mode)) pastas.push_back(std::move(nome));
  }
  ::closedir(d);
  for (auto& nome : links) {
    auto alvo = alvo_do_link(pasta, nome.c_str());
    if (!alvo || !r.planejados.contains({(relativo / nome).string(), *alvo})) ::unlinkat(pasta, nome.c_str(), 0);
  }
  for (auto& nome : pastas)
    if (auto sub = abrir_pasta_em(pasta, nome.c_str())) remover_nao_planejados(r, sub.fd(), relativo / nome);
}

// Where `alvo`, read from the folder `pasta` (its names under java), really leads, walked
// through the folders on disk one name at a time and following each link on the way as the
// system would. Nothing when it climbs out of java, when it passes through a name that is
// missing or not a folder (something made there later could send it anywhere), or after too
// many links. The last name may be missing: whatever is made there later is itself checked.
std::optional<std::vector<std::string>> destino_real(const Runtime& r, std::vector<std::string> pasta,
                                                     std::string_view alvo, int& saltos) {
  if (alvo.empty() || alvo.front() == '/') return std::nullopt;
  std::vector<std::string_view> nomes;
  for (size_t ini = 0; ini <= alvo.size();) {
    auto fim = std::min(alvo.find('/', ini), alvo.size());
    auto nome = alvo.substr(ini, fim - ini);
    if (!nome.empty() && nome != ".") nomes.push_back(nome);
    ini = fim + 1;
  }
  for (size_t i = 0; i < nomes.size(); ++i) {
    const bool ultimo = i + 1 == nomes.size();
    if (nomes[i] == "..") {
      if (pasta.empty()) return std::nullopt;
      pasta.pop_back();
      continue;
    }
    fs::path relativo;
    for (auto& p : pasta) relativo /= p;
    auto fd = pasta_real(r.java.fd(), relativo, false);
    if (!fd) return std::nullopt;
    const std::string nome(nomes[i]);
    struct stat st {};
    if (::fstatat(fd->fd(), nome.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT || !ultimo) return std::nullopt;
      pasta.push_back(nome);
      return pasta;
    }
    if (S_ISLNK(st.st_mode)) {
      auto outro = alvo_do_link(fd->fd(), nome.c_str());
      if (!outro || --saltos < 0) return std::nullopt;
      auto leva = destino_real(r, pasta, *outro, saltos);
      if (!leva) return std::nullopt;
      pasta = std::move(*leva);
      if (ultimo) return pasta;
      fs::path ate;
      for (auto& p : pasta) ate /= p;
      if (!pasta_real(r.java.fd(), ate, false)) return std::nullopt;
    } else if (S_ISDIR(st.st_mode)) {
      pasta.push_back(nome);
    } else {
      if (!ultimo) return std::nullopt;
      pasta.push_back(nome);
    }
  }
  return pasta;
}

// Removes the planned links that really lead outside java (through the links on disk), until
// none does: one link can carry another one out (d/y -> .. and then a -> d/y/..), and removing
// one can change where another leads.
void remover_os_que_escapam(const Runtime& r, const PlanoRuntime& plano, const fs::path& java) {
  for (bool removeu = true; removeu;) {
    removeu = false;
    for (auto& l : plano.links) {
      auto relativo = l.caminho.lexically_relative(java);
      auto pasta = pasta_real(r.java.fd(), relativo.parent_path(), false);
      const std::string nome = relativo.filename().string();
      if (!pasta || !eh_link(pasta->fd(), nome.c_str())) continue;
      auto alvo = alvo_do_link(pasta->fd(), nome.c_str());
      std::vector<std::string> onde;
      for (auto& p : relativo.parent_path()) onde.push_back(p.string());
      int saltos = 40;  // as many as the system follows
      if (alvo && destino_real(r, std::move(onde), *alvo, saltos)) continue;
      if (::unlinkat(pasta->fd(), nome.c_str(), 0) == 0) removeu = true;
    }
  }
}

}  // namespace

void remover_links_indevidos(const PlanoRuntime& plano, const fs::path& java) {
  auto r = abrir_runtime(plano, java);
  if (!r) return;
  remover_nao_planejados(*r, r->java.fd(), {});
  remover_os_que_escapam(*r, plano, java);
}

void criar_pastas_e_links(const PlanoRuntime& plano, const fs::path& java) {
  auto r = abrir_runtime(plano, java);
  if (!r) return;
  // Links left by an earlier install go first, so nothing is made through them.
  remover_nao_planejados(*r, r->java.fd(), {});
  remover_os_que_escapam(*r, plano, java);
  for (auto& p : plano.pastas) (void)pasta_real(r->java.fd(), p.lexically_relative(java), true);
  for (auto& l : plano.links) {
    auto relativo = l.caminho.lexically_relative(java);
    auto pasta = pasta_real(r->java.fd(), relativo.parent_path(), true);
    if (!pasta) continue;
    const std::string nome = relativo.filename().string();
    if (eh_link(pasta->fd(), nome.c_str()) && alvo_do_link(pasta->fd(), nome.c_str()) == l.alvo.string()) continue;
    if (::unlinkat(pasta->fd(), nome.c_str(), 0) != 0 && errno == EISDIR)
      ::unlinkat(pasta->fd(), nome.c_str(), AT_REMOVEDIR);
    (void)::symlinkat(l.alvo.c_str(), pasta->fd(), nome.c_str());
  }
  remover_os_que_escapam(*r, plano, java);
}

}  // namespace instalador
