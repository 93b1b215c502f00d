#include "texturas/importacao.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "comum/arquivos.hpp"
#include "comum/json.hpp"
#include "comum/texto.hpp"
#include "comum/utf8.hpp"
#include "comum/zip.hpp"
#include "jogo/propriedades.hpp"

namespace texturas {

namespace fs = std::filesystem;
using std::string;
using std::string_view;

namespace {

constexpr size_t MAX_CARACTERES = 100;
// The stem, so that stem + " (999).zip" stays within the name rule's 120 bytes.
constexpr size_t MAX_BYTES_DO_TRONCO = 110;

int valor_hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Two characters read as a hexadecimal byte; a leading '+' is taken as a sign.
std::optional<unsigned char> byte_hex(char a, char b) {
  if (a == '+') return valor_hex(b) < 0 ? std::nullopt : std::optional<unsigned char>(static_cast<unsigned char>(valor_hex(b)));
  if (valor_hex(a) < 0 || valor_hex(b) < 0) return std::nullopt;
  return static_cast<unsigned char>(valor_hex(a) * 16 + valor_hex(b));
}

string tronco(string_view nome) {
  if (nome.size() >= 4 && comum::iguais_sem_caixa_ascii(nome.substr(nome.size() - 4), ".zip")) nome.remove_suffix(4);
  return string(nome);
}

string candidato(const string& t, int n) { return n == 1 ? t + ".zip" : t + " (" + std::to_string(n) + ").zip"; }

bool existe(const fs::path& p) {
  struct stat st;
  return ::lstat(p.c_str(), &st) == 0;
}

void soltar_reserva(const fs::path& p) {
  if (::unlink(p.c_str()) != 0) ::rmdir(p.c_str());
}

// A folder pack as a ZIP in memory; symbolic links and special files are left out.
std::expected<string, string> zipar_pasta(const fs::path& pasta, int nivel) {
  auto z = comum::zip::Escritor::criar();
  if (!z) return std::unexpected(z.error());
  std::uint64_t total = 0;
  std::optional<string> erro;
  auto r = percorrer_pasta(pasta, [&](const string& relativo, const fs::path& caminho) {
    if (erro) return false;
    auto dados = comum::ler_arquivo(caminho);
    if (!dados) {
      erro = dados.error();
      return false;
    }
    total += dados->size();
    if (total > MAX_IMPORTACAO) {
      erro = string(PASTA_GRANDE);
      return false;
    }
    if (auto a = z->adicionar(relativo, *dados, nivel); !a) erro = a.error();
    return !erro;
  });
  if (!r) return std::unexpected(r.error());
  if (erro) return std::unexpected(*erro);
  return z->terminar();
}

// Writes the converted pack under its claimed name, through a temporary dot-name beside it.
std::expected<void, string> gravar_pacote(const fs::path& pasta, const string& arquivo, string_view bytes) {
  auto r = comum::substituir_arquivo(pasta / arquivo, pasta / ("." + arquivo + ".parcial"), bytes);
  if (!r) soltar_reserva(pasta / arquivo);
  return r;
}

std::expected<Pacote, string> registrar(const sistema::Raiz& raiz, const string& arquivo, const PacoteConvertido& c) {
  auto registros = mudar_registros(raiz, [&](Registros& r) { guardar_info(r, arquivo, Info{c.origem, c.porcento}); });
  return inspecionar_pacote(raiz, arquivo, registros);
}

}  // namespace

std::expected<string, string> bytes_de_lista_json(string_view corpo) {
  auto j = comum::ler_json(corpo);
  if (!j || !j->is_array() || j->empty()) return std::unexpected(string(ARQUIVO_NAO_CHEGOU));
  string bytes;
  bytes.reserve(j->size());
  for (auto& b : *j) {
    if (!b.is_number_unsigned() || b.get<std::uint64_t>() > 255) return std::unexpected(string(ARQUIVO_NAO_CHEGOU));
    bytes.push_back(static_cast<char>(b.get<std::uint64_t>()));
  }
  return bytes;
}

string nome_do_cabecalho(const std::optional<string>& x_nome) {
  if (!x_nome) return "Pacote.zip";
  const string& v = *x_nome;
  for (char c : v)
    if (c != '\t' && (c < 0x20 || c > 0x7E)) return "Pacote.zip";
  string bytes;
  for (size_t i = 0; i < v.size(); ++i) {
    if (v[i] == '%' && i + 2 < v.size()) {
      if (auto b = byte_hex(v[i + 1], v[i + 2])) {
        bytes.push_back(static_cast<char>(*b));
        i += 2;
        continue;
      }
    }
    bytes.push_back(v[i]);
  }
  return comum::utf8_com_substituicao(bytes);
}

string sanear_nome_pacote(string_view nome) {
  if (auto barra = nome.find_last_of("/\\"); barra != string_view::npos) nome.remove_prefix(barra + 1);
  string limpo;
  size_t pos = 0;
  while (pos < nome.size()) {
    char32_t c = jogo::proximo_codigo(nome, pos);
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c < 0x80 && std::strchr("/\\:*?\"<>|", static_cast<int>(c))))
      c = '_';
    jogo::anexar_utf8(limpo, c);
  }
  string_view s = jogo::aparar(limpo);
  while (s.starts_with('.')) s.remove_prefix(1);
  // The first 100 characters, no run of dots, and at most the stem's bytes, cut on a
  // character boundary.
  string saida;
  size_t caracteres = 0;
  pos = 0;
  while (pos < s.size() && caracteres < MAX_CARACTERES) {
    size_t ini = pos;
    char32_t c = jogo::proximo_codigo(s, pos);
    if (c == '.' && saida.ends_with('.')) continue;
    if (saida.size() + (pos - ini) > MAX_BYTES_DO_TRONCO) break;
    jogo::anexar_utf8(saida, c);
    ++caracteres;
  }
  // A stem ending in '.' would meet the ".zip" that nome_livre adds as "..".
  if (!(saida.size() >= 4 && comum::iguais_sem_caixa_ascii(string_view(saida).substr(saida.size() - 4), ".zip")))
    while (saida.ends_with('.')) saida.pop_back();
  return saida.empty() ? string("Pacote.zip") : saida;
}

std::optional<string> nome_livre(const fs::path& pasta, string_view nome) {
  const string t = tronco(nome);
  for (int n = 1; n <= MAX_COPIAS_DE_NOME; ++n)
    if (string c = candidato(t, n); !existe(pasta / c)) return c;
  return std::nullopt;
}

std::expected<string, string> reservar_nome_livre(const fs::path& pasta, string_view nome, bool pasta_vazia) {
  const string t = tronco(nome);
  for (int n = 1; n <= MAX_COPIAS_DE_NOME; ++n) {
    string c = candidato(t, n);
    const fs::path p = pasta / c;
    int r = pasta_vazia ? ::mkdir(p.c_str(), 0755) : ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (r >= 0) {
      if (!pasta_vazia) ::close(r);
      return c;
    }
    if (errno != EEXIST) return std::unexpected(erro_do_sistema("não foi possível criar", p, errno));
  }
  return std::unexpected(string(SEM_NOME_LIVRE));
}

std::expected<Pacote, string> importar_textura(const sistema::Raiz& raiz, string_view bytes, string_view nome,
                                               const Limites& limites) {
  if (bytes.size() > MAX_IMPORTACAO) return std::unexpected(string(PACOTE_GRANDE));
  auto convertido = converter_pacote(bytes, nome, limites);
  if (!convertido) return std::unexpected(convertido.error());
  const fs::path pasta = raiz.pacotes_de_textura();
  if (auto r = comum::criar_pastas(pasta); !r) return std::unexpected(r.error());
  auto arquivo = reservar_nome_livre(pasta, sanear_nome_pacote(nome));
  if (!arquivo) return std::unexpected(arquivo.error());
  if (auto r = gravar_pacote(pasta, *arquivo, convertido->bytes); !r) return std::unexpected(r.error());
  return registrar(raiz, *arquivo, *convertido);
}

std::expected<Pacote, string> converter_textura(const sistema::Raiz& raiz, string_view arquivo,
                                                const Limites& limites) {
  if (!nome_de_pacote_valido(arquivo)) return std::unexpected(string(NOME_INVALIDO));
  const fs::path pasta = raiz.pacotes_de_textura();
  const fs::path caminho = pasta / string(arquivo);
  struct stat st;
  if (::lstat(caminho.c_str(), &st) != 0) return std::unexpected(erro_do_sistema("não foi possível ler", caminho, errno));
  const bool e_pasta = S_ISDIR(st.st_mode);
  if (!e_pasta && !S_ISREG(st.st_mode)) return std::unexpected(string(PACOTE_SUMIU));

  std::expected<PacoteConvertido, string> convertido;
  if (e_pasta) {
    auto zip = zipar_pasta(caminho, limites.nivel_deflate);
    if (!zip) return std::unexpected(zip.error());
    convertido = converter_pacote(*zip, arquivo, limites);
  } else {
    // A pack file is read entry by entry, never whole.
    convertido = converter_arquivo(caminho, arquivo, limites);
  }
  if (!convertido) return std::unexpected(convertido.error());

  const fs::path originais = raiz.originais_de_textura();
  if (auto r = comum::criar_pastas(originais); !r) return std::unexpected(r.error());
  auto guardado = reservar_nome_livre(originais, arquivo, e_pasta);
  if (!guardado) return std::unexpected(guardado.error());
  const fs::path destino_original = originais / *guardado;
  if (::rename(caminho.c_str(), destino_original.c_str()) != 0) {
    int erro = errno;
    soltar_reserva(destino_original);
    return std::unexpected(erro_do_sistema("não foi possível mover", caminho, erro));
  }
  // Any failure from here on puts the original back where it was.
  auto devolver = [&](string erro) -> std::expected<Pacote, string> {
    ::rename(destino_original.c_str(), caminho.c_str());
    return std::unexpected(std::move(erro));
  };
  string base(arquivo);
  while (base.ends_with(".zip")) base.resize(base.size() - 4);
  auto novo = reservar_nome_livre(pasta, sanear_nome_pacote(base + ".zip"));
  if (!novo) return devolver(novo.error());
  if (auto r = gravar_pacote(pasta, *novo, convertido->bytes); !r) return devolver(r.error());
  return registrar(raiz, *novo, *convertido);
}

}  // namespace texturas
