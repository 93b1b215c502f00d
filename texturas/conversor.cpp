/*
 * Turns a texture pack ZIP into one with the layout and file names of 1.5.2. An entry point checks
 * the size and opens the archive behind the Arquivo interface. Then converter indexes its entries,
 * detects the format from their names and either copies a 1.5.2 pack with its root folder stripped
 * or rebuilds a later one from the name tables. Both routes share a Conversao, whose set of
 * written names keeps the first entry written under a name. Reads go through the local Pacote,
 * which enforces the size limits, and errors travel up as player-facing text. The ZIP writer is
 * closed last, once pack.txt is in.
 */
#include "texturas/conversor.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <map>
#include <stdexcept>

#include "comum/arquivos.hpp"
#include "comum/json.hpp"
#include "comum/utf8.hpp"
#include "texturas/png.hpp"
#include "texturas/tabelas.hpp"

namespace texturas {

namespace {

using std::string;
using std::string_view;

// Shared by the detection and the rebuild. The final slash matters: cutting the text up to and
// including it leaves keys such as "block/stone.png", the shape the tables are looked up with.
constexpr string_view MARCA_MODERNA = "assets/minecraft/textures/";
constexpr std::uint32_t PROFUNDIDADE_JSON = 64;

const string ERRO_ZIP = "Esse arquivo não é um .zip válido.";
const string ERRO_ENTRADAS(ARQUIVOS_DEMAIS);
const string ERRO_ARQUIVO_GRANDE = "O pacote tem um arquivo grande demais.";
const string ERRO_PACOTE_GRANDE = "O pacote é grande demais.";
const string ERRO_14 = "Esse pacote é da 1.4 ou anterior (terrain.png). Esse formato não dá para converter.";
const string ERRO_NAO_E_PACOTE = "Não achei texturas nesse .zip. Ele é mesmo um pacote de textura?";
const string ERRO_NADA_USAVEL =
    "Esse pacote não tem nenhuma textura que a 1.5.2 use (pode ser só de sons ou de modelos).";

// JSON from a pack, with its nesting bounded.
std::optional<comum::json> ler_json_raso(string_view texto) {
  // The parser would take a NUL for the end of the text.
  if (comum::medir_json(texto).nulo) return std::nullopt;
  // Throwing from the callback is how a parse is stopped once the nesting passes the bound. The
  // catch turns that and plain syntax errors into the same empty result, so callers treat the text
  // as if it held nothing useful.
  try {
    comum::json::parser_callback_t limite = [](int profundidade, comum::json::parse_event_t, comum::json&) {
      if (profundidade > static_cast<int>(PROFUNDIDADE_JSON)) throw std::length_error("json fundo demais");
      return true;
    };
    return comum::json::parse(texto.begin(), texto.end(), limite);
  } catch (...) {
    return std::nullopt;
  }
}

// Fractions, negatives and values that are not numbers all give nothing, which lets callers pick
// their own default with value_or.
std::optional<std::uint64_t> inteiro_nao_negativo(const comum::json& v) {
  if (v.is_number_unsigned()) return v.get<std::uint64_t>();
  if (v.is_number_integer() && v.get<std::int64_t>() >= 0) return static_cast<std::uint64_t>(v.get<std::int64_t>());
  return std::nullopt;
}

// Strips repeatedly, so "a.zip.zip" becomes "a". The comparison is case sensitive: "a.ZIP" stays
// as it is.
string sem_zip_no_fim(string_view nome) {
  while (nome.ends_with(".zip")) nome.remove_suffix(4);
  return string(nome);
}

constexpr size_t MAX_NOME_DE_ENTRADA = 255;  // bytes, what ZIP readers and file systems take

// A control character, C1 ones included (as UTF-8).
bool tem_controle(string_view n) {
  // There is no increment in the loop header because proximo_codigo moves i past the bytes it
  // decoded.
  for (size_t i = 0; i < n.size();) {
    const char32_t c = comum::proximo_codigo(n, i);
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;
  }
  return false;
}

// Entries a pack carries by accident (macOS resource forks), that could name a place outside
// the pack, or whose names no reader of the result would take.
bool nome_ignorado(string_view n) {
  if (n.empty() || n.starts_with('/') || n.starts_with("__MACOSX/")) return true;
  if (n.size() > MAX_NOME_DE_ENTRADA || tem_controle(n)) return true;
  size_t ini = 0;
  // Looks at one path segment per turn. For "a/b" the segments start at 0 and 2, and the next
  // start, 4, is past the size and ends the loop. The <= also lets an empty last segment through,
  // which matches none of the tests.
  while (ini <= n.size()) {
    size_t fim = n.find('/', ini);
    if (fim == string_view::npos) fim = n.size();
    auto parte = n.substr(ini, fim - ini);
    if (parte == ".." || parte.starts_with("._")) return true;
    if (ini == 0 && parte.ends_with(':')) return true;  // a drive letter
    ini = fim + 1;
  }
  return false;
}

// The archive entry by entry, whichever reader opened it; `ler` as comum::zip::Leitor::ler.
class Arquivo {
 public:
  virtual ~Arquivo() = default;
  virtual std::uint64_t quantidade() const = 0;
  virtual string nome(std::uint64_t indice) const = 0;
  virtual std::expected<string, string> ler(std::uint64_t indice, std::uint64_t maximo) const = 0;
};

// Bytes in memory, through libzip.
class ArquivoNoLibzip : public Arquivo {
 public:
  explicit ArquivoNoLibzip(const comum::zip::Leitor& z) : z_(z) {}
  std::uint64_t quantidade() const override { return z_.quantidade(); }
  string nome(std::uint64_t i) const override { return z_.nome(i); }
  std::expected<string, string> ler(std::uint64_t i, std::uint64_t maximo) const override { return z_.ler(i, maximo); }

 private:
  // Not owned: the reader must outlive this adapter.
  const comum::zip::Leitor& z_;
};

// A pack file through its central directory alone: libzip's open indexed every entry, a fifth
// of a conversion. An entry that reader cannot read (another method, broken data) is read by
// libzip, opened then, so what converts and what each failure says stay libzip's.
class ArquivoNoDiretorio : public Arquivo {
 public:
  ArquivoNoDiretorio(comum::zip::Diretorio d, std::filesystem::path caminho)
      : d_(std::move(d)), caminho_(std::move(caminho)) {}
  std::uint64_t quantidade() const override { return d_.quantidade(); }
  string nome(std::uint64_t i) const override { return string(d_.nome(static_cast<std::size_t>(i))); }
  std::expected<string, string> ler(std::uint64_t i, std::uint64_t maximo) const override {
    auto dados = d_.ler_ate(static_cast<std::size_t>(i), maximo);
    if (dados) return dados;
    // Opened at the first entry that needs it and kept for the later ones, hence mutable in a
    // const method. The same index goes to both readers, so this relies on their numbering entries
    // alike.
    if (!libzip_) {
      auto z = comum::zip::Leitor::abrir_arquivo(caminho_);
      if (!z) return std::unexpected(z.error());
      libzip_.emplace(std::move(*z));
    }
    return libzip_->ler(i, maximo);
  }

 private:
  comum::zip::Diretorio d_;
  std::filesystem::path caminho_;
  mutable std::optional<comum::zip::Leitor> libzip_;
};

// The archive as the conversion sees it: the entry map keeps indexes into the archive, and
// data are read on demand with the per-entry and total limits.
class Pacote {
 public:
  // Keeps references to the archive and the limits, so both must outlive this object. Until
  // indexar has succeeded there are no names, and ler has no contado_ slots to work with.
  Pacote(const Arquivo& z, const Limites& l) : z_(z), l_(l) {}

  // The declared sizes decide nothing: only the data read count (ler).
  std::expected<void, string> indexar() {
    auto n = z_.quantidade();
    // Checked before contado_ is sized, so the count an archive announces cannot drive the
    // allocation beyond the limit.
    if (n > l_.entradas) return std::unexpected(ERRO_ENTRADAS);
    contado_.assign(n, false);
    for (std::uint64_t i = 0; i < n; ++i) {
      auto nome = z_.nome(i);
      if (nome.empty() || nome.ends_with('/') || nome.ends_with('\\')) continue;
      // Separators are unified before the name is judged: nome_ignorado splits on '/' alone, and
      // "..\x" would otherwise pass as a single harmless segment.
      std::ranges::replace(nome, '\\', '/');
      if (nome_ignorado(nome)) continue;
      entradas_[nome] = i;  // a later entry of the same name wins
    }
    // The names come out in the map's byte order, not in archive order. Format detection keeps the
    // first match of some marks, so this order makes its answer independent of how the ZIP was
    // packed.
    for (auto& [nome, i] : entradas_) nomes_.push_back(nome);
    return {};
  }

  const std::vector<string>& nomes() const { return nomes_; }
  const std::map<string, std::uint64_t>& entradas() const { return entradas_; }

  // An entry read again (one source for two targets) counts toward the total once.
  std::expected<string, string> ler(std::uint64_t indice) {
    // One byte beyond the limit is asked for so that the size test below can tell an entry exactly
    // at the limit, which is accepted, from a larger one.
    auto dados = z_.ler(indice, l_.por_entrada + 1);
    if (!dados) return dados;
    if (dados->size() > l_.por_entrada) return std::unexpected(ERRO_ARQUIVO_GRANDE);
    if (!contado_[indice]) {
      contado_[indice] = true;
      lido_ += dados->size();
    }
    // lido_ does not go down, so once the total is passed every later read fails too, and the
    // conversion ends with this error.
    if (lido_ > l_.total) return std::unexpected(ERRO_PACOTE_GRANDE);
    return dados;
  }

  // Expects the full name inside the archive, root folder included and with '/' separators.
  std::optional<std::uint64_t> indice(const string& nome) const {
    auto it = entradas_.find(nome);
    if (it == entradas_.end()) return std::nullopt;
    return it->second;
  }

 private:
  const Arquivo& z_;
  const Limites& l_;
  std::map<string, std::uint64_t> entradas_;
  std::vector<string> nomes_;
  std::vector<bool> contado_;
  std::uint64_t lido_ = 0;
};

// Evaluates expr once, returns its error from the enclosing function, or binds var to the value
// inside the result. It expands to several statements and declares two names, so it needs a braced
// block of its own and a caller that returns a std::expected with a string error.
#define TENTAR(var, expr)                                           \
  auto var##_r = (expr);                                            \
  if (!var##_r) return std::unexpected(std::move(var##_r).error()); \
  auto& var = *var##_r

// What the two conversion routes share while they write. The pack and the limits are borrowed from
// converter, which keeps them alive until the route returns.
struct Conversao {
  Pacote& pacote;
  const Limites& l;
  comum::zip::Escritor saida;
  std::set<string> gravados;
  // Block and item textures written, including opaque leaves, clock and compass. It becomes the
  // percentage; the textures of TABELA_OUTROS do not add to it.
  std::uint64_t contador = 0;

  // True when the entry was written, false when the name was already taken and the bytes were
  // dropped. That is why callers can add the result straight to contador.
  std::expected<bool, string> gravar(string_view nome, string_view bytes) {
    return gravar_entrada_unica(saida, gravados, nome, bytes, l.nivel_deflate);
  }
};

// Copies the entries below the root with the root cut off: with "Pack/" as root,
// "Pack/textures/blocks/stone.png" becomes "textures/blocks/stone.png". Entries outside the root
// are left out, and the contents are not altered.
std::expected<PacoteConvertido, string> copiar_152(Conversao& c, const string& raiz, string_view nome) {
  for (auto& [n, i] : c.pacote.entradas()) {
    if (!n.starts_with(raiz) || n.size() == raiz.size()) continue;
    TENTAR(dados, c.pacote.ler(i));
    TENTAR(ok, c.gravar(string_view(n).substr(raiz.size()), dados));
    (void)ok;
  }
  // A pack without its own pack.txt gets one holding its file name, so this has to come after the
  // copy.
  if (!c.gravados.contains("pack.txt")) {
    TENTAR(ok, c.gravar("pack.txt", sem_zip_no_fim(nome)));
    (void)ok;
  }
  TENTAR(bytes, c.saida.terminar());
  return PacoteConvertido{std::move(bytes), "1.5", porcentagem_152(c.pacote.nomes(), raiz)};
}

// Grey means that red and green, and green and blue, differ by less than 12 in every pixel,
// transparent ones included. Red and blue are not compared directly, so (100, 111, 122) still
// passes.
bool cinza(const Imagem& im) {
  for (size_t p = 0; p + 3 < im.rgba.size(); p += 4) {
    int r = im.rgba[p], g = im.rgba[p + 1], b = im.rgba[p + 2];
    if (std::abs(r - g) >= 12 || std::abs(g - b) >= 12) return false;
  }
  return true;
}

// Later versions draw grey water and tint it by biome; 1.5.2 draws the texture as it is.
string tingir_agua(string bytes) {
  auto im = decodificar_png(bytes);
  // A pack that already paints its water in colour keeps its bytes, as does an image that cannot
  // be decoded; tinting again would darken it.
  if (!im || !cinza(*im)) return bytes;
  for (size_t p = 0; p + 3 < im->rgba.size(); p += 4) {
    // Each channel is scaled by its share of the tint (63, 118, 228): white becomes exactly that
    // colour and a grey of 128 becomes (31, 59, 114). Alpha stays as it was, so translucent water
    // remains so.
    im->rgba[p] = static_cast<std::uint8_t>(im->rgba[p] * 63 / 255);
    im->rgba[p + 1] = static_cast<std::uint8_t>(im->rgba[p + 1] * 118 / 255);
    im->rgba[p + 2] = static_cast<std::uint8_t>(im->rgba[p + 2] * 228 / 255);
  }
  auto novo = codificar_png(*im);
  return novo ? std::move(*novo) : bytes;
}

// Builds the opaque variant of a leaves texture. Pixels with alpha below 128 are holes and get a
// third of the average colour of the others, so an average channel of 90 fills them with 30. Then
// every pixel is made fully opaque. Nothing is returned when the image cannot be decoded or
// encoded.
std::optional<string> folhas_opacas(const string& bytes) {
  auto im = decodificar_png(bytes);
  if (!im) return std::nullopt;
  std::uint64_t soma[3] = {0, 0, 0}, n = 0;
  for (size_t p = 0; p + 3 < im->rgba.size(); p += 4) {
    if (im->rgba[p + 3] < 128) continue;
    for (int k = 0; k < 3; ++k) soma[k] += im->rgba[p + k];
    ++n;
  }
  // With no visible pixel at all the sums are 0, and dividing by 1 gives black instead of a
  // division by zero.
  n = std::max<std::uint64_t>(n, 1);
  for (size_t p = 0; p + 3 < im->rgba.size(); p += 4) {
    if (im->rgba[p + 3] < 128)
      for (int k = 0; k < 3; ++k) im->rgba[p + k] = static_cast<std::uint8_t>(soma[k] / n / 3);
    im->rgba[p + 3] = 255;
  }
  return codificar_png(*im);
}

// 1.5.2 wants the clock and the compass as one strip; later packs have one file per frame.
std::optional<string> faixa_de_quadros(const std::map<string, std::uint64_t>& texturas, Pacote& pacote,
                                       const string& base, int quadros, std::uint64_t maximo,
                                       std::expected<void, string>& falha) {
  // Every frame is located before any is read, so an incomplete set is given up without spending
  // the read limit.
  std::vector<std::uint64_t> indices;
  for (int q = 0; q < quadros; ++q) {
    // Two digits, "_00" up to "_63" for 64 frames, which restricts quadros to 100 at most.
    string sufixo = {'_', static_cast<char>('0' + q / 10), static_cast<char>('0' + q % 10)};
    auto it = texturas.find(base + sufixo + ".png");
    if (it == texturas.end()) return std::nullopt;
    indices.push_back(it->second);
  }
  Imagem faixa;
  for (int q = 0; q < quadros; ++q) {
    auto dados = pacote.ler(indices[q]);
    if (!dados) {
      // Tells a failed read, which must end the whole conversion, from frames that are merely
      // missing or unusable, where an empty result alone means skipping the item.
      falha = std::unexpected(dados.error());
      return std::nullopt;
    }
    auto im = decodificar_png(*dados);
    if (!im) return std::nullopt;
    if (q == 0) {
      // The size of the finished strip is worked out in 64 bits before anything is reserved: 64
      // frames of 16 x 16 need 16 * 16 * 4 * 64 = 65536 bytes. The other frames must match the
      // first, so checking once is enough.
      if (static_cast<std::uint64_t>(im->largura) * im->altura * 4 * quadros > maximo) return std::nullopt;
      faixa.largura = im->largura;
      faixa.altura = im->altura * static_cast<std::uint32_t>(quadros);
      faixa.rgba.reserve(im->rgba.size() * quadros);
    } else if (im->largura != faixa.largura || im->altura * static_cast<std::uint32_t>(quadros) != faixa.altura) {
      return std::nullopt;
    }
    // Pixels are stored row by row and all frames have the same width, so appending the buffers
    // stacks the frames from top to bottom.
    faixa.rgba.insert(faixa.rgba.end(), im->rgba.begin(), im->rgba.end());
  }
  return codificar_png(faixa);
}

// A square skin: 1.5.2 reads only the top half of the later 64 x 64 layout.
string metade_de_cima(string bytes) {
  auto im = decodificar_png(bytes);
  if (!im || im->largura != im->altura) return bytes;
  // The height is set first because the resize uses it. For 64 x 64 it becomes 32, and the buffer
  // is cut to its first 64 * 32 * 4 = 8192 bytes, which are the upper rows.
  im->altura = im->largura / 2;
  im->rgba.resize(static_cast<size_t>(im->largura) * im->altura * 4);
  auto novo = codificar_png(*im);
  return novo ? std::move(*novo) : bytes;
}

// The row's names in the naming's column, in the order they are tried.
std::span<const string_view> nomes_na_coluna(const LinhaDeNomes& l, Nomenclatura n) {
  // The spans point into the row itself, so it must outlive them, as the rows of the tables do.
  switch (n) {
    case Nomenclatura::Antiga: return {&l.antiga, 1};
    case Nomenclatura::Intermediaria: return l.intermediaria.todos();
    case Nomenclatura::Nova: return l.nova.todos();
  }
  return {};
}

string aparar(string_view s) {
  auto ini = s.find_first_not_of(" \t\n\v\f\r");
  if (ini == string_view::npos) return {};
  auto fim = s.find_last_not_of(" \t\n\v\f\r");
  return string(s.substr(ini, fim - ini + 1));
}

// Rebuilds the 1.5.2 layout from a later pack: work out the naming, write the table textures with
// their animations, fill in opaque leaves, clock and compass, then add the other textures and the
// pack's own files. The order matters because the first entry written under a name stays.
std::expected<PacoteConvertido, string> reconstruir(Conversao& c, const string& raiz, string_view nome) {
  auto& pacote = c.pacote;
  PackMcmeta meta;
  if (auto i = pacote.indice(raiz + "pack.mcmeta")) {
    TENTAR(dados, pacote.ler(*i));
    meta = ler_pack_mcmeta(dados);
  }
  // Indexes keyed by the path below the textures folder, so the lookups that follow need neither
  // the root nor the marker.
  std::map<string, std::uint64_t> tex;
  auto prefixo = raiz + string(MARCA_MODERNA);
  for (auto& [n, i] : pacote.entradas())
    if (n.starts_with(prefixo)) tex.emplace(n.substr(prefixo.size()), i);

  // The naming is read from the files present, not from pack_format. One entry under "block/" or
  // "item/" settles it as Nova; failing that, any of the probe names below means Intermediaria,
  // and otherwise Antiga stands.
  Nomenclatura nom = Nomenclatura::Antiga;
  if (std::ranges::any_of(tex, [](auto& e) { return e.first.starts_with("block/") || e.first.starts_with("item/"); })) {
    nom = Nomenclatura::Nova;
  } else {
    for (auto prova : {"blocks/planks_oak.png", "blocks/log_oak.png", "blocks/stone_slab_top.png",
                       "blocks/cobblestone.png", "items/wood_sword.png"})
      if (tex.contains(prova)) nom = Nomenclatura::Intermediaria;
  }
  // Opens the candidates marked with '!' in TABELA_OUTROS, which are passed over for packs of
  // format 4 and up or with the newest naming.
  bool so_antigos = meta.pack_format < 4 && nom != Nomenclatura::Nova;
  string pasta_blocos = nom == Nomenclatura::Nova ? "block/" : "blocks/";
  string pasta_itens = nom == Nomenclatura::Nova ? "item/" : "items/";

  // Has three outcomes: an error when the read fails, an empty optional when the pack lacks the
  // texture, or the bytes. Callers must keep the first two apart, since only an error ends the
  // conversion.
  auto ler_textura = [&](const string& chave) -> std::expected<std::optional<string>, string> {
    auto it = tex.find(chave);
    if (it == tex.end()) return std::optional<string>{};
    auto dados = pacote.ler(it->second);
    if (!dados) return std::unexpected(dados.error());
    return std::optional<string>(std::move(*dados));
  };

  struct Grupo {
    std::span<const LinhaDeNomes> tabela;
    string_view saida;
    const string& origem;
  } grupos[] = {{TABELA_BLOCOS, "textures/blocks/", pasta_blocos}, {TABELA_ITENS, "textures/items/", pasta_itens}};
  // The first of the row's names that the pack holds, with its path without ".png".
  auto achar_na_linha = [&](const LinhaDeNomes& linha,
                            const string& pasta) -> std::expected<std::optional<std::pair<string, string>>, string> {
    for (auto fonte : nomes_na_coluna(linha, nom)) {
      // A table name with a slash is already a path below textures; a bare one is looked up in the
      // group's folder.
      auto base = fonte.contains('/') ? string(fonte) : pasta + string(fonte);
      TENTAR(achado, ler_textura(base + ".png"));
      if (achado) return std::optional(std::pair{std::move(base), std::move(*achado)});
    }
    return std::nullopt;
  };

  for (auto& g : grupos) {
    for (auto& linha : g.tabela) {
      TENTAR(encontrado, achar_na_linha(linha, g.origem));
      if (!encontrado) continue;
      auto& [base, achado] = *encontrado;
      string dados = std::move(achado);
      // Only the newest naming gets the tint, and it happens before writing, so the frame count
      // below is taken from the same bytes that were stored.
      if (nom == Nomenclatura::Nova && (linha.antiga == "water" || linha.antiga == "water_flow"))
        dados = tingir_agua(std::move(dados));
      auto alvo = string(g.saida) + string(linha.antiga);
      TENTAR(novo, c.gravar(alvo + ".png", dados));
      // Adds 1 for a new entry and 0 for a repeated name, so a target that several rows share
      // counts once.
      c.contador += novo;
      // The animation file sits beside the texture that was actually found, hence base and not the
      // 1.5.2 name.
      TENTAR(mcmeta, ler_textura(base + ".png.mcmeta"));
      auto anim = texto_de_animacao(mcmeta ? std::optional<string_view>(*mcmeta) : std::nullopt,
                                    quadros_da_imagem(dados), linha.antiga, c.l.quadros);
      if (anim) {
        TENTAR(ok, c.gravar(alvo + ".txt", *anim));
        (void)ok;
      }
    }
  }

  static constexpr std::array<std::pair<string_view, string_view>, 3> FOLHAS = {
      {{"leaves", "leaves_opaque"},
       {"leaves_spruce", "leaves_spruce_opaque"},
       {"leaves_jungle", "leaves_jungle_opaque"}}};
  for (auto [transparente, opaca] : FOLHAS) {
    auto alvo = "textures/blocks/" + string(opaca) + ".png";
    // The table pass above may already have written an opaque texture supplied by the pack, and
    // that one is kept. This loop must therefore run after it.
    if (c.gravados.contains(alvo)) continue;
    // The transparent names listed above must exist as rows of TABELA_BLOCOS, because the row
    // found is dereferenced directly.
    auto linha = std::ranges::find(TABELA_BLOCOS, transparente, &LinhaDeNomes::antiga);
    TENTAR(achado, achar_na_linha(*linha, pasta_blocos));
    if (!achado) continue;
    auto png = folhas_opacas(achado->second);
    if (!png) continue;
    TENTAR(novo, c.gravar(alvo, *png));
    c.contador += novo;
  }

  // A single file under the plain name is preferred, and the strip is assembled from numbered
  // frames only when it is absent. The numbers are the frames expected: all 64 for the clock and
  // all 32 for the compass, or the item is skipped.
  for (auto [nome_item, quadros] : {std::pair<string_view, int>{"clock", 64}, {"compass", 32}}) {
    auto alvo = "textures/items/" + string(nome_item) + ".png";
    auto base = pasta_itens + string(nome_item);
    TENTAR(inteiro, ler_textura(base + ".png"));
    std::optional<string> png = std::move(inteiro);
    if (!png) {
      std::expected<void, string> falha;
      png = faixa_de_quadros(tex, pacote, base, quadros, c.l.faixa, falha);
      if (!falha) return std::unexpected(falha.error());
    }
    if (!png) continue;
    TENTAR(novo, c.gravar(alvo, *png));
    c.contador += novo;
  }

  for (auto& linha : TABELA_OUTROS) {
    std::optional<string> achado;
    for (auto cand : linha.candidatos) {
      // An empty candidate marks the end of the row's list. The others are tried in order, and the
      // first one present in the pack is used.
      if (cand.empty()) break;
      if (cand.starts_with('!')) {
        if (!so_antigos) continue;
        cand.remove_prefix(1);
      }
      TENTAR(dados, ler_textura(string(cand)));
      if (dados) {
        achado = std::move(dados);
        break;
      }
    }
    if (!achado) continue;
    if (linha.alvo == "mob/char.png") achado = metade_de_cima(std::move(*achado));
    TENTAR(ok, c.gravar(linha.alvo, *achado));
    (void)ok;
  }

  if (auto i = pacote.indice(raiz + "pack.png")) {
    TENTAR(dados, pacote.ler(*i));
    TENTAR(ok, c.gravar("pack.png", dados));
    (void)ok;
  }

  // With the oldest naming the names decide and pack_format is ignored; otherwise the version
  // range comes from pack_format.
  string origem = nom == Nomenclatura::Antiga ? "1.6" : versao_do_formato(meta.pack_format);
  string d;
  // The title is the first line of the cleaned description that is not blank. A description made
  // up of colour codes or dropped characters leaves none, and the file name takes its place.
  for (auto& l : comum::linhas_de_texto(limpar_descricao(meta.descricao))) {
    d = aparar(l);
    if (!d.empty()) break;
  }
  if (d.empty()) d = limpar_descricao(sem_zip_no_fim(nome));
  // Cutting at 60 bytes cannot split a character, since both sources of d went through
  // limpar_descricao, which emits ASCII alone.
  d.resize(std::min<size_t>(d.size(), 60));
  TENTAR(ok, c.gravar("pack.txt", d + "\nConvertido de " + origem + " pelo Quorvel\n"));
  (void)ok;

  // contador misses the textures of TABELA_OUTROS, so a pack holding just a mob texture is
  // recognised by the folder in its target name. pack.png and pack.txt have no folder and do not
  // save an otherwise empty result.
  if (c.contador == 0 && !tem_subpasta(c.gravados)) return std::unexpected(ERRO_NADA_USAVEL);
  TENTAR(bytes, c.saida.terminar());
  return PacoteConvertido{std::move(bytes), std::move(origem), porcento_de(c.contador)};
}

// The common path behind both entry points. Indexing comes first because detection works on the
// filtered names, and the two refused formats return before a writer is created.
std::expected<PacoteConvertido, string> converter(const Arquivo& z, string_view nome, const Limites& l) {
  Pacote pacote(z, l);
  if (auto r = pacote.indexar(); !r) return std::unexpected(r.error());
  auto formato = detectar_formato(pacote.nomes());
  if (formato.tipo == TipoFormato::Antigo14) return std::unexpected(ERRO_14);
  if (formato.tipo == TipoFormato::NaoEPacote) return std::unexpected(ERRO_NAO_E_PACOTE);
  TENTAR(saida, comum::zip::Escritor::criar());
  Conversao c{pacote, l, std::move(saida), {}, 0};
  if (formato.tipo == TipoFormato::Antigo152) return copiar_152(c, formato.raiz, nome);
  return reconstruir(c, formato.raiz, nome);
}

string erro_de_leitura(const std::filesystem::path& p, int erro) {
  return comum::recusa_de_arquivo("não foi possível ler", p, erro);
}

// errno of the first failing read of the file, 0 when it reads to its end.
int erro_ao_ler_ate_o_fim(const std::filesystem::path& p) {
  int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  char buf[65536];
  int erro = 0;
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    // A read interrupted by a signal is repeated and not reported as a disk error.
    if (n < 0 && errno == EINTR) continue;
    // Copied at once, because the close that follows may change errno.
    if (n < 0) erro = errno;
    if (n <= 0) break;
  }
  ::close(fd);
  return erro;
}

// Code points of UTF-8 text; invalid bytes come out as U+FFFD.
template <typename F>
void por_caractere(string_view texto, F&& f) {
  for (size_t i = 0; i < texto.size();) f(comum::proximo_codigo(texto, i));
}

}  // namespace

std::expected<PacoteConvertido, string> converter_pacote(string_view bytes, string_view nome, const Limites& l) {
  if (bytes.size() > l.pacote) return std::unexpected(ERRO_PACOTE_GRANDE);
  // libzip takes no bytes at all for an empty archive.
  if (bytes.empty()) return std::unexpected(ERRO_ZIP);
  auto z = comum::zip::Leitor::abrir_bytes(bytes);
  if (!z) return std::unexpected(ERRO_ZIP);
  // The adapter is a temporary that lives until converter returns, and z outlives it.
  return converter(ArquivoNoLibzip(*z), nome, l);
}

std::expected<PacoteConvertido, string> converter_arquivo(const std::filesystem::path& arquivo, string_view nome,
                                                          const Limites& l) {
  // Opening and measuring the file first gives a missing or forbidden file the system's own
  // message, where the ZIP readers' failure further down would read as a broken archive.
  int fd = ::open(arquivo.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::unexpected(erro_de_leitura(arquivo, errno));
  struct stat st;
  int erro = ::fstat(fd, &st) == 0 ? 0 : errno;
  ::close(fd);
  if (erro) return std::unexpected(erro_de_leitura(arquivo, erro));
  if (static_cast<std::uint64_t>(st.st_size) > l.pacote) return std::unexpected(ERRO_PACOTE_GRANDE);
  if (st.st_size == 0) return std::unexpected(ERRO_ZIP);
  // The directory reader is tried first, and libzip opens the file when that one cannot. Only if
  // both fail is the file read through to find out whether the disk or the archive is at fault.
  if (auto d = comum::zip::Diretorio::abrir(arquivo))
    return converter(ArquivoNoDiretorio(std::move(*d), arquivo), nome, l);
  auto z = comum::zip::Leitor::abrir_arquivo(arquivo);
  if (!z) {
    // A file the disk cannot read is not a broken archive: the system says what happened.
    if (auto e = erro_ao_ler_ate_o_fim(arquivo)) return std::unexpected(erro_de_leitura(arquivo, e));
    return std::unexpected(ERRO_ZIP);
  }
  return converter(ArquivoNoLibzip(*z), nome, l);
}

namespace {

// Whether `nome` ends with the literal `s`: compared at its known length, with no call, as it
// runs for every name of a pack.
template <std::size_t N>
bool termina_com(string_view nome, const char (&s)[N]) {
  // N includes the literal's closing NUL, so "pack.txt" has N = 9 and 8 bytes are compared. The
  // size test must come first, or a shorter name would place the pointer before its start.
  return nome.size() >= N - 1 && std::memcmp(nome.data() + nome.size() - (N - 1), s, N - 1) == 0;
}

// The shortest folder holding `arquivo` so far, kept when `nome` is `arquivo` itself or ends in
// "/" + `arquivo`.
template <std::size_t N>
void pasta_mais_curta(std::optional<string>& melhor, string_view nome, const char (&arquivo)[N]) {
  if (!termina_com(nome, arquivo)) return;
  auto antes = nome.substr(0, nome.size() - (N - 1));
  // What is left must be empty or end at a folder boundary: "Pack/pack.txt" gives "Pack/", while
  // "mypack.txt" leaves "my" and is refused.
  if (!antes.empty() && !antes.ends_with('/')) return;
  if (!melhor || antes.size() < melhor->size()) melhor = string(antes);
}

}  // namespace

// First pass, called once for each name. The order of the tests matters within a single name as
// well: "assets/minecraft/textures/blocks/x.png" also contains "textures/blocks/", and it is not
// taken for 1.5.2 because moderno_ has just been set.
void DeteccaoDeFormato::ver(string_view n) {
  // Each mark is looked for only while it can still decide: the modern one before the 1.5.2
  // ones, blocks before items.
  auto antes_de = [&](string_view marca, std::optional<string>& prefixo) {
    if (auto p = n.find(marca); p != string_view::npos) prefixo = string(n.substr(0, p));
  };
  if (!moderno_) antes_de(MARCA_MODERNA, moderno_);
  if (!moderno_ && !blocos_) antes_de("textures/blocks/", blocos_);
  if (!moderno_ && !blocos_ && !itens_) antes_de("textures/items/", itens_);
  pasta_mais_curta(mcmeta_, n, "pack.mcmeta");
  pasta_mais_curta(pack_txt_, n, "pack.txt");
  terrain_ = terrain_ || termina_com(n, "terrain.png");
}

// True when a pack.txt is the sole clue. The second pass has to wait for the end of the first,
// since a later name may still bring a shorter pack.txt folder or a stronger mark.
bool DeteccaoDeFormato::quer_segunda_volta() const {
  return !moderno_ && !blocos_ && !itens_ && !terrain_ && pack_txt_;
}

// Second pass: one of the listed folders directly beside pack.txt is enough to accept the pack as
// 1.5.2. With "Pack/" as the folder, "Pack/gui/items.png" qualifies.
void DeteccaoDeFormato::rever(string_view n) {
  if (!pack_txt_ || pastas_152_ || !n.starts_with(*pack_txt_)) return;
  const auto resto = n.substr(pack_txt_->size());
  for (string_view pasta : {"gui/", "mob/", "font/", "armor/", "environment/", "misc/", "item/"})
    if (resto.starts_with(pasta)) pastas_152_ = true;
}

// Strongest evidence first, as a pack may carry several marks. A modern pack takes the folder of
// pack.mcmeta as its root when the textures lie below it, and otherwise whatever precedes the
// marker.
Formato DeteccaoDeFormato::formato() const {
  if (moderno_) {
    if (mcmeta_ && moderno_->starts_with(*mcmeta_)) return {TipoFormato::Moderno, *mcmeta_};
    return {TipoFormato::Moderno, *moderno_};
  }
  if (blocos_) return {TipoFormato::Antigo152, *blocos_};
  if (itens_) return {TipoFormato::Antigo152, *itens_};
  if (terrain_) return {TipoFormato::Antigo14, {}};
  if (pastas_152_) return {TipoFormato::Antigo152, *pack_txt_};
  return {};
}

namespace {

template <class Nome>
Formato formato_de(std::span<const Nome> nomes) {
  // The calls have to come in this order: ver for all names, rever for all names if asked for,
  // then formato.
  DeteccaoDeFormato d;
  for (string_view n : nomes) d.ver(n);
  if (d.quer_segunda_volta())
    for (string_view n : nomes) d.rever(n);
  return d.formato();
}

}  // namespace

Formato detectar_formato(std::span<const string> nomes) { return formato_de(nomes); }
Formato detectar_formato(std::span<const string_view> nomes) { return formato_de(nomes); }

std::uint32_t porcento_de(std::uint64_t contagem) {
  // 452 textures make 100 percent. Adding half of that, 226, rounds to the nearest: 2 textures
  // give 426 / 452 = 0 and 3 give 526 / 452 = 1. The cap holds the result at 100 when more are
  // counted.
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(100, (contagem * 100 + 226) / 452));
}

// Judges by names alone, without reading a texture. The set holds views into nomes, relative to
// the root, and each table name found adds one.
std::uint32_t porcentagem_152(std::span<const string> nomes, string_view raiz) {
  std::set<string_view> restos;
  for (auto& n : nomes)
    if (n.starts_with(raiz)) restos.insert(string_view(n).substr(raiz.size()));
  std::uint64_t conta = 0;
  for (auto& l : TABELA_BLOCOS) conta += restos.contains("textures/blocks/" + string(l.antiga) + ".png");
  for (auto& l : TABELA_ITENS) conta += restos.contains("textures/items/" + string(l.antiga) + ".png");
  conta += restos.contains("textures/items/clock.png");
  conta += restos.contains("textures/items/compass.png");
  return porcento_de(conta);
}

// Cannot fail: broken JSON or a missing "pack" object gives a default PackMcmeta, so a damaged
// file does not stop a conversion. A pack_format that is not a whole number of zero or more is
// taken as 0.
PackMcmeta ler_pack_mcmeta(string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  auto j = ler_json_raso(bytes);
  if (!j || !j->is_object()) return {};
  auto it = j->find("pack");
  if (it == j->end() || !it->is_object()) return {};
  PackMcmeta m;
  if (auto f = it->find("pack_format"); f != it->end())
    m.pack_format = static_cast<std::uint32_t>(inteiro_nao_negativo(*f).value_or(0));
  if (auto d = it->find("description"); d != it->end()) m.descricao = texto_de_componente(*d);
  return m;
}

// Flattens a description into plain text, whether it is a string, a list or an object with "text"
// and "extra". {"text":"A","extra":["B",{"text":"C"}]} gives "ABC". Other kinds of value add
// nothing. The recursion follows the nesting, which ler_json_raso bounds for text from a pack.
string texto_de_componente(const comum::json& v) {
  if (v.is_string()) return v.get<string>();
  string r;
  if (v.is_array()) {
    for (auto& e : v) r += texto_de_componente(e);
  } else if (v.is_object()) {
    if (auto t = v.find("text"); t != v.end()) r = texto_de_componente(*t);
    if (auto e = v.find("extra"); e != v.end()) r += texto_de_componente(*e);
  }
  return r;
}

// The tests run upwards and each relies on the ones before it: 10 is past 8 and within 12, so it
// gives "1.19".
string versao_do_formato(std::uint32_t f) {
  if (f <= 1) return "1.6 a 1.8";
  if (f == 2) return "1.9 a 1.10";
  if (f == 3) return "1.11 a 1.12";
  if (f == 4) return "1.13 a 1.14";
  if (f == 5) return "1.15 a 1.16.1";
  if (f == 6) return "1.16";
  if (f == 7) return "1.17";
  if (f == 8) return "1.18";
  if (f <= 12) return "1.19";
  if (f <= 17) return "1.20";
  if (f <= 32) return "1.20 a 1.21";
  return "1.21+";
}

// Reduces a description to printable ASCII and line feeds: "§aMaçã" becomes "Maca". The section
// sign takes the following character with it, even a line feed, and characters without a fold are
// dropped. Line feeds stay because reconstruir picks a line from the result.
string limpar_descricao(string_view texto) {
  string r;
  bool pular = false;
  por_caractere(texto, [&](char32_t c) {
    if (pular) {
      pular = false;
      return;
    }
    if (c == U'§') {
      pular = true;
      return;
    }
    if (c == '\n' || (c >= 0x20 && c <= 0x7E)) {
      r += static_cast<char>(c);
      return;
    }
    // Latin-1 letters folded to ASCII; 0 marks the ones dropped.
    static constexpr char DOBRA[64] = {
        'A', 'A', 'A', 'A', 'A', 0,   0,   'C', 'E', 'E', 'E', 0,   0,   'I', 0,   0,    // C0-CF
        0,   0,   0,   'O', 'O', 'O', 0,   0,   0,   0,   'U', 0,   0,   0,   0,   0,    // D0-DF
        'a', 'a', 'a', 'a', 'a', 0,   0,   'c', 'e', 'e', 'e', 'e', 'i', 'i', 'i', 'i',  // E0-EF
        0,   0,   'o', 'o', 'o', 'o', 'o', 0,   0,   'u', 'u', 'u', 'u', 0,   0,   0};   // F0-FF
    if (c >= 0xC0 && c <= 0xFF && DOBRA[c - 0xC0]) r += DOBRA[c - 0xC0];
  });
  return r;
}

// Counts the square frames in a vertical strip from the PNG header alone, without decoding: 16 x
// 512 gives 32. Data that is not a PNG, a zero side or a height that is no multiple of the width
// counts as one frame.
std::uint64_t quadros_da_imagem(string_view d) {
  if (d.size() < 24 || d.substr(1, 3) != "PNG" || d.substr(12, 4) != "IHDR") return 1;
  auto be32 = [&](size_t p) {
    std::uint64_t v = 0;
    // Going through unsigned char keeps bytes from 0x80 up from being sign-extended into the
    // higher bits.
    for (size_t k = 0; k < 4; ++k) v = (v << 8) | static_cast<unsigned char>(d[p + k]);
    return v;
  };
  auto w = be32(16), h = be32(20);
  if (w == 0 || h == 0 || h % w != 0) return 1;
  return h / w;
}

// Writes the 1.5.2 animation text, one "frame*duration" line per step. An explicit frame list
// comes first, then all frames in order at the mcmeta's frametime, and without a usable animation
// the defaults at the end. Nothing is returned for a still image with no animation entry.
std::optional<string> texto_de_animacao(std::optional<string_view> mcmeta, std::uint64_t quadros, string_view nome_152,
                                        std::uint32_t maximo) {
  auto linhas_seguidas = [&](std::uint64_t n, std::uint64_t t) {
    string r;
    n = std::min<std::uint64_t>(n, maximo);
    for (std::uint64_t i = 0; i < n; ++i) r += std::to_string(i) + "*" + std::to_string(t) + "\n";
    return r;
  };
  std::optional<comum::json> j;
  if (mcmeta) j = ler_json_raso(*mcmeta);
  if (j && j->is_object() && j->contains("animation")) {
    auto& a = (*j)["animation"];
    std::uint64_t ft = 1;
    if (a.is_object() && a.contains("frametime")) ft = inteiro_nao_negativo(a["frametime"]).value_or(1);
    // A duration of zero is raised to 1, here and for a frame's own time below.
    if (ft == 0) ft = 1;
    if (a.is_object() && a.contains("frames") && a["frames"].is_array() && !a["frames"].empty()) {
      string r;
      std::uint32_t n = 0;
      for (auto& e : a["frames"]) {
        // The cap counts lines written, not elements seen, so unusable elements do not use it up.
        if (n == maximo) break;
        if (auto i = inteiro_nao_negativo(e)) {
          r += std::to_string(*i) + "*" + std::to_string(ft) + "\n";
          ++n;
        } else if (e.is_object() && e.contains("index")) {
          auto indice = inteiro_nao_negativo(e["index"]);
          if (!indice) continue;
          std::uint64_t t = ft;
          if (e.contains("time"))
            if (auto tempo = inteiro_nao_negativo(e["time"])) t = *tempo == 0 ? 1 : *tempo;
          r += std::to_string(*indice) + "*" + std::to_string(t) + "\n";
          ++n;
        }
      }
      // A list in which no element was usable falls through to the defaults below, as if there
      // were no mcmeta.
      if (!r.empty()) return r;
    } else {
      return linhas_seguidas(std::max<std::uint64_t>(1, quadros), ft);
    }
  }
  // Clock and compass get no default animation even though their strips hold many frames; the
  // strip alone must not turn into a running cycle.
  if (quadros < 2 || nome_152 == "clock" || nome_152 == "compass") return std::nullopt;
  // Default durations by name: three frames of "lava" give "0*2", "1*2" and "2*2", the flowing
  // liquids take 3 and everything else 1.
  std::uint64_t t = 1;
  if (nome_152 == "water" || nome_152 == "lava") t = 2;
  if (nome_152 == "water_flow" || nome_152 == "lava_flow") t = 3;
  return linhas_seguidas(quadros, t);
}

// PNG data is already deflated, so compressing it again would cost time for almost no gain. It is
// recognised by its signature and not by the entry's name.
int nivel_da_entrada(string_view bytes, int nivel) {
  return bytes.starts_with("\x89PNG\r\n\x1a\n") ? comum::zip::GUARDAR : nivel;
}

std::expected<bool, string> gravar_entrada_unica(comum::zip::Escritor& saida, std::set<string>& gravados,
                                                 string_view nome, string_view bytes, int nivel) {
  // The name is claimed before the write, so a later entry under it is turned away without an
  // error and the first bytes stay.
  if (!gravados.emplace(nome).second) return false;
  if (auto r = saida.adicionar(nome, bytes, nivel_da_entrada(bytes, nivel)); !r) return std::unexpected(r.error());
  return true;
}

bool tem_subpasta(const std::set<string>& gravados) {
  return std::ranges::any_of(gravados, [](auto& n) { return n.find('/') != string::npos; });
}

}  // namespace texturas
