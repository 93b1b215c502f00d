#pragma once
// ZIP archives over libzip: reading entries through the central directory with a cap on
// what is read, and writing a new archive in memory.
#include <cstdint>
#include <cstring>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct zip;
struct zip_error;

namespace comum::zip {

// The words a player reads for a libzip error: its code, and the errno beside it when the
// code carries one (0 otherwise). Portuguese, never libzip's own text.
std::string palavras_do_zip(int codigo_zip, int erro_do_sistema);
// The same for an error libzip holds; its own text goes to the diagnostic line ([arquivos]).
std::string palavras_do_zip(zip_error* erro);

// An archive opened for reading; entries are read one by one, never the whole archive.
// The bytes or file it was opened on must outlive it.
class Leitor {
 public:
  // Opens bytes held by the caller (they are not copied).
  static std::expected<Leitor, std::string> abrir_bytes(std::string_view bytes);
  static std::expected<Leitor, std::string> abrir_arquivo(const std::filesystem::path& arquivo);

  // Entries listed in the central directory, directories included.
  std::uint64_t quantidade() const;
  // The name as stored.
  std::string nome(std::uint64_t indice) const;
  // The uncompressed size the central directory declares.
  std::uint64_t tamanho_declarado(std::uint64_t indice) const;
  // Reads the entry's data to its end, but never more than `maximo` bytes; the caller
  // tells a too-large entry by a result of `maximo` bytes. The error is palavras_do_zip's.
  std::expected<std::string, std::string> ler(std::uint64_t indice, std::uint64_t maximo) const;

 private:
  struct Fechar {
    void operator()(::zip* z) const;
  };
  explicit Leitor(::zip* z) : z_(z) {}
  std::unique_ptr<::zip, Fechar> z_;
};

// An open file descriptor, closed when the value ends; moved, never copied.
class Descritor {
 public:
  Descritor() = default;
  explicit Descritor(int fd) : fd_(fd) {}
  Descritor(Descritor&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
  Descritor& operator=(Descritor&& o) noexcept;
  ~Descritor();
  int operator*() const { return fd_; }

 private:
  int fd_ = -1;
};

// One entry as the central directory gives it.
struct Entrada {
  std::uint16_t flags = 0, metodo = 0;
  std::uint32_t crc = 0;
  std::uint64_t comprimido = 0, tamanho = 0, local = 0;
};

// The central directory of an archive file, read straight from the file with no more than the
// directory itself and the entries asked for: libzip's own open costs an archive of 20,000
// entries over 0.1 s. Stored and Deflate entries are read, checked against their CRC-32;
// ZIP64 sizes and offsets are followed. Only a regular file is opened, never through a link
// and without waiting on a FIFO or a device; the directory must end where its end record
// starts, as libzip requires, so both read the same entries.
class Diretorio {
 public:
  // A directory larger than `maximo_do_diretorio` bytes is refused.
  static std::expected<Diretorio, std::string> abrir(const std::filesystem::path& arquivo,
                                                     std::uint64_t maximo_do_diretorio = 64ull << 20);
  Diretorio(Diretorio&&) noexcept = default;
  Diretorio& operator=(Diretorio&&) noexcept = default;

  // Entries in archive order, directories included; each name as stored, a view into the
  // directory (no name is copied).
  std::size_t quantidade() const { return entradas_.size(); }
  std::string_view nome(std::size_t indice) const;
  // Every name, in archive order (the same views as nome).
  std::span<const std::string_view> nomes() const { return nomes_; }
  // How many names hold a '\\' (which some archivers write for '/').
  std::size_t com_barra_invertida() const { return com_barra_invertida_; }
  // The first entry of that stored name.
  std::optional<std::size_t> procurar(std::string_view nome) const;
  std::uint64_t tamanho_declarado(std::size_t indice) const;
  // The whole entry; an entry declared larger than `maximo`, or whose data do not match its
  // declared size and CRC-32, is an error.
  std::expected<std::string, std::string> ler(std::size_t indice, std::uint64_t maximo) const;
  // As Leitor::ler: the entry's data to their end, but never more than `maximo` bytes (a result
  // of `maximo` bytes tells a larger entry), whatever size the directory declares; checked
  // against the CRC-32 when read whole. A stored entry whose two sizes disagree is refused.
  std::expected<std::string, std::string> ler_ate(std::size_t indice, std::uint64_t maximo) const;

 private:
  Diretorio() = default;
  Descritor fd_;
  std::uint64_t tamanho_do_arquivo_ = 0;
  std::unique_ptr<unsigned char[]> diretorio_;
  std::vector<Entrada> entradas_;
  std::vector<std::string_view> nomes_;  // into diretorio_
  std::size_t com_barra_invertida_ = 0;
};

// Whether the bytes hold a '\\': eight at a time, inline, as it runs for every name of a directory.
inline bool tem_barra_invertida(const unsigned char* p, std::size_t n) {
  constexpr std::uint64_t UNS = 0x0101010101010101ull, ALTOS = 0x8080808080808080ull, BARRAS = UNS * '\\';
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t x;
    std::memcpy(&x, p + i, 8);  // a '\\' byte reads the same in either byte order
    x ^= BARRAS;
    if ((x - UNS) & ~x & ALTOS) return true;
  }
  for (; i < n; ++i)
    if (p[i] == '\\') return true;
  return false;
}

// The same directory walked where it lies, for a reader that wants one entry of many: the
// directory goes into a buffer the caller keeps from one archive to the next (it only grows, so
// the pages of the last directory serve the next), and no list of entries or names is made.
// The same files and directories are taken as by Diretorio.
class Varredura {
 public:
  static std::expected<Varredura, std::string> abrir(const std::filesystem::path& arquivo,
                                                     std::vector<unsigned char>& buffer,
                                                     std::uint64_t maximo_do_diretorio = 64ull << 20);
  Varredura(Varredura&&) noexcept = default;
  Varredura& operator=(Varredura&&) noexcept = default;

  // An entry the walk passed by.
  struct Posicao {
    std::size_t p;
  };
  // Calls `visitar(nome, posicao)` for each entry in archive order until it returns false; the
  // name in its '/' form (a '\\' that some archivers write for '/' replaced, in a copy that lasts
  // until the next entry). The walk checks each entry's place and lengths; an entry's own fields
  // are read and checked by `entrada`, for the few a caller wants. A directory whose entries do
  // not hold together ends the walk with an error.
  template <typename F>
  std::expected<void, std::string> percorrer(F&& visitar) const {
    std::string barras;
    for (std::size_t p = 0, n = 0; n < quantas_; ++n) {
      const unsigned char* r = dir_ + p;
      if (tamanho_ - p < 46 || r[0] != 'P' || r[1] != 'K' || r[2] != 1 || r[3] != 2) return std::unexpected(recusa());
      const std::size_t nome = r[28] | r[29] << 8, resto = (r[30] | r[31] << 8) + (r[32] | r[33] << 8);
      if (tamanho_ - p - 46 < nome + resto) return std::unexpected(recusa());
      std::string_view n_(reinterpret_cast<const char*>(r + 46), nome);
      if (tem_barra_invertida(r + 46, nome)) {
        barras.assign(n_);
        for (char& c : barras)
          if (c == '\\') c = '/';
        n_ = barras;
      }
      if (!visitar(n_, Posicao{p})) break;
      p += 46 + nome + resto;
    }
    return {};
  }
  std::expected<Entrada, std::string> entrada(Posicao onde) const;
  // An entry's data, read as Diretorio::ler reads them.
  std::expected<std::string, std::string> ler(const Entrada& e, std::uint64_t maximo) const;

 private:
  Varredura() = default;
  static std::string recusa();
  Descritor fd_;
  std::uint64_t tamanho_do_arquivo_ = 0, tamanho_ = 0, quantas_ = 0;
  const unsigned char* dir_ = nullptr;  // into the caller's buffer
};

// `nivel` of an entry whose data are compressed already (PNG): kept as they are, which
// deflating again would shrink by one or two per cent at the cost of most of the time.
inline constexpr int GUARDAR = 0;

// A new archive built in memory; every entry is compressed with Deflate at `nivel` (1 to 9;
// anything else but GUARDAR is the best compression), or stored with GUARDAR.
class Escritor {
 public:
  static std::expected<Escritor, std::string> criar();
  // The data are copied; the name is stored as given.
  std::expected<void, std::string> adicionar(std::string_view nome, std::string_view dados, int nivel = 6);
  // Finishes the archive and returns its bytes; the writer is spent afterwards.
  std::expected<std::string, std::string> terminar();

 private:
  struct Estado;
  struct Apagar {
    void operator()(Estado* e) const;
  };
  std::unique_ptr<Estado, Apagar> e_;
};

// The zone TZ can name so that the C library reads its time-zone file once: with TZ unset,
// glibc's mktime looks at /etc/localtime again on every call, and libzip's open calls mktime
// once per entry. Nothing when TZ is set (the player's own) or `localtime` is not a link to a
// file below `zonas`: only a zone name reads the same in every program the launcher starts
// (Java takes no file path in TZ, and finds the same name through the link itself).
std::optional<std::string> fuso_a_fixar(const char* tz, const std::filesystem::path& localtime = "/etc/localtime",
                                        const std::filesystem::path& zonas = "/usr/share/zoneinfo");
// Sets TZ to fuso_a_fixar's name, if any; called at start-up, before any other thread.
void fixar_fuso_horario();

}  // namespace comum::zip
