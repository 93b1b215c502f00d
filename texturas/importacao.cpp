#include "texturas/importacao.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "comum/arquivos.hpp"
#include "comum/json.hpp"
#include "comum/limite.hpp"
#include "comum/texto.hpp"
#include "comum/utf8.hpp"
#include "comum/zip.hpp"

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
  if (a == '+')
    return valor_hex(b) < 0 ? std::nullopt : std::optional<unsigned char>(static_cast<unsigned char>(valor_hex(b)));
  if (valor_hex(a) < 0 || valor_hex(b) < 0) return std::nullopt;
  return static_cast<unsigned char>(valor_hex(a) * 16 + valor_hex(b));
}

string tronco(string_view nome) {
  if (nome.size() >= 4 && comum::iguais_sem_caixa_ascii(nome.substr(nome.size() - 4), ".zip")) nome.remove_suffix(4);
  return string(nome);
}

string candidato(const string& t, int n) { return n == 1 ? t + ".zip" : t + " (" + std::to_string(n) + ").zip"; }

std::optional<fs::path> candidato_em(const fs::path& pasta, const string& t, int n) {
  if (n > MAX_COPIAS_DE_NOME) return std::nullopt;
  return pasta / candidato(t, n);
}

bool existe(const fs::path& p) {
  struct stat st;
  return ::lstat(p.c_str(), &st) == 0;
}

// The turns of the imports and conversions: each runs on a pool thread of its own.
comum::Turnos& turnos() {
  static comum::Turnos t(MAX_CONVERSOES_JUNTAS);
  return t;
}

// Places held by lugar_de_importacao.
struct Lugares {
  std::mutex trava;
  int ocupados = 0;
};
Lugares& lugares() {
  static Lugares l;
  return l;
}

// A folder pack as a ZIP in memory; symbolic links and special files are left out. The walk
// sums the sizes first: nothing is read of a folder over the limits.
std::expected<string, string> zipar_pasta(const fs::path& pasta, const Limites& limites) {
  struct Arquivo {
    string relativo;
    fs::path caminho;
  };
  std::vector<Arquivo> arquivos;
  std::uint64_t total = 0;
  std::optional<string> erro;
  auto r = percorrer_pasta(pasta, [&](const string& relativo, const fs::path& caminho, std::uint64_t tamanho) {
    total += tamanho;
    if (total > MAX_IMPORTACAO) erro = string(PASTA_GRANDE);
    else if (arquivos.size() >= limites.entradas) erro = string(ARQUIVOS_DEMAIS);
    else arquivos.push_back({relativo, caminho});
    return !erro;
  });
  if (!r) return std::unexpected(r.error());
  if (erro) return std::unexpected(*erro);
  auto z = comum::zip::Escritor::criar();
  if (!z) return std::unexpected(z.error());
  std::uint64_t lido = 0;
  for (auto& a : arquivos) {
    // A file that grew since the walk still counts against the limit.
    auto dados = comum::ler_arquivo_ate(a.caminho, MAX_IMPORTACAO - lido + 1);
    if (!dados) return std::unexpected(dados.error());
    lido += dados->size();
    if (lido > MAX_IMPORTACAO) return std::unexpected(string(PASTA_GRANDE));
    if (auto w = z->adicionar(a.relativo, *dados, nivel_da_entrada(*dados, limites.nivel_deflate)); !w)
      return std::unexpected(w.error());
  }
  return z->terminar();
}

// The converted bytes, written and flushed under a hidden name of their own in `pasta`; the
// caller puts them in place.
struct Escrito {
  std::unique_ptr<TemporarioDePacote> nome;  // outlives the file: released once it is gone
  comum::Substituicao arquivo;
};

std::expected<std::unique_ptr<Escrito>, string> gravar_temporario(const fs::path& pasta, const fs::path& destino,
                                                                  string_view bytes) {
  auto nome = std::make_unique<TemporarioDePacote>(pasta, destino.filename().string());
  auto s = comum::Substituicao::abrir(destino, nome->caminho());
  if (!s) return std::unexpected(std::move(s.error().texto));
  if (auto w = s->gravar(bytes); !w) return std::unexpected(w.error());
  return std::unique_ptr<Escrito>(new Escrito{std::move(nome), std::move(*s)});
}

// Puts the written pack in texturepacks under the first free name of the stem `t`.
std::expected<string, string> colocar_sem_substituir(Escrito& e, const fs::path& pasta, const string& t) {
  auto r = e.arquivo.concluir_sem_substituir([&](int n) { return candidato_em(pasta, t, n); });
  if (!r) return std::unexpected(r.error());
  if (!*r) return std::unexpected(string(SEM_NOME_LIVRE));
  return (*r)->filename().string();
}

std::expected<Pacote, string> registrar(const sistema::Raiz& raiz, const string& arquivo, const PacoteConvertido& c) {
  auto registros = mudar_registros(raiz, [&](Registros& r) { guardar_info(r, arquivo, Info{c.origem, c.porcento}); });
  return inspecionar_pacote(raiz, arquivo, registros);
}

// Where the original of a converted pack went.
struct Guardado {
  fs::path caminho;
  bool movido = false;  // moved (a folder, or where links are not had); else a second link
};

// A second name in originais for the original pack file, so that the file stays where it
// is until the converted pack takes its place; where the file system has no links, and for
// a folder, the original is moved.
std::expected<Guardado, string> guardar_original(const fs::path& caminho, const fs::path& originais,
                                                 string_view arquivo, bool e_pasta) {
  const string t = tronco(arquivo);
  for (int n = 1; n <= MAX_COPIAS_DE_NOME; ++n) {
    fs::path destino = originais / candidato(t, n);
    if (!e_pasta) {
      if (::link(caminho.c_str(), destino.c_str()) == 0) return Guardado{destino, false};
      if (errno == EEXIST) continue;
      if (errno != EPERM && errno != ENOTSUP && errno != EXDEV && errno != EMLINK)
        return std::unexpected(erro_do_sistema("não foi possível mover", caminho, errno));
    }
    auto r = comum::renomear_sem_substituir(caminho, destino);
    if (!r) return std::unexpected(erro_do_sistema("não foi possível mover", caminho, r.error()));
    if (*r) return Guardado{destino, true};
  }
  return std::unexpected(string(SEM_NOME_LIVRE));
}

#ifdef QUORVEL_TESTES
std::mutex trava_do_teste;
AoChegar ao_chegar_do_teste;
#endif

void avisar(const AoChegar& ao_chegar, Etapa e) {
#ifdef QUORVEL_TESTES
  AoChegar teste;
  {
    std::lock_guard l(trava_do_teste);
    teste = ao_chegar_do_teste;
  }
  if (teste) teste(e);
#endif
  if (ao_chegar) ao_chegar(e);
}

}  // namespace

std::expected<string, string> bytes_de_lista_json(string corpo) {
  // Read in one pass and written where it lies: each byte takes at least two characters of
  // its list, so the writing never passes the reading and the body is the only buffer.
  const auto nao_chegou = [] { return std::unexpected(string(ARQUIVO_NAO_CHEGOU)); };
  const auto branco = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  const size_t n = corpo.size();
  size_t r = 0, w = 0;
  auto pular = [&] {
    while (r < n && branco(corpo[r])) ++r;
  };
  pular();
  if (r == n || corpo[r++] != '[') return nao_chegou();
  for (;;) {
    pular();
    if (r == n || corpo[r] < '0' || corpo[r] > '9') return nao_chegou();
    unsigned valor = 0;
    const size_t ini = r;
    while (r < n && corpo[r] >= '0' && corpo[r] <= '9' && r - ini < 4)
      valor = valor * 10 + static_cast<unsigned>(corpo[r++] - '0');
    // JSON allows no leading zero; a fraction or an exponent makes it no byte.
    if (valor > 255 || (corpo[ini] == '0' && r - ini > 1)) return nao_chegou();
    if (r < n && (corpo[r] == '.' || corpo[r] == 'e' || corpo[r] == 'E' || (corpo[r] >= '0' && corpo[r] <= '9')))
      return nao_chegou();
    corpo[w++] = static_cast<char>(valor);
    pular();
    if (r == n) return nao_chegou();
    const char c = corpo[r++];
    if (c == ']') break;
    if (c != ',') return nao_chegou();
  }
  pular();
  if (r != n) return nao_chegou();
  corpo.resize(w);
  return corpo;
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
    char32_t c = comum::proximo_codigo(nome, pos);
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c < 0x80 && std::strchr("/\\:*?\"<>|", static_cast<int>(c)))) c = '_';
    comum::anexar_utf8(limpo, c);
  }
  string_view s = comum::aparar(limpo);
  while (s.starts_with('.')) s.remove_prefix(1);
  // The first 100 characters, no run of dots, and at most the stem's bytes, cut on a
  // character boundary.
  string saida;
  size_t caracteres = 0;
  pos = 0;
  while (pos < s.size() && caracteres < MAX_CARACTERES) {
    size_t ini = pos;
    char32_t c = comum::proximo_codigo(s, pos);
    if (c == '.' && saida.ends_with('.')) continue;
    if (saida.size() + (pos - ini) > MAX_BYTES_DO_TRONCO) break;
    comum::anexar_utf8(saida, c);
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

std::shared_ptr<void> lugar_de_importacao() {
  auto& t = lugares();
  std::lock_guard l(t.trava);
  if (t.ocupados >= MAX_IMPORTACOES_NA_FILA) return nullptr;
  ++t.ocupados;
  return std::shared_ptr<void>(&t, [](Lugares* x) {
    std::lock_guard trava(x->trava);
    --x->ocupados;
  });
}

#ifdef QUORVEL_TESTES
void segurar_importacoes(AoChegar f) {
  std::lock_guard l(trava_do_teste);
  ao_chegar_do_teste = std::move(f);
}
#endif

int conversoes_esperando() { return static_cast<int>(turnos().esperando()); }

std::expected<Pacote, string> importar_textura(const sistema::Raiz& raiz, string_view bytes, string_view nome,
                                               const Limites& limites, const AoChegar& ao_chegar) {
  if (bytes.size() > MAX_IMPORTACAO) return std::unexpected(string(PACOTE_GRANDE));
  const auto vez = turnos().vez();
  avisar(ao_chegar, Etapa::vez);
  auto convertido = converter_pacote(bytes, nome, limites);
  if (!convertido) return std::unexpected(convertido.error());
  const fs::path pasta = raiz.pacotes_de_textura();
  if (auto r = comum::criar_pastas(pasta); !r) return std::unexpected(r.error());
  const string t = tronco(sanear_nome_pacote(nome));
  auto escrito = gravar_temporario(pasta, pasta / candidato(t, 1), convertido->bytes);
  if (!escrito) return std::unexpected(escrito.error());
  convertido->bytes = string();
  avisar(ao_chegar, Etapa::temporario_gravado);
  auto arquivo = colocar_sem_substituir(**escrito, pasta, t);
  if (!arquivo) return std::unexpected(arquivo.error());
  avisar(ao_chegar, Etapa::pacote_no_lugar);
  return registrar(raiz, *arquivo, *convertido);
}

std::expected<Pacote, string> converter_textura(const sistema::Raiz& raiz, string_view arquivo, const Limites& limites,
                                                const AoChegar& ao_chegar) {
  if (!nome_de_pacote_valido(arquivo)) return std::unexpected(string(NOME_INVALIDO));
  const fs::path pasta = raiz.pacotes_de_textura();
  const fs::path caminho = pasta / string(arquivo);
  struct stat st;
  if (::lstat(caminho.c_str(), &st) != 0)
    return std::unexpected(erro_do_sistema("não foi possível ler", caminho, errno));
  const bool e_pasta = S_ISDIR(st.st_mode);
  if (!e_pasta && !S_ISREG(st.st_mode)) return std::unexpected(string(PACOTE_SUMIU));

  const auto vez = turnos().vez();
  avisar(ao_chegar, Etapa::vez);
  std::expected<PacoteConvertido, string> convertido;
  if (e_pasta) {
    auto zip = zipar_pasta(caminho, limites);
    if (!zip) return std::unexpected(zip.error());
    convertido = converter_pacote(*zip, arquivo, limites);
  } else {
    // A pack file is read entry by entry, never whole.
    convertido = converter_arquivo(caminho, arquivo, limites);
  }
  if (!convertido) return std::unexpected(convertido.error());

  string base(arquivo);
  while (base.ends_with(".zip")) base.resize(base.size() - 4);
  const string t = tronco(sanear_nome_pacote(base + ".zip"));
  // A file converted under its own name replaces itself in one rename.
  const bool no_mesmo_nome = !e_pasta && candidato(t, 1) == arquivo;
  auto escrito = gravar_temporario(pasta, no_mesmo_nome ? caminho : pasta / candidato(t, 1), convertido->bytes);
  if (!escrito) return std::unexpected(escrito.error());
  convertido->bytes = string();
  avisar(ao_chegar, Etapa::temporario_gravado);

  const fs::path originais = raiz.originais_de_textura();
  if (auto r = comum::criar_pastas(originais); !r) return std::unexpected(r.error());
  std::optional<Guardado> guardado;
  // A folder stays where it is until its converted pack is in place.
  if (!e_pasta) {
    auto g = guardar_original(caminho, originais, arquivo, false);
    if (!g) return std::unexpected(g.error());
    guardado = std::move(*g);
    avisar(ao_chegar, Etapa::original_guardado);
  }
  // Any failure from here on leaves the original where it was.
  auto devolver = [&](string erro) -> std::expected<Pacote, string> {
    if (guardado && guardado->movido) (void)::rename(guardado->caminho.c_str(), caminho.c_str());
    else if (guardado) ::unlink(guardado->caminho.c_str());
    return std::unexpected(std::move(erro));
  };

  string novo;
  if (no_mesmo_nome && !guardado->movido) {
    if (auto r = (*escrito)->arquivo.concluir(); !r) return devolver(r.error());
    novo = string(arquivo);
  } else {
    auto r = colocar_sem_substituir(**escrito, pasta, t);
    if (!r) return devolver(r.error());
    novo = std::move(*r);
  }
  avisar(ao_chegar, Etapa::pacote_no_lugar);

  if (e_pasta) {
    auto g = guardar_original(caminho, originais, arquivo, true);
    if (!g) {
      ::unlink((pasta / novo).c_str());
      return std::unexpected(g.error());
    }
  } else if (!guardado->movido && novo != arquivo) {
    ::unlink(caminho.c_str());
  }
  avisar(ao_chegar, Etapa::original_retirado);
  return registrar(raiz, novo, *convertido);
}

}  // namespace texturas
