#include "comum/zip.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>
#include <vector>

#include "comum/arquivos.hpp"
#include "comum/registro.hpp"

namespace comum::zip {

std::string palavras_do_zip(int codigo_zip, int erro_do_sistema) {
  // The reads and writes of the file itself: what the system said is what the player needs.
  auto com_sistema = [&](std::string acao) {
    return erro_do_sistema != 0 ? acao + ": " + palavras_do_erro(erro_do_sistema) : acao;
  };
  switch (codigo_zip) {
    case ZIP_ER_OPEN: return com_sistema("não foi possível abrir o arquivo ZIP");
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_TELL: return com_sistema("não foi possível ler o arquivo ZIP");
    case ZIP_ER_WRITE:
    case ZIP_ER_CLOSE:
    case ZIP_ER_RENAME:
    case ZIP_ER_TMPOPEN:
    case ZIP_ER_REMOVE: return com_sistema("não foi possível gravar o arquivo ZIP");
    case ZIP_ER_NOZIP: return "não é um arquivo ZIP";
    case ZIP_ER_INCONS:
    case ZIP_ER_EOF:
    case ZIP_ER_CRC:
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA: return "o arquivo ZIP está danificado";
    case ZIP_ER_MULTIDISK: return "ZIP em várias partes não é aceito";
    case ZIP_ER_COMPNOTSUPP: return "método de compressão não suportado";
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD: return "o arquivo ZIP é protegido por senha";
    case ZIP_ER_MEMORY: return palavras_do_erro(ENOMEM);
    // The archive at zip_open, or an entry by its name.
    case ZIP_ER_NOENT: return palavras_do_erro(ENOENT);
    case ZIP_ER_EXISTS: return palavras_do_erro(EEXIST);
    default: return "erro no arquivo ZIP (código " + std::to_string(codigo_zip) + ")";
  }
}

std::string palavras_do_zip(zip_error_t* erro) {
  const int sistema = zip_error_system_type(erro) == ZIP_ET_SYS ? zip_error_code_system(erro) : 0;
  auto palavras = palavras_do_zip(zip_error_code_zip(erro), sistema);
  // A missing file or one that is no archive is said in full by its words; many reads probe
  // for both.
  const int codigo = zip_error_code_zip(erro);
  if (codigo != ZIP_ER_NOENT && codigo != ZIP_ER_NOZIP)
    registrar("arquivos", palavras + ": " + zip_error_strerror(erro));
  return palavras;
}

namespace {

std::string palavras_do_codigo(int codigo) {
  zip_error_t e;
  zip_error_init_with_code(&e, codigo);
  auto t = palavras_do_zip(&e);
  zip_error_fini(&e);
  return t;
}

// An errno of this reader's own reads: Portuguese for the player, the system's text for the
// diagnostic line.
std::string palavras_do_sistema(int erro, const std::filesystem::path& arquivo) {
  if (erro != ENOENT) registrar("arquivos", arquivo.string() + ": " + std::strerror(erro));
  return palavras_do_erro(erro);
}

}  // namespace

void Leitor::Fechar::operator()(::zip* z) const { zip_discard(z); }

std::expected<Leitor, std::string> Leitor::abrir_bytes(std::string_view bytes) {
  zip_error_t erro;
  zip_error_init(&erro);
  zip_source_t* fonte = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &erro);
  if (!fonte) {
    auto t = palavras_do_zip(&erro);
    zip_error_fini(&erro);
    return std::unexpected(t);
  }
  ::zip* z = zip_open_from_source(fonte, ZIP_RDONLY, &erro);
  if (!z) {
    auto t = palavras_do_zip(&erro);
    zip_source_free(fonte);
    zip_error_fini(&erro);
    return std::unexpected(t);
  }
  zip_error_fini(&erro);
  return Leitor(z);
}

std::expected<Leitor, std::string> Leitor::abrir_arquivo(const std::filesystem::path& arquivo) {
  int codigo = 0;
  ::zip* z = zip_open(arquivo.c_str(), ZIP_RDONLY, &codigo);
  if (!z) return std::unexpected(palavras_do_codigo(codigo));
  return Leitor(z);
}

std::uint64_t Leitor::quantidade() const {
  auto n = zip_get_num_entries(z_.get(), 0);
  return n < 0 ? 0 : static_cast<std::uint64_t>(n);
}

std::string Leitor::nome(std::uint64_t indice) const {
  const char* n = zip_get_name(z_.get(), indice, ZIP_FL_ENC_RAW);
  return n ? n : "";
}

std::uint64_t Leitor::tamanho_declarado(std::uint64_t indice) const {
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(z_.get(), indice, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return 0;
  return st.size;
}

std::expected<std::string, std::string> Leitor::ler(std::uint64_t indice, std::uint64_t maximo) const {
  zip_file_t* f = zip_fopen_index(z_.get(), indice, 0);
  if (!f) return std::unexpected(palavras_do_zip(zip_get_error(z_.get())));
  std::string dados;
  // The declared size is only a first guess, and never a large one.
  dados.reserve(static_cast<size_t>(std::min<std::uint64_t>({tamanho_declarado(indice), maximo, 1u << 20})));
  char buf[65536];
  std::expected<std::string, std::string> r;
  while (dados.size() < maximo) {
    auto pedir = std::min<std::uint64_t>(sizeof buf, maximo - dados.size());
    auto n = zip_fread(f, buf, pedir);
    if (n < 0) {
      zip_error_t* e = zip_file_get_error(f);
      if (zip_error_code_system(e) == EINTR) {
        zip_file_error_clear(f);
        continue;
      }
      r = std::unexpected(palavras_do_zip(zip_file_get_error(f)));
      break;
    }
    if (n == 0) break;
    dados.append(buf, static_cast<size_t>(n));
  }
  zip_fclose(f);
  if (!r) return r;
  return dados;
}

namespace {

// The finished archive, written by libzip straight into the string that is handed back, so
// the archive is never copied once more.
struct Destino {
  std::string dados;    // the committed archive
  std::string escrita;  // the archive being written
  std::uint64_t leitura = 0, posicao = 0;
  std::uint64_t previsto = 0;  // the expected size, reserved up front (untouched pages cost nothing)
  zip_error_t erro;
};

zip_int64_t destino_cb(void* ud, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
  auto& d = *static_cast<Destino*>(ud);
  switch (cmd) {
    case ZIP_SOURCE_OPEN: d.leitura = 0; return 0;
    case ZIP_SOURCE_READ: {
      auto n = std::min<std::uint64_t>(len, d.dados.size() - std::min<std::uint64_t>(d.leitura, d.dados.size()));
      if (n) std::memcpy(data, d.dados.data() + d.leitura, n);
      d.leitura += n;
      return static_cast<zip_int64_t>(n);
    }
    case ZIP_SOURCE_CLOSE: return 0;
    case ZIP_SOURCE_SEEK: {
      auto p = zip_source_seek_compute_offset(d.leitura, d.dados.size(), data, len, &d.erro);
      if (p < 0) return -1;
      d.leitura = static_cast<std::uint64_t>(p);
      return 0;
    }
    case ZIP_SOURCE_TELL: return static_cast<zip_int64_t>(d.leitura);
    case ZIP_SOURCE_STAT: {
      auto* st = static_cast<zip_stat_t*>(data);
      zip_stat_init(st);
      st->valid |= ZIP_STAT_SIZE;
      st->size = d.dados.size();
      return sizeof(*st);
    }
    case ZIP_SOURCE_BEGIN_WRITE:
      d.escrita = std::string();
      d.escrita.reserve(static_cast<size_t>(d.previsto));
      d.posicao = 0;
      return 0;
    case ZIP_SOURCE_WRITE: {
      const char* p = static_cast<const char*>(data);
      if (d.posicao > d.escrita.size()) d.escrita.resize(static_cast<size_t>(d.posicao));
      auto sobre = std::min<std::uint64_t>(len, d.escrita.size() - d.posicao);
      d.escrita.replace(static_cast<size_t>(d.posicao), static_cast<size_t>(sobre), p, static_cast<size_t>(len));
      d.posicao += len;
      return static_cast<zip_int64_t>(len);
    }
    case ZIP_SOURCE_SEEK_WRITE: {
      auto p = zip_source_seek_compute_offset(d.posicao, d.escrita.size(), data, len, &d.erro);
      if (p < 0) return -1;
      d.posicao = static_cast<std::uint64_t>(p);
      return 0;
    }
    case ZIP_SOURCE_TELL_WRITE: return static_cast<zip_int64_t>(d.posicao);
    case ZIP_SOURCE_COMMIT_WRITE:
      d.dados = std::move(d.escrita);
      d.escrita = std::string();
      return 0;
    case ZIP_SOURCE_ROLLBACK_WRITE: d.escrita = std::string(); return 0;
    case ZIP_SOURCE_REMOVE: d.dados = std::string(); return 0;
    case ZIP_SOURCE_ERROR: return zip_error_to_data(&d.erro, data, len);
    case ZIP_SOURCE_FREE: return 0;  // the writer owns it
    case ZIP_SOURCE_SUPPORTS: return ZIP_SOURCE_SUPPORTS_WRITABLE;
    default: zip_error_set(&d.erro, ZIP_ER_OPNOTSUPP, 0); return -1;
  }
}

// One entry's data, given back to the system as soon as libzip has read it: the pieces
// shrink while the archive grows, instead of both living until the archive is finished.
// Large pieces get their own mapping, since freed heap memory is not returned.
class Pedaco {
 public:
  static constexpr size_t MAPEAR_DE = 128 << 10;

  // `dados` as they go into the archive: stored, or already deflated (raw) from `original` bytes
  // of CRC-32 `crc`.
  static Pedaco* criar(std::string_view dados, bool deflate = false, std::uint64_t original = 0,
                       std::uint32_t crc = 0) {
    auto* p = new Pedaco;
    p->deflate_ = deflate;
    p->original_ = original;
    p->crc_ = crc;
    p->tamanho_ = dados.size();
    p->mtime_ = std::time(nullptr);
    zip_error_init(&p->erro_);
    if (dados.size() >= MAPEAR_DE) {
      void* m = ::mmap(nullptr, dados.size(), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      p->mapeado_ = m != MAP_FAILED;
      p->dados_ = p->mapeado_ ? static_cast<char*>(m) : nullptr;
    } else {
      p->dados_ = static_cast<char*>(std::malloc(dados.empty() ? 1 : dados.size()));
    }
    if (!p->dados_) {
      delete p;
      return nullptr;
    }
    if (!dados.empty()) std::memcpy(p->dados_, dados.data(), dados.size());
    return p;
  }

  static zip_int64_t cb(void* ud, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    auto& p = *static_cast<Pedaco*>(ud);
    switch (cmd) {
      case ZIP_SOURCE_OPEN:
        if (!p.dados_) {  // read once already: libzip never reads an added entry twice
          zip_error_set(&p.erro_, ZIP_ER_INTERNAL, 0);
          return -1;
        }
        p.lido_ = 0;
        return 0;
      case ZIP_SOURCE_READ: {
        auto n = std::min<std::uint64_t>(len, p.tamanho_ - p.lido_);
        if (n) std::memcpy(data, p.dados_ + p.lido_, n);
        p.lido_ += n;
        return static_cast<zip_int64_t>(n);
      }
      case ZIP_SOURCE_CLOSE: p.soltar(); return 0;
      case ZIP_SOURCE_STAT: {
        // What a buffer source tells, so the entries come out as before.
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->valid |=
            ZIP_STAT_MTIME | ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
        st->mtime = p.mtime_;
        st->size = st->comp_size = p.tamanho_;
        st->comp_method = ZIP_CM_STORE;
        st->encryption_method = ZIP_EM_NONE;
        if (p.deflate_) {
          // Deflated already: libzip copies the data as they are, with their size and CRC.
          st->valid |= ZIP_STAT_CRC;
          st->size = p.original_;
          st->comp_method = ZIP_CM_DEFLATE;
          st->crc = p.crc_;
        }
        return sizeof(*st);
      }
      case ZIP_SOURCE_ERROR: return zip_error_to_data(&p.erro_, data, len);
      case ZIP_SOURCE_FREE: delete &p; return 0;
      case ZIP_SOURCE_SUPPORTS:
        return ZIP_SOURCE_SUPPORTS_READABLE | ZIP_SOURCE_MAKE_COMMAND_BITMASK(ZIP_SOURCE_SUPPORTS);
      default: zip_error_set(&p.erro_, ZIP_ER_OPNOTSUPP, 0); return -1;
    }
  }

  ~Pedaco() {
    soltar();
    zip_error_fini(&erro_);
  }

 private:
  Pedaco() = default;
  void soltar() {
    if (!dados_) return;
    if (mapeado_) ::munmap(dados_, tamanho_);
    else std::free(dados_);
    dados_ = nullptr;
  }
  char* dados_ = nullptr;
  std::uint64_t tamanho_ = 0, lido_ = 0, original_ = 0;
  bool mapeado_ = false, deflate_ = false;
  std::uint32_t crc_ = 0;
  std::time_t mtime_ = 0;
  zip_error_t erro_;
};

}  // namespace

struct Escritor::Estado {
  Destino destino;
  ::zip* z = nullptr;
  // One raw deflate stream for every entry, reset between them: setting up a compressor per
  // entry (and the heap trimming after each) was most of the time of a pack of small files.
  z_stream deflate{};
  int nivel = -1;          // the stream's level; -1 before it is set up
  std::string comprimido;  // the last small entry's deflated bytes, reused
};

void Escritor::Apagar::operator()(Estado* e) const {
  if (e->nivel >= 0) deflateEnd(&e->deflate);
  if (e->z) zip_discard(e->z);
  zip_error_fini(&e->destino.erro);
  delete e;
}

std::expected<Escritor, std::string> Escritor::criar() {
  Escritor w;
  w.e_.reset(new Estado);
  zip_error_init(&w.e_->destino.erro);
  zip_error_t erro;
  zip_error_init(&erro);
  zip_source_t* fonte = zip_source_function_create(destino_cb, &w.e_->destino, &erro);
  if (fonte) {
    w.e_->z = zip_open_from_source(fonte, ZIP_TRUNCATE, &erro);
    if (!w.e_->z) zip_source_free(fonte);  // the reference zip_open did not take
  }
  if (!w.e_->z) {
    auto t = palavras_do_zip(&erro);
    zip_error_fini(&erro);
    return std::unexpected(t);
  }
  zip_error_fini(&erro);
  return w;
}

std::expected<void, std::string> Escritor::adicionar(std::string_view nome, std::string_view dados, int nivel) {
  if (!e_ || !e_->z) return std::unexpected(std::string("arquivo zip já terminado"));
  // libzip reads the data only when the archive is finished, so it gets its own copy: deflated
  // here, an empty entry stored (deflate would only add its two bytes).
  Pedaco* pedaco = nullptr;
  const bool guardar = dados.empty() || nivel == GUARDAR;
  if (guardar) {
    pedaco = Pedaco::criar(dados);
  } else {
    // libzip's own default, for 0 and anything out of range, is the best compression.
    const int n = nivel >= 1 && nivel <= 9 ? nivel : Z_BEST_COMPRESSION;
    z_stream& z = e_->deflate;
    if (e_->nivel < 0) {
      if (deflateInit2(&z, n, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::unexpected(palavras_do_erro(ENOMEM));
    } else if (deflateReset(&z) != Z_OK || (e_->nivel != n && deflateParams(&z, n, Z_DEFAULT_STRATEGY) != Z_OK)) {
      return std::unexpected(std::string("falha ao comprimir"));
    }
    e_->nivel = n;
    std::string& saida = e_->comprimido;
    saida.resize(deflateBound(&z, dados.size()));
    std::size_t lido = 0, escrito = 0;
    int r = Z_OK;
    // zlib counts in 32 bits: large entries go in pieces.
    while (r == Z_OK) {
      const std::size_t entra = std::min<std::size_t>(dados.size() - lido, 1u << 30);
      const std::size_t cabe = std::min<std::size_t>(saida.size() - escrito, 1u << 30);
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.data() + lido));
      z.avail_in = static_cast<uInt>(entra);
      z.next_out = reinterpret_cast<Bytef*>(saida.data() + escrito);
      z.avail_out = static_cast<uInt>(cabe);
      r = deflate(&z, lido + entra == dados.size() ? Z_FINISH : Z_NO_FLUSH);
      lido += entra - z.avail_in;
      escrito += cabe - z.avail_out;
      if (r == Z_BUF_ERROR && z.avail_out > 0) r = Z_OK;
    }
    if (r != Z_STREAM_END) return std::unexpected(std::string("falha ao comprimir"));
    const auto crc = static_cast<std::uint32_t>(crc32_z(0, reinterpret_cast<const Bytef*>(dados.data()), dados.size()));
    pedaco = Pedaco::criar(std::string_view(saida.data(), escrito), true, dados.size(), crc);
    // A large entry's room is not kept for the small ones.
    if (saida.capacity() > Pedaco::MAPEAR_DE) saida = std::string();
  }
  if (!pedaco) return std::unexpected(palavras_do_erro(ENOMEM));
  zip_source_t* fonte = zip_source_function(e_->z, &Pedaco::cb, pedaco);
  if (!fonte) {
    delete pedaco;
    return std::unexpected(palavras_do_zip(zip_get_error(e_->z)));
  }
  auto i = zip_file_add(e_->z, std::string(nome).c_str(), fonte, ZIP_FL_ENC_GUESS | ZIP_FL_OVERWRITE);
  if (i < 0) {
    zip_source_free(fonte);
    return std::unexpected(palavras_do_zip(zip_get_error(e_->z)));
  }
  if (zip_set_file_compression(e_->z, static_cast<zip_uint64_t>(i), guardar ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                               static_cast<zip_uint32_t>(nivel)) != 0)
    return std::unexpected(palavras_do_zip(zip_get_error(e_->z)));
  // Headers, names and a little room for data that deflate cannot shrink.
  e_->destino.previsto += dados.size() + dados.size() / 1024 + 2 * nome.size() + 256;
  return {};
}

std::expected<std::string, std::string> Escritor::terminar() {
  if (!e_ || !e_->z) return std::unexpected(std::string("arquivo zip já terminado"));
  e_->destino.previsto += 1024;
  if (zip_close(e_->z) != 0) return std::unexpected(palavras_do_zip(zip_get_error(e_->z)));
  e_->z = nullptr;
  return std::move(e_->destino.dados);
}

}  // namespace comum::zip

namespace comum::zip {

std::optional<std::string> fuso_a_fixar(const char* tz, const std::filesystem::path& localtime,
                                        const std::filesystem::path& zonas) {
  if (tz) return std::nullopt;
  std::error_code ec;
  auto alvo = std::filesystem::read_symlink(localtime, ec);
  if (ec) return std::nullopt;
  if (alvo.is_relative()) alvo = localtime.parent_path() / alvo;
  auto nome = alvo.lexically_normal().lexically_relative(zonas.lexically_normal()).string();
  if (nome.empty() || nome == "." || nome.starts_with("..") || !std::filesystem::is_regular_file(alvo, ec))
    return std::nullopt;
  if (!std::ranges::all_of(
          nome, [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || std::strchr("/_+-.", c); }))
    return std::nullopt;
  return nome;
}

void fixar_fuso_horario() {
  if (auto nome = fuso_a_fixar(std::getenv("TZ"))) ::setenv("TZ", nome->c_str(), 0);
  ::tzset();
}

}  // namespace comum::zip

// ---- the central directory, read straight from the file ----

namespace comum::zip {

namespace {

constexpr std::uint32_t FIM_DO_DIRETORIO = 0x06054b50, LOCALIZADOR_ZIP64 = 0x07064b50, FIM_ZIP64 = 0x06064b50,
                        ENTRADA_CENTRAL = 0x02014b50, CABECALHO_LOCAL = 0x04034b50;

std::uint64_t le(const unsigned char* p, int bytes) {
  std::uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

bool ler_em(int fd, std::uint64_t pos, void* destino, std::size_t n) {
  auto* d = static_cast<char*>(destino);
  while (n > 0) {
    ssize_t r = ::pread(fd, d, n, static_cast<off_t>(pos));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    d += r;
    pos += static_cast<std::uint64_t>(r);
    n -= static_cast<std::size_t>(r);
  }
  return true;
}

// The directory's fixed fields, read at their width (one load each where the machine is
// little-endian, as ZIP is).
template <typename T>
T le_de(const unsigned char* p) {
  T v;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&v, p, sizeof v);
  } else {
    v = 0;
    for (int i = sizeof(T) - 1; i >= 0; --i) v = static_cast<T>(v << 8 | p[i]);
  }
  return v;
}
std::uint16_t le16(const unsigned char* p) { return le_de<std::uint16_t>(p); }
std::uint32_t le32(const unsigned char* p) { return le_de<std::uint32_t>(p); }

// The same words libzip's codes get (palavras_do_zip).
const std::string NAO_E_ZIP = "não é um arquivo ZIP";
constexpr const char* DANIFICADO = "o arquivo ZIP está danificado";

// Where the directory lies: the file opened and checked, and the place its end record gives.
struct Aberto {
  int fd = -1;
  std::uint64_t tamanho_do_arquivo = 0, quantas = 0, tamanho = 0, inicio = 0;
};

std::expected<Aberto, std::string> localizar(const std::filesystem::path& arquivo, std::uint64_t maximo_do_diretorio) {
  Aberto a;
  a.fd = ::open(arquivo.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (a.fd < 0) return std::unexpected(palavras_do_sistema(errno, arquivo));
  auto falha = [&](std::string t) {
    ::close(a.fd);
    return std::unexpected(std::move(t));
  };
  struct stat st;
  if (::fstat(a.fd, &st) != 0) return falha(palavras_do_sistema(errno, arquivo));
  if (!S_ISREG(st.st_mode) || st.st_size < 22) return falha(NAO_E_ZIP);
  a.tamanho_do_arquivo = static_cast<std::uint64_t>(st.st_size);

  // The end record lies in the last 22 + 65,535 bytes (its comment).
  std::vector<unsigned char> c;
  std::uint64_t inicio_da_cauda = 0;
  // The directory an end record at `pos` describes, when it ends right where that record (or
  // its ZIP64 record) starts: a record hidden in a comment does not pass.
  auto diretorio_em = [&](std::size_t i) -> bool {
    const std::uint64_t pos = inicio_da_cauda + i;
    std::uint64_t quantas = le(&c[i + 10], 2), tamanho = le(&c[i + 12], 4), inicio = le(&c[i + 16], 4);
    std::uint64_t fim = pos;
    if (quantas == 0xFFFF || tamanho == 0xFFFFFFFF || inicio == 0xFFFFFFFF) {
      unsigned char loc[20], z64[56];
      if (pos < 20 || !ler_em(a.fd, pos - 20, loc, sizeof loc) || le(loc, 4) != LOCALIZADOR_ZIP64) return false;
      fim = le(loc + 8, 8);
      if (!ler_em(a.fd, fim, z64, sizeof z64) || le(z64, 4) != FIM_ZIP64) return false;
      quantas = le(z64 + 32, 8), tamanho = le(z64 + 40, 8), inicio = le(z64 + 48, 8);
    }
    if (inicio > fim || tamanho != fim - inicio) return false;
    a.quantas = quantas, a.tamanho = tamanho, a.inicio = inicio;
    return true;
  };
  // The last record that holds in the last `cauda` bytes.
  auto procurar = [&](std::uint64_t cauda) {
    inicio_da_cauda = a.tamanho_do_arquivo - cauda;
    c.resize(static_cast<std::size_t>(cauda));
    if (!ler_em(a.fd, inicio_da_cauda, c.data(), c.size())) return false;
    for (std::size_t i = cauda - 22 + 1; i-- > 0;)
      if (le(&c[i], 4) == FIM_DO_DIRETORIO && diretorio_em(i)) return true;
    return false;
  };
  // An archive without a comment ends with its record: its last 22 bytes are read alone first,
  // where the search from the end would start anyway.
  if (!procurar(22) &&
      !(a.tamanho_do_arquivo > 22 && procurar(std::min<std::uint64_t>(a.tamanho_do_arquivo, 22 + 65535))))
    return falha(NAO_E_ZIP);
  if (a.tamanho > maximo_do_diretorio) return falha("diretório do zip grande demais");
  return a;
}

// The entry of the directory `dir` (of `tamanho` bytes) at `p`, with its name as stored; the place
// of the next entry, or an error when the entry does not hold together.
std::expected<std::size_t, std::string> entrada_em(const unsigned char* dir, std::uint64_t tamanho, std::size_t p,
                                                   Entrada& e, std::string_view& nome) {
  if (tamanho - p < 46 || le32(&dir[p]) != ENTRADA_CENTRAL) return std::unexpected(NAO_E_ZIP);
  const unsigned char* r = &dir[p];
  e.flags = le16(r + 8);
  e.metodo = le16(r + 10);
  e.crc = le32(r + 16);
  e.comprimido = le32(r + 20);
  e.tamanho = le32(r + 24);
  e.local = le32(r + 42);
  const std::size_t n = le16(r + 28), extra = le16(r + 30), comentario = le16(r + 32);
  if (tamanho - p - 46 < n + extra + comentario) return std::unexpected(NAO_E_ZIP);
  // ZIP64: the 64-bit values stand in the extra field, in this order, for each one that is full.
  if (e.tamanho == 0xFFFFFFFF || e.comprimido == 0xFFFFFFFF || e.local == 0xFFFFFFFF) {
    for (std::size_t x = 46 + n; x + 4 <= 46 + n + extra;) {
      const std::size_t id = le(r + x, 2), n_x = le(r + x + 2, 2);
      if (x + 4 + n_x > 46 + n + extra) break;
      if (id == 1) {
        const unsigned char* v = r + x + 4;
        std::size_t resta = n_x;
        for (std::uint64_t* campo : {&e.tamanho, &e.comprimido, &e.local}) {
          if (*campo != 0xFFFFFFFF) continue;
          if (resta < 8) return std::unexpected(NAO_E_ZIP);
          *campo = le(v, 8);
          v += 8;
          resta -= 8;
        }
      }
      x += 4 + n_x;
    }
  }
  nome = std::string_view(reinterpret_cast<const char*>(r + 46), n);
  return p + 46 + n + extra + comentario;
}

// Where the entry's data start, after its local header; an entry this reader cannot read, or
// whose data pass the file's end, is an error.
std::expected<std::uint64_t, std::string> inicio_dos_dados(int fd, std::uint64_t tamanho_do_arquivo, const Entrada& e) {
  if (e.flags & 1) return std::unexpected(std::string("entrada cifrada"));
  if (e.metodo != 0 && e.metodo != 8) return std::unexpected(std::string("método de compressão não suportado"));
  unsigned char local[30];
  if (!ler_em(fd, e.local, local, sizeof local) || le(local, 4) != CABECALHO_LOCAL) return std::unexpected(NAO_E_ZIP);
  const std::uint64_t dados = e.local + 30 + le(local + 26, 2) + le(local + 28, 2);
  if (dados > tamanho_do_arquivo || e.comprimido > tamanho_do_arquivo - dados) return std::unexpected(NAO_E_ZIP);
  return dados;
}

bool crc_confere(const std::string& dados, const Entrada& e) {
  return crc32_z(0, reinterpret_cast<const Bytef*>(dados.data()), dados.size()) == e.crc;
}

std::expected<std::string, std::string> ler_entrada(int fd, std::uint64_t tamanho_do_arquivo, const Entrada& e,
                                                    std::uint64_t maximo) {
  if (e.tamanho > maximo) return std::unexpected(std::string("entrada grande demais"));
  auto inicio = inicio_dos_dados(fd, tamanho_do_arquivo, e);
  if (!inicio) return std::unexpected(inicio.error());
  const std::uint64_t dados = *inicio;
  std::string saida;
  if (e.metodo == 0) {
    if (e.comprimido != e.tamanho) return std::unexpected(NAO_E_ZIP);
    saida.resize(e.tamanho);
    if (!ler_em(fd, dados, saida.data(), saida.size())) return std::unexpected(NAO_E_ZIP);
  } else {
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return std::unexpected(std::string("falha ao descomprimir"));
    saida.resize(e.tamanho);
    z.next_out = reinterpret_cast<Bytef*>(saida.data());
    z.avail_out = static_cast<uInt>(saida.size());
    unsigned char buf[65536];
    std::uint64_t lido = 0;
    int r = Z_OK;
    while (r == Z_OK && lido < e.comprimido) {
      const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof buf, e.comprimido - lido));
      if (!ler_em(fd, dados + lido, buf, n)) break;
      lido += n;
      z.next_in = buf;
      z.avail_in = static_cast<uInt>(n);
      // Output past the declared size has nowhere to go: the entry then fails below.
      do r = inflate(&z, Z_NO_FLUSH);
      while (r == Z_OK && z.avail_in > 0 && z.avail_out > 0);
      if (r == Z_OK && z.avail_in > 0) r = Z_DATA_ERROR;
    }
    const bool inteiro = r == Z_STREAM_END && z.total_out == e.tamanho;
    inflateEnd(&z);
    if (!inteiro) return std::unexpected(std::string(DANIFICADO));
  }
  if (!crc_confere(saida, e)) return std::unexpected(std::string(DANIFICADO));
  return saida;
}

// The data to their end, never more than `maximo` bytes, whatever size the directory declares
// (it only sizes the first buffer); checked against the CRC-32 when read whole.
std::expected<std::string, std::string> ler_entrada_ate(int fd, std::uint64_t tamanho_do_arquivo, const Entrada& e,
                                                        std::uint64_t maximo) {
  auto inicio = inicio_dos_dados(fd, tamanho_do_arquivo, e);
  if (!inicio) return std::unexpected(inicio.error());
  const std::uint64_t dados = *inicio;
  std::string saida;
  saida.reserve(static_cast<std::size_t>(std::min<std::uint64_t>({e.tamanho, maximo, 1u << 20})));
  if (e.metodo == 0) {
    if (e.comprimido != e.tamanho) return std::unexpected(NAO_E_ZIP);  // as libzip refuses it
    saida.resize(static_cast<std::size_t>(std::min(e.comprimido, maximo)));
    if (!ler_em(fd, dados, saida.data(), saida.size())) return std::unexpected(NAO_E_ZIP);
    if (saida.size() < e.comprimido) return saida;
  } else {
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return std::unexpected(std::string("falha ao descomprimir"));
    unsigned char entra[65536], sai[65536];
    std::uint64_t lido = 0;
    int r = Z_OK;
    while (r == Z_OK && saida.size() < maximo) {
      if (z.avail_in == 0) {
        if (lido == e.comprimido) break;
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof entra, e.comprimido - lido));
        if (!ler_em(fd, dados + lido, entra, n)) break;
        lido += n;
        z.next_in = entra;
        z.avail_in = static_cast<uInt>(n);
      }
      z.next_out = sai;
      z.avail_out = static_cast<uInt>(std::min<std::uint64_t>(sizeof sai, maximo - saida.size()));
      r = inflate(&z, Z_NO_FLUSH);
      if (r == Z_BUF_ERROR) r = Z_OK;  // no progress this turn: more input follows
      saida.append(reinterpret_cast<const char*>(sai), static_cast<std::size_t>(z.next_out - sai));
    }
    inflateEnd(&z);
    if (r != Z_STREAM_END) {
      if (r == Z_OK && saida.size() == maximo) return saida;  // the caller tells it is too large
      return std::unexpected(std::string(DANIFICADO));
    }
  }
  if (!crc_confere(saida, e)) return std::unexpected(std::string(DANIFICADO));
  return saida;
}

}  // namespace

Descritor& Descritor::operator=(Descritor&& o) noexcept {
  if (this != &o) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(o.fd_, -1);
  }
  return *this;
}

Descritor::~Descritor() {
  if (fd_ >= 0) ::close(fd_);
}

std::expected<Diretorio, std::string> Diretorio::abrir(const std::filesystem::path& arquivo,
                                                       std::uint64_t maximo_do_diretorio) {
  auto a = localizar(arquivo, maximo_do_diretorio);
  if (!a) return std::unexpected(a.error());
  Diretorio d;
  d.fd_ = Descritor(a->fd);
  d.tamanho_do_arquivo_ = a->tamanho_do_arquivo;
  const auto [quantas, tamanho] = std::pair{a->quantas, a->tamanho};
  // Read over at once: no byte of it is left unwritten.
  d.diretorio_.reset(new unsigned char[tamanho ? tamanho : 1]);
  unsigned char* dir = d.diretorio_.get();
  if (!ler_em(*d.fd_, a->inicio, dir, tamanho)) return std::unexpected(NAO_E_ZIP);

  // Each entry takes at least 46 bytes, so a count the directory cannot hold sizes nothing more
  // (and its entries run out below before the last place).
  const auto cabem = static_cast<std::size_t>(std::min<std::uint64_t>(quantas, tamanho / 46));
  d.entradas_.resize(cabem);
  d.nomes_.resize(cabem);
  std::size_t p = 0;
  for (std::uint64_t n = 0; n < quantas; ++n) {
    if (n >= cabem) return std::unexpected(NAO_E_ZIP);
    std::string_view este;
    auto proxima = entrada_em(dir, tamanho, p, d.entradas_[n], este);
    if (!proxima) return std::unexpected(proxima.error());
    d.com_barra_invertida_ += tem_barra_invertida(reinterpret_cast<const unsigned char*>(este.data()), este.size());
    d.nomes_[n] = este;
    p = *proxima;
  }
  return d;
}

std::string_view Diretorio::nome(std::size_t indice) const { return nomes_.at(indice); }

std::optional<std::size_t> Diretorio::procurar(std::string_view nome) const {
  for (std::size_t i = 0; i < nomes_.size(); ++i)
    if (nomes_[i] == nome) return i;
  return std::nullopt;
}

std::uint64_t Diretorio::tamanho_declarado(std::size_t indice) const { return entradas_.at(indice).tamanho; }

std::expected<std::string, std::string> Diretorio::ler(std::size_t indice, std::uint64_t maximo) const {
  return ler_entrada(*fd_, tamanho_do_arquivo_, entradas_.at(indice), maximo);
}

std::expected<std::string, std::string> Diretorio::ler_ate(std::size_t indice, std::uint64_t maximo) const {
  return ler_entrada_ate(*fd_, tamanho_do_arquivo_, entradas_.at(indice), maximo);
}

std::expected<Varredura, std::string> Varredura::abrir(const std::filesystem::path& arquivo,
                                                       std::vector<unsigned char>& buffer,
                                                       std::uint64_t maximo_do_diretorio) {
  auto a = localizar(arquivo, maximo_do_diretorio);
  if (!a) return std::unexpected(a.error());
  Varredura v;
  v.fd_ = Descritor(a->fd);
  v.tamanho_do_arquivo_ = a->tamanho_do_arquivo;
  v.tamanho_ = a->tamanho;
  v.quantas_ = a->quantas;
  // Only grown: the pages of the last archive's directory serve this one.
  if (buffer.size() < a->tamanho) buffer.resize(static_cast<std::size_t>(a->tamanho));
  v.dir_ = buffer.data();
  if (!ler_em(*v.fd_, a->inicio, buffer.data(), static_cast<std::size_t>(a->tamanho)))
    return std::unexpected(NAO_E_ZIP);
  return v;
}

std::string Varredura::recusa() { return NAO_E_ZIP; }

std::expected<Entrada, std::string> Varredura::entrada(Posicao onde) const {
  Entrada e;
  std::string_view nome;
  if (onde.p >= tamanho_) return std::unexpected(NAO_E_ZIP);
  auto p = entrada_em(dir_, tamanho_, onde.p, e, nome);
  if (!p) return std::unexpected(p.error());
  return e;
}

std::expected<std::string, std::string> Varredura::ler(const Entrada& e, std::uint64_t maximo) const {
  return ler_entrada(*fd_, tamanho_do_arquivo_, e, maximo);
}

}  // namespace comum::zip
