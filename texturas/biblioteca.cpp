#include "texturas/biblioteca.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <map>
#include <mutex>
#include <set>
#include <system_error>

#include "comum/arquivos.hpp"
#include "comum/caixa.hpp"
#include "comum/json.hpp"
#include "comum/limite.hpp"
#include "comum/temporarios.hpp"
#include "comum/texto.hpp"
#include "comum/utf8.hpp"
#include "comum/zip.hpp"
#include "jogo/config_jogo.hpp"
#include "jogo/propriedades.hpp"
#include "sistema/gerenciador_de_arquivos.hpp"
#include "texturas/conversor.hpp"

namespace texturas {

namespace fs = std::filesystem;
using std::string;
using std::string_view;

namespace {

constexpr size_t MAX_NOME = 120;  // bytes
constexpr string_view PASTA_ORIGINAIS = "originais";
constexpr string_view CABECALHO_PROPERTIES =
    "# Gerado pelo launcher (Texturas). O QuorvelCliente troca o pacote com o jogo aberto.\n";
constexpr string_view SKIN = "skin:";

bool termina_em_zip(string_view nome) {
  return nome.size() >= 4 && comum::iguais_sem_caixa_ascii(nome.substr(nome.size() - 4), ".zip");
}

enum class Tipo { nenhum, arquivo, pasta };

// The entry itself, never what a link points at.
Tipo tipo_de(int pasta, const char* nome, std::uint64_t* tamanho = nullptr) {
  struct stat st;
  if (::fstatat(pasta, nome, &st, AT_SYMLINK_NOFOLLOW) != 0) return Tipo::nenhum;
  if (tamanho) *tamanho = static_cast<std::uint64_t>(st.st_size);
  if (S_ISREG(st.st_mode)) return Tipo::arquivo;
  if (S_ISDIR(st.st_mode)) return Tipo::pasta;
  return Tipo::nenhum;
}

Tipo tipo_de(const fs::path& p, std::uint64_t* tamanho = nullptr) { return tipo_de(AT_FDCWD, p.c_str(), tamanho); }

std::optional<string> entrada_de_pacote(int pasta, const dirent& e) {
  string nome = comum::utf8_com_substituicao(e.d_name);
  Tipo t = tipo_de(pasta, e.d_name);
  if (t == Tipo::arquivo && !termina_em_zip(nome)) return std::nullopt;
  if (t == Tipo::nenhum) return std::nullopt;
  if (!nome_de_pacote_valido(nome)) return std::nullopt;
  return nome;
}

bool linha_de_descricao_valida(string_view linha) {
  return !comum::aparar(linha).empty() && linha.find("pelo Quorvel") == string_view::npos;
}

string descricao_de_pack_txt(const std::optional<string>& texto) {
  if (!texto) return {};
  string saida;
  int tomadas = 0;
  for (auto& linha : comum::linhas_de_texto(comum::utf8_com_substituicao(*texto))) {
    if (!linha_de_descricao_valida(linha)) continue;
    if (tomadas++) saida += " · ";
    saida += linha;
    if (tomadas == 2) break;
  }
  return saida;
}

std::uint32_t largura_do_png(const std::optional<string>& d) {
  if (!d || d->size() < 24 || d->compare(1, 3, "PNG") != 0 || d->compare(12, 4, "IHDR") != 0) return 0;
  auto b = [&](size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>((*d)[i])); };
  return b(16) << 24 | b(17) << 16 | b(18) << 8 | b(19);
}

string raiz_do_formato(const Formato& f) {
  return f.tipo == TipoFormato::Moderno || f.tipo == TipoFormato::Antigo152 ? f.raiz : string();
}

fs::path caminho_do_pacote(const sistema::Raiz& raiz, string_view arquivo) {
  return raiz.pacotes_de_textura() / fs::path(string(arquivo));
}

}  // namespace

string erro_do_sistema(string_view o_que, const fs::path& p, int erro) {
  return comum::recusa_de_arquivo(o_que, p, erro);
}

bool nome_de_pacote_valido(string_view nome) {
  if (nome.empty() || nome.size() > MAX_NOME || nome.front() == '.' || nome == PASTA_ORIGINAIS) return false;
  if (nome.find_first_of("/\\:*?\"<>|") != string_view::npos || nome.find("..") != string_view::npos) return false;
  return std::ranges::none_of(nome, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

string nome_de_exibicao(string_view arquivo, bool pasta) {
  if (pasta) return string(arquivo);
  while (arquivo.ends_with(".zip")) arquivo.remove_suffix(4);
  while (arquivo.ends_with(".ZIP")) arquivo.remove_suffix(4);
  return string(arquivo);
}

// ---- opening a pack ----

struct FontePacote::Estado {
  std::vector<string> nomes;
  fs::path pasta;                                       // a folder pack
  std::optional<comum::zip::Leitor> zip;                // a ZIP pack
  std::map<string, std::uint64_t, std::less<>> indice;  // by '/' name, the first entry of each
};

FontePacote::FontePacote(std::unique_ptr<Estado> e) : e_(std::move(e)) {}
FontePacote::FontePacote(FontePacote&&) noexcept = default;
FontePacote& FontePacote::operator=(FontePacote&&) noexcept = default;
FontePacote::~FontePacote() = default;

const std::vector<string>& FontePacote::nomes() const { return e_->nomes; }

bool FontePacote::tem(string_view nome) const { return std::ranges::find(e_->nomes, nome) != e_->nomes.end(); }

std::expected<void, string> percorrer_pasta(
    const fs::path& pasta, const std::function<bool(const string&, const fs::path&, std::uint64_t)>& visitar) {
  std::vector<std::pair<fs::path, string>> pilha{{pasta, string()}};
  while (!pilha.empty()) {
    auto [atual, prefixo] = std::move(pilha.back());
    pilha.pop_back();
    int fd = ::open(atual.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    DIR* d = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!d) {
      int erro = errno;
      if (fd >= 0) ::close(fd);
      return std::unexpected(erro_do_sistema("não foi possível listar", atual, erro));
    }
    // A refusal ends this folder only: past the stop, each folder still waiting adds at
    // most one more entry.
    while (const dirent* e = ::readdir(d)) {
      if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
      string relativo = prefixo + comum::utf8_com_substituicao(e->d_name);
      std::uint64_t tamanho = 0;
      Tipo t = tipo_de(::dirfd(d), e->d_name, &tamanho);
      if (t == Tipo::pasta) pilha.emplace_back(atual / e->d_name, relativo + "/");
      else if (t == Tipo::arquivo && !visitar(relativo, atual / e->d_name, tamanho)) break;
    }
    ::closedir(d);
  }
  return {};
}

std::expected<FontePacote, string> FontePacote::abrir(const fs::path& caminho) {
  auto e = std::make_unique<Estado>();
  Tipo t = tipo_de(caminho);
  if (t == Tipo::pasta) {
    e->pasta = caminho;
    auto r = percorrer_pasta(caminho, [&](const string& relativo, const fs::path&, std::uint64_t) {
      e->nomes.push_back(relativo);
      return e->nomes.size() <= MAX_NOMES_DE_PASTA;
    });
    if (!r) return std::unexpected(r.error());
    return FontePacote(std::move(e));
  }
  if (t != Tipo::arquivo) return std::unexpected(string(PROBLEMA_ABRIR));
  auto z = comum::zip::Leitor::abrir_arquivo(caminho);
  if (!z) return std::unexpected(z.error());
  for (std::uint64_t i = 0, n = z->quantidade(); i < n; ++i) {
    string nome = z->nome(i);
    std::ranges::replace(nome, '\\', '/');
    e->indice.emplace(nome, i);
    e->nomes.push_back(std::move(nome));
  }
  e->zip.emplace(std::move(*z));
  return FontePacote(std::move(e));
}

std::optional<string> FontePacote::ler(string_view nome, std::uint64_t limite, std::optional<std::uint64_t> ate) const {
  const std::uint64_t maximo = ate ? std::min(*ate, limite) : limite;
  if (e_->zip) {
    auto it = e_->indice.find(nome);
    if (it == e_->indice.end() || e_->zip->tamanho_declarado(it->second) > limite) return std::nullopt;
    auto dados = e_->zip->ler(it->second, maximo);
    if (!dados) return std::nullopt;
    return std::move(*dados);
  }
  fs::path arquivo = e_->pasta / fs::path(string(nome));
  std::uint64_t tamanho = 0;
  if (tipo_de(arquivo, &tamanho) != Tipo::arquivo || tamanho > limite) return std::nullopt;
  int fd = ::open(arquivo.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  string dados(std::min(tamanho, maximo), '\0');
  size_t lido = 0;
  while (lido < dados.size()) {
    ssize_t n = ::read(fd, dados.data() + lido, dados.size() - lido);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    lido += static_cast<size_t>(n);
  }
  ::close(fd);
  if (lido < dados.size() && !ate) return std::nullopt;
  dados.resize(lido);
  return dados;
}

// ---- packs being written ----

namespace {

constexpr string_view SUFIXO_TEMPORARIO = comum::SUFIXO_PARCIAL;

std::mutex trava_temporarios;
std::set<string>& temporarios_em_uso() {
  static std::set<string> em_uso;
  return em_uso;
}

}  // namespace

TemporarioDePacote::TemporarioDePacote(const fs::path& pasta, string_view nome) {
  static std::atomic<std::uint64_t> contador{0};
  string proprio = "." + string(nome) + "." + std::to_string(::getpid()) + "-" + std::to_string(++contador) +
                   string(SUFIXO_TEMPORARIO);
  caminho_ = pasta / proprio;
  std::lock_guard l(trava_temporarios);
  temporarios_em_uso().insert(caminho_.string());
}

TemporarioDePacote::~TemporarioDePacote() {
  std::lock_guard l(trava_temporarios);
  temporarios_em_uso().erase(caminho_.string());
}

namespace {

// The writer's own number: its process id, a dash and its counter.
bool numero_de_escritor(string_view s) {
  auto so_digitos = [](string_view d) { return !d.empty() && d.find_first_not_of("0123456789") == string_view::npos; };
  auto traco = s.find('-');
  return traco != string_view::npos && so_digitos(s.substr(0, traco)) && so_digitos(s.substr(traco + 1));
}

}  // namespace

bool e_temporario_de_pacote(string_view nome, std::optional<string_view> de) {
  // ".parcial" alone starts with the dot its own suffix begins with.
  if (nome.size() <= SUFIXO_TEMPORARIO.size() || !nome.starts_with('.') || !nome.ends_with(SUFIXO_TEMPORARIO))
    return false;
  nome.remove_prefix(1);
  nome.remove_suffix(SUFIXO_TEMPORARIO.size());
  // The pack's name, a dot, then the writer's number; any other hidden ".parcial" is the
  // player's own.
  auto ponto = nome.rfind('.');
  if (ponto == string_view::npos || ponto == 0 || !numero_de_escritor(nome.substr(ponto + 1))) return false;
  return !de || nome.substr(0, ponto) == *de;
}

namespace {

// Removes the regular files of `pasta` that `e_meu` accepts and no writer holds; links and
// folders stay.
void remover_temporarios(const fs::path& pasta, const std::function<bool(string_view)>& e_meu) {
  DIR* d = ::opendir(pasta.c_str());
  if (!d) return;
  std::vector<string> nomes;
  while (const dirent* e = ::readdir(d))
    if (e_meu(e->d_name) && tipo_de(::dirfd(d), e->d_name) == Tipo::arquivo) nomes.emplace_back(e->d_name);
  ::closedir(d);
  std::lock_guard l(trava_temporarios);
  for (auto& n : nomes)
    if (!temporarios_em_uso().contains((pasta / n).string())) ::unlink((pasta / n).c_str());
}

}  // namespace

void limpar_temporarios(const sistema::Raiz& raiz) {
  remover_temporarios(raiz.pacotes_de_textura(), [](string_view n) { return e_temporario_de_pacote(n); });
  comum::apagar_temporario(raiz.texturas_json_temporario());
  comum::apagar_temporario(raiz.textura_properties_temporario());
}

// ---- listing and inspecting ----

namespace {

// Directory buffers of icon reads, handed from one read to the next while the panel's icons or
// a listing are under way (a new buffer for each pack cost its page faults every time), and let
// go once none is, so an idle launcher keeps none.
struct BuffersDeDiretorio {
  std::mutex trava;
  std::vector<std::vector<unsigned char>> livres;
  int usos = 0;
};
BuffersDeDiretorio& buffers_de_diretorio() {
  static auto* b = new BuffersDeDiretorio;  // pool threads may still use it at exit
  return *b;
}

// Keeps the buffers while it lives.
class UsoDeBuffers {
 public:
  UsoDeBuffers() {
    auto& b = buffers_de_diretorio();
    std::lock_guard l(b.trava);
    ++b.usos;
  }
  ~UsoDeBuffers() {
    auto& b = buffers_de_diretorio();
    std::vector<std::vector<unsigned char>> soltos;  // freed outside the lock
    std::lock_guard l(b.trava);
    if (--b.usos == 0) soltos.swap(b.livres);
  }
  UsoDeBuffers(const UsoDeBuffers&) = delete;
  UsoDeBuffers& operator=(const UsoDeBuffers&) = delete;
};

// One read's buffer, given back when it ends (kept only while a use holds the buffers).
class BufferEmprestado {
 public:
  BufferEmprestado() {
    auto& b = buffers_de_diretorio();
    std::lock_guard l(b.trava);
    if (!b.livres.empty()) {
      buffer_ = std::move(b.livres.back());
      b.livres.pop_back();
    }
  }
  ~BufferEmprestado() {
    auto& b = buffers_de_diretorio();
    std::lock_guard l(b.trava);
    if (b.usos > 0 && b.livres.size() < static_cast<std::size_t>(LEITURAS_DE_ICONE_JUNTAS))
      b.livres.push_back(std::move(buffer_));
  }
  BufferEmprestado(const BufferEmprestado&) = delete;
  BufferEmprestado& operator=(const BufferEmprestado&) = delete;
  std::vector<unsigned char>& operator*() { return buffer_; }

 private:
  std::vector<unsigned char> buffer_;
};

// Decided by the reader that serves the icon, with its bounds: a pack.png listed but
// unreadable (declared past MAX_ICONE, a broken entry) is no icon. The read stays in the
// icon cache for the panel's own call.
bool tem_icone_servido(const sistema::Raiz& raiz, string_view arquivo, const FontePacote& fonte, const string& r) {
  return fonte.tem(r + "pack.png") && !icone_textura(raiz, arquivo).empty();
}

}  // namespace

Pacote inspecionar_pacote(const sistema::Raiz& raiz, string_view arquivo, const Registros& registros) {
  Pacote p;
  p.arquivo = string(arquivo);
  const fs::path caminho = caminho_do_pacote(raiz, arquivo);
  struct stat st;
  if (::lstat(caminho.c_str(), &st) == 0) {
    p.pasta = S_ISDIR(st.st_mode);
    p.tamanho = static_cast<std::uint64_t>(st.st_size);
  }
  p.nome = nome_de_exibicao(arquivo, p.pasta);
  auto fonte = FontePacote::abrir(caminho);
  if (!fonte) {
    p.problema = PROBLEMA_ABRIR;
    return p;
  }
  const auto formato = detectar_formato(fonte->nomes());
  const string& r = formato.raiz;
  switch (formato.tipo) {
    case TipoFormato::Moderno: {
      auto meta = fonte->ler(r + "pack.mcmeta", MAX_PACK_MCMETA);
      auto mcmeta = meta ? ler_pack_mcmeta(*meta) : PackMcmeta{};
      p.origem = versao_do_formato(mcmeta.pack_format);
      p.descricao = limpar_descricao(mcmeta.descricao);
      p.tem_icone = tem_icone_servido(raiz, arquivo, *fonte, r);
      p.precisa_converter = true;
      break;
    }
    case TipoFormato::Antigo152: {
      p.descricao = descricao_de_pack_txt(fonte->ler(r + "pack.txt", MAX_PACK_TXT));
      p.tem_icone = tem_icone_servido(raiz, arquivo, *fonte, r);
      // Only the header is needed of the stone texture.
      p.resolucao = largura_do_png(fonte->ler(r + "textures/blocks/stone.png", MAX_PEDRA, 24));
      if (auto it = registros.find(p.arquivo); it != registros.end()) {
        p.origem = it->second.origem;
        p.porcento = it->second.porcento;
      } else {
        p.origem = "1.5";
        p.porcento = porcentagem_152(fonte->nomes(), r);
      }
      p.precisa_converter = !r.empty();
      break;
    }
    case TipoFormato::Antigo14: p.problema = PROBLEMA_14; break;
    case TipoFormato::NaoEPacote: p.problema = PROBLEMA_NAO_E_PACOTE; break;
  }
  return p;
}

Listagem listar_texturas(const sistema::Raiz& raiz) {
  Listagem l;
  const Registros registros = ler_texturas_json(raiz);
  std::vector<std::pair<string, string>> nomes;  // (lower case, name)
  if (DIR* d = ::opendir(raiz.pacotes_de_textura().c_str())) {
    while (const dirent* e = ::readdir(d))
      if (auto nome = entrada_de_pacote(::dirfd(d), *e))
        nomes.emplace_back(comum::minusculas_unicode(*nome), std::move(*nome));
    ::closedir(d);
  }
  std::ranges::stable_sort(nomes, {}, &std::pair<string, string>::first);
  if (nomes.size() > MAX_PACOTES) nomes.resize(MAX_PACOTES);
  const UsoDeBuffers buffers;  // each pack's icon is read here
  for (auto& [chave, nome] : nomes) l.pacotes.push_back(inspecionar_pacote(raiz, nome, registros));
  l.ativo = ler_pacote_ativo(raiz);
  return l;
}

// ---- icons ----

namespace {

// What tells a file changed: its size and modification time, and its inode and status-change
// time, which a copy that keeps the old time (cp -p, rsync -t, a restore) still moves.
struct Marca {
  std::uint64_t tamanho = 0;
  std::int64_t modificado_ns = 0;
  bool pasta = false;
  std::uint64_t dispositivo = 0, inode = 0;
  std::int64_t mudado_ns = 0;
  bool operator==(const Marca&) const = default;
};

std::optional<Marca> marca_de(const fs::path& p) {
  struct stat st;
  if (::lstat(p.c_str(), &st) != 0) return std::nullopt;
  auto ns = [](const timespec& t) { return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; };
  return Marca{static_cast<std::uint64_t>(st.st_size), ns(st.st_mtim), S_ISDIR(st.st_mode),
               static_cast<std::uint64_t>(st.st_dev),  st.st_ino,      ns(st.st_ctim)};
}

// One icon as read: the pack's mark and, for a folder pack (whose own time does not follow its
// files), the icon file and its mark.
struct IconeGuardado {
  Marca pacote;
  fs::path arquivo_do_icone;
  std::optional<Marca> icone;
  string bytes;
  std::uint64_t ordem = 0;
};

// By the pack's path: its file name in its data root.
struct CacheDeIcones {
  std::mutex trava;
  std::map<string, IconeGuardado, std::less<>> icones;
  std::uint64_t bytes = 0, proxima = 0;
};
CacheDeIcones& cache_de_icones() {
  static CacheDeIcones c;
  return c;
}

// A ZIP pack's icon through its central directory alone, walked in place: the layout's root
// from the names, then the first entry of that root's pack.png in its '/' form, as the listing
// takes it. The walk stops at a pack.png at the top once no later name can move the root. Empty
// when the pack has none; nothing when this reader cannot tell (an archive it refuses, an entry
// it cannot read), for libzip's road to decide.
std::optional<string> icone_do_diretorio(const fs::path& caminho, std::vector<unsigned char>& buffer) {
  auto v = comum::zip::Varredura::abrir(caminho, buffer);
  if (!v) return std::nullopt;
  DeteccaoDeFormato d;
  std::map<string, comum::zip::Varredura::Posicao, std::less<>> primeiros;  // each folder's first pack.png
  constexpr string_view ICONE = "pack.png";
  bool no_topo = false;
  auto andou = v->percorrer([&](string_view nome, comum::zip::Varredura::Posicao onde) {
    d.ver(nome);
    if (nome.ends_with(ICONE)) {
      const auto pasta = nome.substr(0, nome.size() - ICONE.size());
      if (pasta.empty() || pasta.ends_with('/')) primeiros.try_emplace(string(pasta), onde);
      no_topo = no_topo || pasta.empty();
    }
    return !(no_topo && d.raiz_vazia_certa());
  });
  if (!andou) return std::nullopt;
  if (d.quer_segunda_volta() && !v->percorrer([&](string_view nome, comum::zip::Varredura::Posicao) {
        d.rever(nome);
        return true;
      }))
    return std::nullopt;
  auto i = primeiros.find(raiz_do_formato(d.formato()));
  if (i == primeiros.end()) return string();
  auto e = v->entrada(i->second);
  if (!e) return std::nullopt;
  auto png = v->ler(*e, MAX_ICONE);
  if (!png) return std::nullopt;
  return std::move(*png);
}

// The panel's icon calls wait here first while a test holds them (segurar_leituras_de_icone).
std::mutex trava_da_espera;
std::function<void()> espera_de_teste;

void esperar_se_segurado() {
  std::function<void()> espera;
  {
    std::lock_guard l(trava_da_espera);
    espera = espera_de_teste;
  }
  if (espera) espera();
}

// A ZIP pack is read through its central directory alone. An archive that reader refuses, or an
// icon it cannot read (another method, sizes it does not follow), goes through libzip like any
// pack, so the icon is there whenever the listing says so.
IconeGuardado ler_icone(const fs::path& caminho, const Marca& marca) {
  IconeGuardado g{marca, {}, std::nullopt, {}, 0};
  if (!marca.pasta) {
    BufferEmprestado buffer;
    if (auto png = icone_do_diretorio(caminho, *buffer)) {
      g.bytes = std::move(*png);
      return g;
    }
  }
  auto fonte = FontePacote::abrir(caminho);
  if (!fonte) return g;
  const string icone = raiz_do_formato(detectar_formato(fonte->nomes())) + "pack.png";
  if (marca.pasta) {
    g.arquivo_do_icone = caminho / fs::path(icone);
    g.icone = marca_de(g.arquivo_do_icone);
  }
  if (auto png = fonte->ler(icone, MAX_ICONE)) g.bytes = std::move(*png);
  return g;
}

}  // namespace

namespace {

comum::FilaLimitada& fila_de_icones() {
  static auto* f = new comum::FilaLimitada(LEITURAS_DE_ICONE_JUNTAS);  // pool threads may still use it at exit
  return *f;
}

}  // namespace

void na_fila_de_icones(std::move_only_function<void()> trabalho) {
  // The buffers serve every call from its queueing to its end.
  fila_de_icones().executar([uso = std::make_shared<UsoDeBuffers>(), t = std::move(trabalho)]() mutable {
    esperar_se_segurado();
    t();
  });
}

void segurar_leituras_de_icone(std::function<void()> espera) {
  std::lock_guard l(trava_da_espera);
  espera_de_teste = std::move(espera);
}

std::size_t icones_na_fila() { return fila_de_icones().esperando(); }

string icone_textura(const sistema::Raiz& raiz, string_view arquivo) {
  if (!nome_de_pacote_valido(arquivo)) return {};
  const fs::path caminho = caminho_do_pacote(raiz, arquivo);
  const auto marca = marca_de(caminho);
  if (!marca) return {};
  auto& c = cache_de_icones();
  {
    std::lock_guard l(c.trava);
    if (auto it = c.icones.find(caminho.native());
        it != c.icones.end() && it->second.pacote == *marca &&
        (!it->second.icone || marca_de(it->second.arquivo_do_icone) == it->second.icone))
      return it->second.bytes;
  }
  IconeGuardado novo = ler_icone(caminho, *marca);
  string bytes = novo.bytes;
  std::lock_guard l(c.trava);
  if (auto it = c.icones.find(caminho.native()); it != c.icones.end()) {
    c.bytes -= it->second.bytes.size();
    c.icones.erase(it);
  }
  novo.ordem = c.proxima++;
  c.bytes += novo.bytes.size();
  c.icones.emplace(caminho.native(), std::move(novo));
  // The oldest go first once the icons pass their share of memory.
  while (c.bytes > MAX_CACHE_DE_ICONES && !c.icones.empty()) {
    auto velho = std::ranges::min_element(c.icones, {}, [](auto& e) { return e.second.ordem; });
    c.bytes -= velho->second.bytes.size();
    c.icones.erase(velho);
  }
  return bytes;
}

// ---- the selected pack ----

string com_linha_skin(string_view options, string_view valor) {
  string saida;
  bool achou = false;
  for (auto& linha : comum::linhas_de_texto(options)) {
    if (linha.starts_with(SKIN)) {
      saida.append(SKIN).append(valor);
      achou = true;
    } else {
      saida += linha;
    }
    saida += '\n';
  }
  if (!achou) saida.append(SKIN).append(valor).append("\n");
  return saida;
}

std::expected<bool, string> aplicar_pacote(const sistema::Raiz& raiz, string_view arquivo, bool jogo_rodando) {
  if (!arquivo.empty()) {
    if (!nome_de_pacote_valido(arquivo) || tipo_de(caminho_do_pacote(raiz, arquivo)) == Tipo::nenhum)
      return std::unexpected(string(PACOTE_SUMIU));
    Pacote p = inspecionar_pacote(raiz, arquivo, ler_texturas_json(raiz));
    if (!p.problema.empty()) return std::unexpected(p.problema);
    if (p.precisa_converter) return std::unexpected(string(CONVERTA_ANTES));
  }
  if (auto r = comum::criar_pastas(raiz.pasta_agente()); !r) return std::unexpected(r.error());
  string properties = string(CABECALHO_PROPERTIES) + "pacote=" + jogo::escapar_properties(arquivo) + "\n";
  // The running agent reads it every few seconds: it sees the old file or the new one, whole.
  if (auto r = comum::substituir_arquivo(raiz.textura_properties(), raiz.textura_properties_temporario(), properties,
                                         comum::Enlace::seguir);
      !r)
    return std::unexpected(r.error());
  if (jogo_rodando) return false;
  string options = comum::ler_arquivo(raiz.options_txt()).value_or(string());
  if (auto r = jogo::gravar_options_txt(raiz, com_linha_skin(options, arquivo.empty() ? "Default" : arquivo)); !r)
    return std::unexpected(r.error());
  return true;
}

string ler_pacote_ativo(const sistema::Raiz& raiz) {
  auto texto = comum::ler_arquivo(raiz.options_txt());
  if (!texto) return {};
  for (auto& linha : comum::linhas_de_texto(*texto)) {
    if (!linha.starts_with(SKIN)) continue;
    string_view resto = comum::aparar(string_view(linha).substr(SKIN.size()));
    if (resto.empty() || comum::iguais_sem_caixa_ascii(resto, "Default")) return {};
    return string(resto);
  }
  return {};
}

std::expected<void, string> apagar_textura(const sistema::Raiz& raiz, string_view arquivo, bool jogo_rodando) {
  if (!nome_de_pacote_valido(arquivo)) return std::unexpected(string(NOME_INVALIDO));
  if (ler_pacote_ativo(raiz) == arquivo) {
    if (auto r = aplicar_pacote(raiz, "", jogo_rodando); !r) return std::unexpected(r.error());
  }
  const fs::path caminho = caminho_do_pacote(raiz, arquivo);
  std::error_code ec;
  if (tipo_de(caminho) == Tipo::pasta) {
    // remove_all takes links away without following them.
    fs::remove_all(caminho, ec);
    if (ec) return std::unexpected(comum::recusa_de_arquivo("não foi possível apagar", caminho, ec.value()));
  } else if (::unlink(caminho.c_str()) != 0) {
    return std::unexpected(string(NAO_APAGUEI));
  }
  // What an interrupted import or conversion of this name left behind.
  remover_temporarios(raiz.pacotes_de_textura(), [&](string_view n) { return e_temporario_de_pacote(n, arquivo); });
  mudar_registros(raiz, [&](Registros& r) { r.erase(string(arquivo)); });
  return {};
}

std::expected<void, string> abrir_texturas(const sistema::Raiz& raiz) {
  if (auto r = comum::criar_pastas(raiz.pacotes_de_textura()); !r) return r;
  return sistema::mostrar_pasta(raiz.pacotes_de_textura());
}

// ---- texturas.json ----

Registros registros_de_texto(string_view texto) {
  Registros r;
  auto j = comum::ler_json(texto);
  if (!j || !j->is_object()) return r;
  for (auto& [nome, v] : j->items()) {
    if (!v.is_object()) continue;
    auto o = v.find("origem");
    auto p = v.find("porcento");
    if (o == v.end() || !o->is_string() || p == v.end() || !p->is_number_unsigned() ||
        p->get<std::uint64_t>() > 0xFFFFFFFFu)
      continue;
    r[nome] = Info{o->get<string>(), static_cast<std::uint32_t>(p->get<std::uint64_t>())};
  }
  return r;
}

Registros ler_texturas_json(const sistema::Raiz& raiz) {
  auto texto = comum::ler_arquivo(raiz.texturas_json());
  return texto ? registros_de_texto(*texto) : Registros{};
}

void guardar_info(Registros& registros, const string& arquivo, Info info) { registros[arquivo] = std::move(info); }

std::expected<void, string> gravar_texturas_json(const sistema::Raiz& raiz, const Registros& registros) {
  (void)comum::criar_pastas(raiz.pasta_agente());
  comum::json_ordenado o = comum::json_ordenado::object();
  for (auto& [nome, info] : registros)
    o[nome] = comum::json_ordenado{{"origem", info.origem}, {"porcento", info.porcento}};
  return comum::substituir_arquivo(raiz.texturas_json(), raiz.texturas_json_temporario(),
                                   comum::escrever_json_bonito(o), comum::Enlace::seguir);
}

Registros mudar_registros(const sistema::Raiz& raiz, const std::function<void(Registros&)>& mudar) {
  static std::mutex trava;
  std::lock_guard l(trava);
  Registros r = ler_texturas_json(raiz);
  mudar(r);
  (void)gravar_texturas_json(raiz, r);
  return r;
}

// ---- replies ----

comum::json_ordenado para_json(const Pacote& p) {
  comum::json_ordenado o = comum::json_ordenado::object();
  o["arquivo"] = p.arquivo;
  o["nome"] = p.nome;
  o["descricao"] = p.descricao;
  o["origem"] = p.origem;
  o["porcento"] = p.porcento;
  o["resolucao"] = p.resolucao;
  o["tamanho"] = p.tamanho;
  o["pasta"] = p.pasta;
  o["tem_icone"] = p.tem_icone;
  o["precisa_converter"] = p.precisa_converter;
  o["problema"] = p.problema;
  return o;
}

comum::json_ordenado para_json(const Listagem& l) {
  comum::json_ordenado pacotes = comum::json_ordenado::array();
  for (auto& p : l.pacotes) pacotes.push_back(para_json(p));
  comum::json_ordenado o = comum::json_ordenado::object();
  o["ativo"] = l.ativo;
  o["pacotes"] = std::move(pacotes);
  return o;
}

}  // namespace texturas
