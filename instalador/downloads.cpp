#include "instalador/downloads.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <map>
#include <set>
#include <thread>

#include "comum/arquivos.hpp"
#include "comum/cripto.hpp"
#include "comum/json.hpp"
#include "comum/registro.hpp"
#include "comum/temporarios.hpp"
#include "comum/texto.hpp"
#include "comum/utf8.hpp"
#include "sistema/aplicacao.hpp"

namespace instalador {

namespace fs = std::filesystem;

namespace {

constexpr size_t BLOCO = 65536;
// The most a TLS record carries: libcurl hands a body over one record at a time.
constexpr size_t REGISTRO_TLS = 16384;
// libcurl's receive buffer for the workers: its largest (CURL_MAX_READ_SIZE) in place of its
// 16 KiB, a little less CPU for each MiB of a transfer.
constexpr long BUFFER_DE_RECEPCAO = 512 << 10;

// SHA-1 of what is left to read on the descriptor.
std::optional<std::string> sha1_do_descritor(int fd) {
  comum::Sha1 sha1;
  std::string bloco(BLOCO, '\0');
  while (true) {
    auto n = ::read(fd, bloco.data(), bloco.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) return sha1.hex_final();
    sha1.atualizar(std::string_view(bloco.data(), static_cast<size_t>(n)));
  }
}

// The file is kept when present with the expected size (or none given) and digest. One open
// and one fstat: a link is never taken for the file, whatever it points at, and nothing that
// is not a regular file (a FIFO would not block: O_NONBLOCK) is read.
bool arquivo_confere(const ArquivoCliente& a) {
  if (a.sha1.empty()) return false;
  int fd = ::open(a.destino.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool confere = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                 (a.tamanho == 0 || static_cast<std::uint64_t>(st.st_size) == a.tamanho);
  if (confere) confere = sha1_do_descritor(fd) == a.sha1;
  ::close(fd);
  return confere;
}

void marcar_executavel(const fs::path& p) {
  std::error_code ec;
  fs::permissions(p, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec, fs::perm_options::add, ec);
}

// The folder's real path is the folder itself under the real `base`: no link on the way. A
// folder not made yet is judged by its nearest existing parent inside `base`.
bool pasta_sem_desvio(const fs::path& pasta, const fs::path& base) {
  std::error_code ec;
  auto base_real = fs::canonical(base, ec);
  if (ec) {
    // Not there yet, nothing under it leads astray; but another worker may have just made it.
    if (!fs::exists(fs::symlink_status(base, ec))) return true;
    base_real = fs::canonical(base, ec);
    if (ec) return false;
  }
  auto relativo = pasta.lexically_relative(base);
  if (relativo.empty() || *relativo.begin() == "..") return false;
  fs::path existente = pasta;
  while (existente != base && !fs::exists(fs::symlink_status(existente, ec))) existente = existente.parent_path();
  auto real = fs::canonical(existente, ec);
  if (ec) return false;
  auto resto = existente.lexically_relative(base);
  return real == (resto == "." ? base_real : (base_real / resto).lexically_normal());
}

// What one worker keeps between its files.
struct Trabalhador {
  // Folders of the game's files this worker made or found in this run: not looked up again.
  std::set<fs::path> pastas_feitas;
  // The body gathered into blocks of BLOCO: libcurl hands it over a TLS record (16 KiB) at a
  // time, and a quarter of the writes, each into larger pages, costs less.
  std::string bloco;
};

// One attempt into the temporary file, renamed over the target once whole and checked; the
// digest is computed while the body streams to disk.
std::expected<void, std::string> tentar(EstadoDownloads& e, ConexaoHttp& conexao, Trabalhador& t,
                                        const ArquivoCliente& a, const fs::path& parcial) {
  auto saida = comum::Substituicao::abrir(a.destino, parcial);
  if (!saida) return std::unexpected(saida.error().texto);
  comum::Sha1 sha1;
  std::uint64_t recebidos = 0;
  const std::uint64_t teto = a.tamanho != 0 ? a.tamanho : e.tetos.de(a);
  std::string& pendente = t.bloco;
  pendente.clear();
  auto gravar_pendente = [&]() -> std::expected<void, std::string> {
    sha1.atualizar(pendente);
    if (auto w = saida->gravar(pendente); !w) return w;
    e.bytes_recebidos.fetch_add(pendente.size());
    pendente.clear();
    return {};
  };
  auto r = conexao.obter(a.url, [&](std::string_view bloco) -> std::expected<void, std::string> {
    // A body larger than the manifest says (or than any file of its kind, when it gives no
    // size) is not the file; stop before filling the disk.
    if (recebidos + bloco.size() > teto) {
      if (a.tamanho != 0)
        return std::unexpected("maior que o tamanho do manifesto (" + std::to_string(a.tamanho) + " bytes)");
      return std::unexpected("maior que " + std::to_string(teto >> 20) + " MiB, sem tamanho no manifesto");
    }
    recebidos += bloco.size();
    // A piece short of a whole record ends what the sender wrote: it goes to disk now, not
    // held while the rest may be long in coming.
    const bool fim_de_envio = bloco.size() < REGISTRO_TLS;
    while (!bloco.empty()) {
      auto n = std::min(bloco.size(), BLOCO - pendente.size());
      pendente.append(bloco.substr(0, n));
      bloco.remove_prefix(n);
      if (pendente.size() == BLOCO)
        if (auto w = gravar_pendente(); !w) return w;
    }
    if (fim_de_envio && !pendente.empty()) return gravar_pendente();
    return {};
  });
  // What came before a cut is written too: the bytes of a failed attempt are counted.
  if (!r) {
    if (!pendente.empty()) (void)gravar_pendente();
    return r;
  }
  if (!pendente.empty())
    if (auto w = gravar_pendente(); !w) return w;
  auto digest = sha1.hex_final();
  if (a.sha1.empty() || digest != a.sha1) return std::unexpected("SHA-1 não bate (" + digest + ")");
  // Renamed into place unflushed: every start checks every file again, and a file a crash cut
  // short fails its size or digest there and is fetched again.
  return saida->concluir(comum::Descarga::adiada);
}

void registrar_falha(EstadoDownloads& e, std::string texto) {
  std::lock_guard trava(e.trava);
  e.falhas.push_back(std::move(texto));
}

// Makes the file's folder; false, with the failure recorded, when it cannot be had. The
// runtime's folders are checked for links every time; a game file's folder is made once per
// worker and run.
bool fazer_pasta(EstadoDownloads& e, Trabalhador& t, const ArquivoCliente& a, const fs::path& pasta) {
  if (a.dentro_de.empty() && t.pastas_feitas.contains(pasta)) return true;
  auto desvia = [&] {
    if (a.dentro_de.empty() || pasta_sem_desvio(pasta, a.dentro_de)) return false;
    registrar_falha(e, pasta.string() + ": um link leva para fora de " + a.dentro_de.string());
    return true;
  };
  // Checked before the folders are made (they would follow a link) and again after.
  if (desvia()) return false;
  std::error_code ec;
  fs::create_directories(pasta, ec);
  if (ec) {
    registrar_falha(e, pasta.string() + ": " + comum::palavras_do_erro(ec.value()));
    return false;
  }
  if (desvia()) return false;
  if (a.dentro_de.empty()) t.pastas_feitas.insert(pasta);
  return true;
}

// Downloads one file. Gives false and records the failure when it could not be had.
bool baixar_um(EstadoDownloads& e, ConexaoHttp& conexao, Trabalhador& t, const ArquivoCliente& a) {
  auto pasta = a.destino.parent_path();
  auto parcial = comum::com_sufixo(a.destino, comum::SUFIXO_PARCIAL);
  std::string ultimo_erro;
  for (int tentativa = 0; tentativa < 3; ++tentativa) {
    if (!fazer_pasta(e, t, a, pasta)) return false;
    auto r = tentar(e, conexao, t, a, parcial);
    if (r) return true;
    ultimo_erro = r.error();
    // The folder may have gone since it was made (another program removed it): made again.
    t.pastas_feitas.erase(pasta);
  }
  registrar_falha(e, ultimo_segmento(a.url) + ": " + ultimo_erro);
  return false;
}

// Which files cannot be on disk: their folder is missing (or a folder above it is), or its
// listing lacks their name. A folder that cannot be listed for another reason leaves its files
// to be opened. A destination listed twice is judged by the first of its entries alone: the
// later ones may find what the first wrote.
std::vector<bool> arquivos_ausentes(const std::vector<ArquivoCliente>& arquivos) {
  std::vector<bool> ausentes(arquivos.size(), false);
  std::map<fs::path, std::vector<size_t>> por_pasta;
  std::set<std::string_view> vistos;
  for (size_t i = 0; i < arquivos.size(); ++i)
    if (vistos.insert(arquivos[i].destino.native()).second) por_pasta[arquivos[i].destino.parent_path()].push_back(i);
  std::set<fs::path> faltando;
  auto sob_pasta_faltando = [&](const fs::path& pasta) {
    for (fs::path p = pasta; p.has_relative_path(); p = p.parent_path())
      if (faltando.contains(p)) return true;
    return false;
  };
  for (auto& [pasta, indices] : por_pasta) {
    // A parent comes before its children in the map's order.
    bool falta = sob_pasta_faltando(pasta);
    std::set<std::string, std::less<>> nomes;
    if (!falta) {
      DIR* d = ::opendir(pasta.c_str());
      if (!d && (errno == ENOENT || errno == ENOTDIR)) {
        falta = true;
        // The folders above it that are missing too: their other folders need no listing.
        struct stat st;
        for (fs::path p = pasta; p.has_relative_path(); p = p.parent_path()) {
          if (p != pasta && (::stat(p.c_str(), &st) == 0 || (errno != ENOENT && errno != ENOTDIR))) break;
          faltando.insert(p);
        }
      } else if (!d) {
        continue;
      } else {
        errno = 0;
        while (auto* ent = ::readdir(d)) nomes.emplace(ent->d_name);
        const bool inteira = errno == 0;
        ::closedir(d);
        if (!inteira) continue;
      }
    }
    for (size_t i : indices) ausentes[i] = falta || !nomes.contains(arquivos[i].destino.filename().native());
  }
  return ausentes;
}

}  // namespace

std::optional<std::string> sha1_do_arquivo(const fs::path& caminho) {
  int fd = ::open(caminho.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  auto d = sha1_do_descritor(fd);
  ::close(fd);
  return d;
}

std::expected<comum::json, std::string> baixar_manifesto(ClienteHttp& cliente, const std::string& url,
                                                         const std::optional<std::string>& sha1) {
  if (!url_permitida(cliente.prefixos, url)) return std::unexpected("endereço fora da Mojang no manifesto: " + url);
  if (sha1 && sha1->empty()) return std::unexpected("manifesto sem sha1: " + url);
  std::string corpo;
  auto r = cliente.documentos.obter(url, [&](std::string_view bloco) -> std::expected<void, std::string> {
    // The transfer ends at the cap, so an endless body cannot hold the install.
    if (bloco.size() > LIMITE_DOCUMENTO - corpo.size())
      return std::unexpected("documento maior que " + std::to_string(LIMITE_DOCUMENTO >> 20) + " MiB");
    corpo.append(bloco);
    return {};
  });
  if (!r) return std::unexpected("não consegui abrir " + url + ": " + r.error());
  if (sha1 && !comum::iguais_sem_caixa_ascii(comum::sha1_hex(corpo), *sha1))
    return std::unexpected("manifesto alterado (SHA-1 não bate): " + url);
  const auto medida = comum::medir_json(corpo);
  if (medida.profundidade > comum::PROFUNDIDADE_MAXIMA_JSON)
    return std::unexpected("resposta inválida de " + url + ": aninhamento fundo demais");
  // The parser would stop at a NUL and take what came before it for the whole document.
  if (medida.nulo) return std::unexpected("resposta inválida de " + url + ": byte nulo");
  try {
    return comum::json::parse(corpo);
  } catch (const comum::json::exception& ex) {
    comum::registrar("rede", url + ": " + ex.what());
    return std::unexpected("resposta inválida de " + url + ": o documento não é um JSON válido");
  }
}

std::expected<void, std::string> conferir_entradas(const Prefixos& prefixos, const std::vector<ArquivoCliente>& lista) {
  for (auto& a : lista) {
    auto nome = a.destino.filename().string();
    if (nome.empty() || nome == ".." || !comum::utf8_valido(nome))
      return std::unexpected("manifesto com nome de arquivo inválido");
    if (a.sha1.size() != 40) return std::unexpected("manifesto sem sha1 para " + nome);
    if (!url_permitida(prefixos, a.url)) return std::unexpected("endereço fora da Mojang no manifesto: " + a.url);
  }
  return {};
}

void baixar_arquivos(EstadoDownloads& e) {
  auto opcoes = e.cliente.opcoes;
  opcoes.buffer_de_recepcao = BUFFER_DE_RECEPCAO;
  ConexaoHttp conexao(opcoes, e.cliente.prefixos);
  Trabalhador t;
  t.bloco.reserve(BLOCO);
  while (true) {
    size_t i = e.proximo.fetch_add(1);
    if (i >= e.arquivos.size()) return;
    auto& a = e.arquivos[i];
    bool pronto = !(i < e.ausentes.size() && e.ausentes[i]) && arquivo_confere(a);
    if (!pronto && baixar_um(e, conexao, t, a)) {
      pronto = true;
      e.baixados.fetch_add(1);
      if (a.nativo) e.nativos_baixados.fetch_add(1);
    }
    if (pronto && a.executavel) marcar_executavel(a.destino);
    auto n = e.feitos.fetch_add(1) + 1;
    if (n % 8 == 0 || n == e.total) {
      float mb = static_cast<float>(static_cast<double>(e.bytes_recebidos.load()) / 1048576.0);
      e.progresso({mb > 0 ? "Baixando o Minecraft 1.5.2" : "Conferindo arquivos do cliente", n, e.total, mb});
    }
  }
}

void baixar_em_paralelo(EstadoDownloads& e, int trabalhadores) {
  e.ausentes = arquivos_ausentes(e.arquivos);
  std::vector<std::jthread> t;
  for (int i = 0; i < trabalhadores; ++i) t.emplace_back([&e] { baixar_arquivos(e); });
}

std::string carga_de_progresso(const ProgressoInstalacao& p) {
  // The float's shortest text, so 0.3 goes out as 0.3 and not as its double widening.
  char buf[32];
  auto [fim, ec] = std::to_chars(buf, buf + sizeof buf, p.baixado_mb);
  double mb = 0;
  if (ec == std::errc()) std::from_chars(buf, fim, mb);
  comum::json_ordenado j;
  j["etapa"] = p.etapa;
  j["feitos"] = p.feitos;
  j["total"] = p.total;
  j["baixado_mb"] = mb;
  return comum::escrever_json(j);
}

bool emitir_instalacao(sistema::Aplicacao& app, const ProgressoInstalacao& p) {
  return app.emitir("instalacao", carga_de_progresso(p));
}

void avisar_progresso(sistema::Aplicacao& app, const ProgressoInstalacao& p) { (void)emitir_instalacao(app, p); }

}  // namespace instalador
