#include "jogo/prints.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "comum/arquivos.hpp"
#include "comum/json.hpp"
#include "comum/texto.hpp"
#include "comum/utf8.hpp"
#include "jogo/propriedades.hpp"
#include "sistema/area_de_transferencia.hpp"
#include "sistema/gerenciador_de_arquivos.hpp"
#include "sistema/tcp.hpp"

namespace jogo {

namespace fs = std::filesystem;

namespace {

constexpr size_t MAX_NOME = 80;  // bytes

bool termina_em_png(std::string_view nome) {
  if (nome.size() < 4) return false;
  return comum::iguais_sem_caixa_ascii(nome.substr(nome.size() - 4), ".png");
}

// C0, DEL and C1: a NUL would cut the path short, and the others have no place in a name
// the page shows.
bool tem_controle(std::string_view nome) {
  size_t pos = 0;
  while (pos < nome.size()) {
    char32_t c = proximo_codigo(nome, pos);
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;
  }
  return false;
}

bool mais_novo_primeiro(const InfoPrint& a, const InfoPrint& b) {
  if (a.data != b.data) return a.data > b.data;
  return a.nome > b.nome;
}

// One directory entry, from its stat data; nothing for what is not a listed screenshot.
std::optional<InfoPrint> info_de(int pasta, const dirent& e) {
  if (e.d_type != DT_REG && e.d_type != DT_UNKNOWN) return std::nullopt;
  std::string nome = comum::utf8_com_substituicao(e.d_name);
  if (!nome_de_print_valido(nome)) return std::nullopt;
  struct stat st;
  if (::fstatat(pasta, e.d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return InfoPrint{std::move(nome), static_cast<std::uint64_t>(st.st_size),
                   milissegundos_de(st.st_mtim.tv_sec, st.st_mtim.tv_nsec)};
}

}  // namespace

bool nome_de_print_valido(std::string_view nome) {
  if (nome.empty() || nome.size() > MAX_NOME || !termina_em_png(nome)) return false;
  if (nome.find_first_of("/\\:") != std::string_view::npos || nome.find("..") != std::string_view::npos) return false;
  return !tem_controle(nome);
}

fs::path pasta_de_prints(const sistema::Raiz& raiz) { return raiz.prints(); }

std::expected<fs::path, std::string> caminho_do_print(const sistema::Raiz& raiz, std::string_view nome) {
  if (!nome_de_print_valido(nome)) return std::unexpected(std::string(NOME_DE_PRINT_INVALIDO));
  fs::path arquivo = pasta_de_prints(raiz) / nome;
  // As listed: a link is no screenshot, wherever it leads.
  std::error_code ec;
  if (!fs::is_regular_file(fs::symlink_status(arquivo, ec))) return std::unexpected(std::string(PRINT_SUMIU));
  return arquivo;
}

std::uint64_t milissegundos_de(std::int64_t segundos, long nanossegundos) {
  if (segundos < 0) return 0;
  return static_cast<std::uint64_t>(segundos) * 1000 + static_cast<std::uint64_t>(nanossegundos / 1000000);
}

std::vector<InfoPrint> listar_prints(const sistema::Raiz& raiz) {
  std::vector<InfoPrint> lista;
  DIR* d = ::opendir(pasta_de_prints(raiz).c_str());
  if (!d) return lista;
  int fd = ::dirfd(d);
  while (const dirent* e = ::readdir(d))
    if (auto info = info_de(fd, *e)) lista.push_back(std::move(*info));
  ::closedir(d);
  // Only the newest MAX_PRINTS need an order.
  size_t n = std::min(lista.size(), MAX_PRINTS);
  std::partial_sort(lista.begin(), lista.begin() + static_cast<std::ptrdiff_t>(n), lista.end(), mais_novo_primeiro);
  lista.resize(n);
  return lista;
}

comum::json_ordenado para_json(const std::vector<InfoPrint>& lista) {
  comum::json_ordenado a = comum::json_ordenado::array();
  for (auto& p : lista) {
    comum::json_ordenado o = comum::json_ordenado::object();
    o["nome"] = p.nome;
    o["tamanho"] = p.tamanho;
    o["data"] = p.data;
    a.push_back(std::move(o));
  }
  return a;
}

namespace {

// The screenshot's file, opened without following a link at its name, with its stat data.
struct PrintAberto {
  sistema::Descritor f;
  std::uint64_t tamanho = 0;
};

std::unexpected<std::string> falha_de_leitura(const fs::path& arquivo, int erro) {
  // A link (ELOOP) is hidden by the listing as a missing file is.
  if (erro == ENOENT || erro == ENOTDIR || erro == ELOOP) return std::unexpected(std::string(PRINT_SUMIU));
  return std::unexpected(comum::recusa_de_arquivo("não foi possível ler", arquivo, erro));
}

std::expected<PrintAberto, std::string> abrir_print(const sistema::Raiz& raiz, std::string_view nome) {
  if (!nome_de_print_valido(nome)) return std::unexpected(std::string(NOME_DE_PRINT_INVALIDO));
  const fs::path pasta = pasta_de_prints(raiz);
  const fs::path arquivo = pasta / nome;
  sistema::Descritor d(::open(pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!d) return falha_de_leitura(arquivo, errno);
  // Never through a link at the name, and a FIFO named .png does not hold the open.
  sistema::Descritor f(::openat(d.fd(), std::string(nome).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!f) return falha_de_leitura(arquivo, errno);
  struct stat st;
  if (::fstat(f.fd(), &st) != 0) return falha_de_leitura(arquivo, errno);
  if (!S_ISREG(st.st_mode)) return std::unexpected(std::string(PRINT_SUMIU));
  if (static_cast<std::uint64_t>(st.st_size) > MAX_TAMANHO_PRINT)
    return std::unexpected(std::string(PRINT_GRANDE_DEMAIS));
  return PrintAberto{std::move(f), static_cast<std::uint64_t>(st.st_size)};
}

// Up to `maximo` bytes from `desde`; fewer only at the file's end.
std::expected<std::string, std::string> ler_de(const PrintAberto& p, const fs::path& arquivo, std::uint64_t desde,
                                               std::size_t maximo) {
  std::string dados(maximo, '\0');
  std::size_t lido = 0;
  while (lido < dados.size()) {
    const ssize_t n = ::pread(p.f.fd(), dados.data() + lido, dados.size() - lido, static_cast<off_t>(desde + lido));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return falha_de_leitura(arquivo, errno);
    if (n == 0) break;
    lido += static_cast<std::size_t>(n);
  }
  dados.resize(lido);
  return dados;
}

std::expected<std::string, std::string> ler_inteiro(const PrintAberto& p, const fs::path& arquivo) {
  // A file still growing past the bound is refused too, before it is held whole.
  auto dados = ler_de(p, arquivo, 0, static_cast<std::size_t>(p.tamanho) + 1);
  while (dados && dados->size() > p.tamanho) {
    if (dados->size() > MAX_TAMANHO_PRINT) return std::unexpected(std::string(PRINT_GRANDE_DEMAIS));
    const std::size_t mais = std::min<std::size_t>(dados->size(), MAX_TAMANHO_PRINT + 1 - dados->size());
    auto resto = ler_de(p, arquivo, dados->size(), mais);
    if (!resto) return resto;
    if (resto->empty()) break;
    const bool cheio = resto->size() == mais;
    dados->append(*resto);
    if (!cheio) break;
  }
  return dados;
}

}  // namespace

std::expected<std::string, std::string> ler_print(const sistema::Raiz& raiz, std::string_view nome) {
  auto p = abrir_print(raiz, nome);
  if (!p) return std::unexpected(p.error());
  return ler_inteiro(*p, pasta_de_prints(raiz) / nome);
}

std::expected<void, std::string> abrir_prints(const sistema::Raiz& raiz, const std::optional<std::string>& nome) {
  fs::path pasta = pasta_de_prints(raiz);
  std::error_code ec;
  fs::create_directories(pasta, ec);
  if (ec) return std::unexpected(comum::recusa_de_arquivo("não foi possível criar", pasta, ec.value()));
  if (!nome) return sistema::mostrar_pasta(pasta);
  auto arquivo = caminho_do_print(raiz, *nome);
  if (!arquivo) return std::unexpected(arquivo.error());
  return sistema::mostrar_arquivo(*arquivo);
}

std::expected<void, std::string> copiar_print(const sistema::Raiz& raiz, std::string_view nome,
                                              const NaPrincipal& na_principal) {
  auto p = abrir_print(raiz, nome);
  if (!p) return std::unexpected(p.error());
  const fs::path arquivo = pasta_de_prints(raiz) / nome;
  // The header's size first: a small file may declare an image far past any screen.
  auto cabeca = ler_de(*p, arquivo, 0, 24);
  if (!cabeca) return std::unexpected(cabeca.error());
  auto d = sistema::dimensoes_png(*cabeca);
  if (!d) return std::unexpected(std::string(PRINT_NAO_COPIADO));
  if (std::uint64_t{d->largura} * d->altura > MAX_PIXELS_PRINT)
    return std::unexpected(std::string(PRINT_GRANDE_DEMAIS));
  auto png = ler_inteiro(*p, arquivo);
  if (!png) return std::unexpected(png.error());
  // Decoded here, off the main thread, which only takes the finished image.
  auto imagem = sistema::decodificar_png(*png, MAX_PIXELS_PRINT);
  std::string().swap(*png);
  if (!imagem)
    return std::unexpected(
        std::string(imagem.error() == sistema::FalhaDeImagem::grande_demais ? PRINT_GRANDE_DEMAIS : PRINT_NAO_COPIADO));
  bool copiado = false;
  na_principal([&] { copiado = sistema::copiar_imagem(*imagem); });
  if (!copiado) return std::unexpected(std::string(PRINT_NAO_COPIADO));
  return {};
}

}  // namespace jogo
