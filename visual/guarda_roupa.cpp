/*
 * Turns the catalogue, the chosen cape and wings, and the saved looks into checked values for the
 * launcher, and writes the last two back. Reads pass through a JSON shape check and then a
 * per-value clean-up, so a missing or broken file gives an empty result instead of an error.
 * Writes clean or check their input first, create the agent's folder, then replace the file
 * through a temporary one and report failures as text. Item ids link the pieces: the same id rule
 * guards image paths, the lines of visual.properties and the ids inside a look.
 */
#include "visual/guarda_roupa.hpp"

#include <algorithm>
#include <system_error>

#include "comum/arquivos.hpp"
#include "comum/caixa.hpp"
#include "comum/utf8.hpp"
#include "visual/texto.hpp"

namespace visual {

namespace fs = std::filesystem;
using comum::json;
using comum::json_ordenado;

namespace {

constexpr std::size_t MAX_ID_ITEM = 32;
constexpr std::size_t MAX_NOME_VISUAL = 24;
constexpr std::string_view PREFIXO_DATA = "data:image/png;base64,";
// Counts the whole text, prefix included, in bytes.
constexpr std::size_t MAX_SKIN_DATA = 20000;
constexpr std::string_view PREFIXO_EMBUTIDA = "assets/skins/";
constexpr std::size_t MAX_SKIN_EMBUTIDA = 64;

// Expects an id that passed id_de_item_valido: with no '/' or '.' possible in it, the path stays
// directly inside the image folder.
fs::path imagem_do_item(const sistema::Raiz& raiz, std::string_view id) {
  return raiz.cache_capas() / (std::string(id) + ".png");
}

// A colour or style character of the game's codes.
bool codigo_de_estilo(char32_t c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || (c >= 'k' && c <= 'o') ||
         (c >= 'K' && c <= 'O') || c == 'r' || c == 'R';
}

// An optional member: absent is fine; a present one must satisfy `ler`.
template <class F>
bool membro(const json& obj, const char* nome, F&& ler) {
  auto it = obj.find(nome);
  return it == obj.end() || ler(*it);
}

// destino changes only on success, so a member of the wrong type leaves the default in place.
bool texto_em(const json& v, std::string& destino) {
  if (!v.is_string()) return false;
  destino = v.get<std::string>();
  return true;
}

// Missing and not a string give the same answer; both callers refuse the whole document on it.
std::optional<std::string> texto_obrigatorio(const json& obj, const char* nome) {
  auto it = obj.find(nome);
  if (it == obj.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// The last "capa=" and "asas=" values of visual.properties, trimmed; nothing for a key it lacks.
struct Escolha {
  // Nothing means the file has no such line; an empty text means the line is there and chooses
  // none. vestir and ler_guarda_roupa depend on the difference.
  std::optional<std::string> capa, asas;
};

Escolha ler_escolha(const sistema::Raiz& raiz) {
  Escolha e;
  auto texto = comum::ler_arquivo(raiz.visual_properties());
  if (!texto) return e;
  for (const std::string& linha : comum::linhas_de_texto(*texto)) {
    std::string_view l = linha;
    if (l.starts_with("capa=")) e.capa = std::string(comum::aparar(l.substr(5)));
    else if (l.starts_with("asas=")) e.asas = std::string(comum::aparar(l.substr(5)));
  }
  return e;
}

// Returns the text unchanged when it has one of the two accepted forms, otherwise an empty text,
// so a bad skin costs a look its skin and not its place in the list.
std::string skin_do_visual(const std::string& skin) {
  if (skin.size() > 21 && skin.starts_with(PREFIXO_DATA) && skin.size() <= MAX_SKIN_DATA) return skin;
  // Refusing ".." keeps the path from climbing out of assets/skins/.
  if (skin.size() >= PREFIXO_EMBUTIDA.size() && skin.starts_with(PREFIXO_EMBUTIDA) &&
      skin.size() <= MAX_SKIN_EMBUTIDA && skin.find("..") == std::string::npos)
    return skin;
  return {};
}

std::string id_ou_vazio(const std::string& id) { return id_de_item_valido(id) ? id : std::string(); }

}  // namespace

bool id_de_item_valido(std::string_view id) {
  return !id.empty() && id.size() <= MAX_ID_ITEM && std::ranges::all_of(id, [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
}

std::optional<TipoItem> ler_tipo_item(const json& v) {
  if (v.is_number_unsigned() && v.get<std::uint64_t>() <= 2) return static_cast<TipoItem>(v.get<std::uint64_t>());
  // A signed integer counts only when it is zero, which is how the parser delivers -0. Other
  // negatives fall through to the string test and give nothing.
  if (v.is_number_integer() && !v.is_number_unsigned() && v.get<std::int64_t>() == 0) return TipoItem::capa;
  if (!v.is_string()) return std::nullopt;
  const std::string& t = v.get_ref<const std::string&>();
  if (t == "0" || t == "capa") return TipoItem::capa;
  if (t == "1" || t == "asas") return TipoItem::asas;
  if (t == "2" || t == "skin") return TipoItem::skin;
  return std::nullopt;
}

// Drops each marker together with the style character after it: "§aCapa  &lAzul" becomes "Capa
// Azul", then "Capa Azul" once the spaces are joined.
std::string limpar_nome_item(std::string_view nome) {
  std::string sem_codigos;
  for (std::size_t pos = 0; pos < nome.size();) {
    std::size_t inicio = pos;
    char32_t c = comum::proximo_codigo(nome, pos);
    // A marker at the very end has nothing to pair with and is kept as text.
    if ((c == U'§' || c == U'&') && pos < nome.size()) {
      std::size_t depois = pos;
      // Looks ahead with a copy of the position. When the next character is no code, only the
      // marker is copied and that character gets its own turn: "A & B" stays whole, and "&&a"
      // leaves "&".
      if (codigo_de_estilo(comum::proximo_codigo(nome, depois))) {
        pos = depois;
        continue;
      }
    }
    sem_codigos.append(nome.substr(inicio, pos - inicio));
  }
  return juntar_palavras(sem_codigos);
}

bool imagem_de_item_aceitavel(std::string_view png) {
  auto d = dimensoes_png(png);
  if (!d) return false;
  auto [w, h] = *d;
  // The largest sides allowed give 512 x 4096 = 2097152 pixels, exactly the area limit. The
  // product is taken in 64 bits.
  return w >= 1 && h >= 1 && w <= 512 && h <= 4096 && std::uint64_t{w} * h <= 2097152;
}

// Two levels of strictness: a wrong JSON shape anywhere empties the whole catalogue, while an item
// with an unknown kind or an invalid id is only left out.
GuardaRoupa guarda_roupa_do_texto(std::string_view texto) {
  auto lido = comum::ler_json_estrito(texto);
  if (!lido || !lido->is_object()) return {};
  const json& o = *lido;
  GuardaRoupa g;
  struct Lido {
    Item item;
    bool valido;
  };
  std::vector<Lido> itens;
  // The chain stops at the first bad member, possibly with g half filled; that is why failure
  // returns a fresh empty catalogue and not g.
  bool ok = membro(o, "capa", [&](const json& v) { return texto_em(v, g.capa); }) &&
            membro(o, "asas", [&](const json& v) { return texto_em(v, g.asas); }) &&
            membro(o, "atualizado",
                   [&](const json& v) {
                     if (!v.is_number_unsigned()) return false;  // 2.0, 1e3 and -1 are not
                     g.atualizado = v.get<std::uint64_t>();
                     return true;
                   }) &&
            membro(o, "itens", [&](const json& v) {
              if (!v.is_array()) return false;
              for (const json& e : v) {
                if (!e.is_object()) return false;
                auto id = texto_obrigatorio(e, "id");
                auto nome = texto_obrigatorio(e, "nome");
                if (!id || !nome) return false;
                // An item without "tipo" is a cape; one with an unreadable "tipo" is marked
                // invalid.
                std::optional<TipoItem> tipo = TipoItem::capa;
                if (auto t = e.find("tipo"); t != e.end()) tipo = ler_tipo_item(*t);
                if (!membro(e, "imagem", [](const json& b) { return b.is_boolean(); })) return false;
                // Must be worked out before the next line moves the id away.
                bool valido = tipo && id_de_item_valido(*id);
                itens.push_back({{std::move(*id), std::move(*nome), tipo.value_or(TipoItem::capa), false}, valido});
              }
              return true;
            });
  if (!ok) return {};
  for (auto& l : itens)
    if (l.valido) g.itens.push_back(std::move(l.item));
  return g;
}

GuardaRoupa ler_guarda_roupa(const sistema::Raiz& raiz) {
  auto texto = comum::ler_arquivo(raiz.guarda_roupa_json());
  GuardaRoupa g = texto ? guarda_roupa_do_texto(*texto) : GuardaRoupa{};
  for (Item& i : g.itens) {
    // The id prefix overrides the kind in the catalogue. This has to come before the image test,
    // which never reports an image for a skin.
    if (i.id.starts_with("skin_")) i.tipo = TipoItem::skin;
    i.nome = limpar_nome_item(i.nome);
    std::error_code ec;
    // The file's own flag is not trusted: the image is there or not.
    i.imagem = i.tipo != TipoItem::skin && fs::is_regular_file(imagem_do_item(raiz, i.id), ec);
  }
  // The launcher's last choice shows before the agent has confirmed it.
  Escolha e = ler_escolha(raiz);
  // An empty choice also replaces the catalogue's value, so taking the cape off shows at once.
  if (e.capa) g.capa = std::move(*e.capa);
  if (e.asas) g.asas = std::move(*e.asas);
  return g;
}

std::string imagem_item(const sistema::Raiz& raiz, std::string_view id) {
  if (!id_de_item_valido(id)) return {};
  const fs::path arquivo = imagem_do_item(raiz, id);
  std::error_code ec;
  auto tamanho = fs::file_size(arquivo, ec);
  // The size is checked before reading so that an oversized file is not loaded, and again on the
  // bytes read, since the file may change in between.
  if (ec || tamanho > MAX_IMAGEM_ITEM) return {};
  auto bytes = comum::ler_arquivo(arquivo);
  if (!bytes || bytes->size() > MAX_IMAGEM_ITEM || !imagem_de_item_aceitavel(*bytes)) return {};
  return std::move(*bytes);
}

std::expected<void, std::string> vestir(const sistema::Raiz& raiz, const std::optional<std::string>& capa,
                                        const std::optional<std::string>& asas) {
  // Both values are checked before anything is written. A valid id holds no line break, so it
  // cannot add a line to the file.
  for (auto* v : {&capa, &asas})
    if (*v && !(*v)->empty() && !id_de_item_valido(**v)) return std::unexpected(std::string("Item inválido."));
  if (auto r = comum::criar_pastas(raiz.pasta_agente()); !r) return r;
  // The file is rebuilt from scratch, so the value not given must be read first. With "capa=a1"
  // and "asas=b2" on file, an empty capa and no asas write "capa=" and "asas=b2".
  Escolha antes = ler_escolha(raiz);
  // A value kept from the file goes back only when it is a valid id (or none).
  auto manter = [](std::optional<std::string>& v) {
    if (v && !v->empty() && !id_de_item_valido(*v)) v.reset();
  };
  manter(antes.capa);
  manter(antes.asas);
  std::optional<std::string> nova_capa = capa ? capa : antes.capa;
  std::optional<std::string> novas_asas = asas ? asas : antes.asas;
  std::string texto = std::string(LINHA_DO_LAUNCHER) + "\n";
  if (nova_capa) texto += "capa=" + *nova_capa + "\n";
  if (novas_asas) texto += "asas=" + *novas_asas + "\n";
  // Whole or not at all: the running agent polls this file.
  return comum::substituir_arquivo(raiz.visual_properties(), raiz.visual_properties_temporario(), texto,
                                   comum::Enlace::seguir);
}

// The first look with a given name wins, and order is kept. Running it on both load and save holds
// the file and the page to the same rules.
std::vector<Visual> sanear_visuais(std::vector<Visual> lista) {
  std::vector<Visual> saida;
  std::vector<std::string> nomes;  // lower case, of the looks kept
  for (Visual& v : lista) {
    // Counts looks kept, not looks seen, so skipped entries use up no places.
    if (saida.size() == MAX_VISUAIS) break;
    std::ranges::replace_if(
        v.nome, [](char c) { return c == '\r' || c == '\n'; }, ' ');
    v.nome = primeiros_caracteres(comum::aparar(v.nome), MAX_NOME_VISUAL);
    if (v.nome.empty()) continue;
    // Compared after trimming and cutting: "Azul" and "AZUL" clash, and so do long names that
    // differ only past the 24th character.
    std::string chave = comum::minusculas_unicode(v.nome);
    if (std::ranges::find(nomes, chave) != nomes.end()) continue;
    nomes.push_back(std::move(chave));
    v.skin = skin_do_visual(v.skin);
    v.capa = id_ou_vazio(v.capa);
    v.asas = id_ou_vazio(v.asas);
    saida.push_back(std::move(v));
  }
  return saida;
}

// Checks shape only and refuses the whole list for one bad element; limits, duplicates and ids are
// left to sanear_visuais.
std::optional<std::vector<Visual>> visuais_de_json(const json& v) {
  if (!v.is_array()) return std::nullopt;
  std::vector<Visual> lista;
  for (const json& e : v) {
    if (!e.is_object()) return std::nullopt;
    auto nome = texto_obrigatorio(e, "nome");
    if (!nome) return std::nullopt;
    Visual vis{std::move(*nome), {}, {}, {}};
    if (!membro(e, "skin", [&](const json& x) { return texto_em(x, vis.skin); }) ||
        !membro(e, "capa", [&](const json& x) { return texto_em(x, vis.capa); }) ||
        !membro(e, "asas", [&](const json& x) { return texto_em(x, vis.asas); }))
      return std::nullopt;
    lista.push_back(std::move(vis));
  }
  return lista;
}

std::vector<Visual> ler_visuais(const sistema::Raiz& raiz) {
  auto texto = comum::ler_arquivo(raiz.visuais_json());
  if (!texto) return {};
  auto v = comum::ler_json(*texto);
  if (!v) return {};
  auto lista = visuais_de_json(*v);
  if (!lista) return {};
  return sanear_visuais(std::move(*lista));
}

// Returns the list as written, which may be shorter than the one given, so the caller can show
// what was really kept.
std::expected<std::vector<Visual>, std::string> salvar_visuais(const sistema::Raiz& raiz, std::vector<Visual> lista) {
  lista = sanear_visuais(std::move(lista));
  if (auto r = comum::criar_pastas(raiz.pasta_agente()); !r) return std::unexpected(r.error());
  if (auto r = comum::substituir_arquivo(raiz.visuais_json(), raiz.visuais_json_temporario(),
                                         comum::escrever_json_bonito(para_json(lista)), comum::Enlace::seguir);
      !r)
    return std::unexpected(r.error());
  return lista;
}

json_ordenado para_json(const Item& i) {
  json_ordenado o = json_ordenado::object();
  o["id"] = i.id;
  o["nome"] = i.nome;
  // Written as the number 0 to 2, a form ler_tipo_item accepts.
  o["tipo"] = static_cast<unsigned>(i.tipo);
  o["imagem"] = i.imagem;
  return o;
}

json_ordenado para_json(const GuardaRoupa& g) {
  json_ordenado o = json_ordenado::object();
  o["capa"] = g.capa;
  o["asas"] = g.asas;
  o["atualizado"] = g.atualizado;
  o["itens"] = lista_para_json(g.itens);
  return o;
}

// The keys must match those visuais_de_json reads, or saved looks would not load again.
json_ordenado para_json(const Visual& v) {
  json_ordenado o = json_ordenado::object();
  o["nome"] = v.nome;
  o["skin"] = v.skin;
  o["capa"] = v.capa;
  o["asas"] = v.asas;
  return o;
}

json_ordenado para_json(const std::vector<Visual>& lista) { return lista_para_json(lista); }

}  // namespace visual
