/*
 * Checks PNG skins, keeps a library of them on disk and replaces the worn skin. A library skin's
 * id is derived from its bytes, so the content decides the file name and duplicates show up as
 * equal ids. Importing, renaming and deleting each start from ler_lista_skins, which reconciles
 * lista.json with the folder, then change that copy in memory and write it back whole. The PNG
 * files are the stronger record: an entry without a valid PNG is dropped, and a valid PNG without
 * an entry can be adopted. Saving the worn skin leaves the library alone.
 */
#include "visual/skins.hpp"

#include <algorithm>
#include <system_error>

#include "comum/arquivos.hpp"
#include "comum/cripto.hpp"
#include "comum/temporarios.hpp"
#include "comum/utf8.hpp"
#include "visual/texto.hpp"

namespace visual {

namespace fs = std::filesystem;
using comum::json;
using comum::json_ordenado;

namespace {

constexpr std::size_t TAMANHO_ID = 16;
constexpr std::string_view EXTENSAO = ".png";

// Does not check the id, which becomes part of a path: callers pass one that passed
// id_de_skin_valido, came from id_da_skin or was found in the repaired list.
fs::path arquivo_da_skin(const sistema::Raiz& raiz, std::string_view id) {
  return raiz.pasta_skins() / (std::string(id) + std::string(EXTENSAO));
}

bool tem_id(const std::vector<SkinImportada>& lista, std::string_view id) {
  return std::ranges::any_of(lista, [&](const SkinImportada& s) { return s.id == id; });
}

std::string nome_ou_padrao(std::string_view nome) {
  return sanear_nome_skin(nome).value_or(std::string(NOME_PADRAO_SKIN));
}

// One element of lista.json: {"id", "nome", ...} or ["id", "nome"].
std::optional<SkinImportada> entrada_de_json(const json& v) {
  // Both pointers stay null for any other shape, so one test below covers wrong types and missing
  // fields. Extra keys in an object are ignored, but an array must have exactly two elements.
  const json *id = nullptr, *nome = nullptr;
  if (v.is_object()) {
    auto i = v.find("id"), n = v.find("nome");
    if (i != v.end()) id = &*i;
    if (n != v.end()) nome = &*n;
  } else if (v.is_array() && v.size() == 2) {
    id = &v[0];
    nome = &v[1];
  }
  if (!id || !nome || !id->is_string() || !nome->is_string()) return std::nullopt;
  return SkinImportada{id->get<std::string>(), nome->get<std::string>()};
}

// The list as written, or nothing when the file is unreadable or of another shape.
std::optional<std::vector<SkinImportada>> lista_do_arquivo(const sistema::Raiz& raiz) {
  auto texto = comum::ler_arquivo(raiz.lista_skins());
  if (!texto) return std::nullopt;
  auto v = comum::ler_json(*texto);
  if (!v || !v->is_array()) return std::nullopt;
  std::vector<SkinImportada> lista;
  for (auto& e : *v) {
    auto s = entrada_de_json(e);
    // One bad entry rejects the whole list; skipping it would let ler_lista_skins write the file
    // back without it.
    if (!s) return std::nullopt;
    lista.push_back(std::move(*s));
  }
  return lista;
}

// Through "<id>.png.tmp", flushed and renamed: a half-written skin would fail its check and
// drop out of the list.
std::expected<void, std::string> gravar_skin_importada(const sistema::Raiz& raiz, std::string_view id,
                                                       std::string_view png) {
  const fs::path arquivo = arquivo_da_skin(raiz, id);
  return comum::substituir_arquivo(arquivo, comum::com_sufixo(arquivo, comum::SUFIXO_TEMPORARIO), png,
                                   comum::Enlace::seguir);
}

// An entry whose status cannot be had counts as there: nothing is written over it.
bool existe(const fs::path& p) {
  // symlink_status does not follow links, so a dangling link also counts as there.
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

}  // namespace

std::expected<std::uint32_t, std::string> conferir_png_de_skin(std::string_view png) {
  // Exactly 12288 bytes still passes. The picture data is not decoded: beyond this size only the
  // header is examined.
  if (png.size() > MAX_BYTES_SKIN)
    return std::unexpected("A skin passa de " + std::to_string(MAX_BYTES_SKIN / 1024) +
                           " KB. Salve o PNG de novo, sem nada extra.");
  auto d = dimensoes_png(png);
  if (!d) return std::unexpected(std::string("Isso não é um PNG."));
  auto [largura, altura] = *d;
  if (largura != 64 || (altura != 32 && altura != 64))
    return std::unexpected("A skin precisa ter 64x32 ou 64x64 (esta tem " + std::to_string(largura) + "x" +
                           std::to_string(altura) + ").");
  return altura;
}

// Hashes the file's bytes, not its pixels: the same picture saved again with other compression
// gets another id.
std::string id_da_skin(std::string_view png) { return comum::sha256_hex(png).substr(0, TAMANHO_ID); }

// Upper-case digits are refused, as ids are compared as plain text. A slash or dot cannot pass
// either, so the id stays a single file name.
bool id_de_skin_valido(std::string_view id) {
  return id.size() == TAMANHO_ID &&
         std::ranges::all_of(id, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::optional<std::string> sanear_nome_skin(std::string_view nome) {
  std::string limpo;
  for (std::size_t pos = 0; pos < nome.size();) {
    char32_t c = comum::proximo_codigo(nome, pos);
    // Control characters become spaces instead of vanishing, so "a\tb" ends as "a b" and not "ab".
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) c = U' ';
    comum::anexar_utf8(limpo, c);
  }
  // Trimmed after the cut because the cut can leave a space at the end: 23 letters, a space and
  // another word are cut to 24 characters, the last one that space.
  std::string r(comum::aparar(primeiros_caracteres(juntar_palavras(limpo), MAX_NOME_SKIN)));
  if (r.empty()) return std::nullopt;
  return r;
}

fs::path pasta_skins(const sistema::Raiz& raiz) { return raiz.pasta_skins(); }

std::string ler_skin_atual(const sistema::Raiz& raiz) { return comum::ler_arquivo(raiz.skin_png()).value_or(""); }

std::string ler_skin_importada(const sistema::Raiz& raiz, std::string_view id) {
  if (!id_de_skin_valido(id)) return {};
  return comum::ler_arquivo(arquivo_da_skin(raiz, id)).value_or("");
}

// Two passes: the first keeps the listed entries that still have a valid PNG, in list order; the
// second looks in the folder for PNGs the list lacks. A missing lista.json counts as an empty
// list, so the library is rebuilt from the folder under default names.
std::vector<SkinImportada> ler_lista_skins(const sistema::Raiz& raiz) {
  auto lido = lista_do_arquivo(raiz);
  // A list that exists but cannot be read is left alone for the next import to replace.
  if (!lido && existe(raiz.lista_skins())) return {};
  const std::vector<SkinImportada> antes = lido.value_or(std::vector<SkinImportada>{});

  std::vector<SkinImportada> lista;
  for (const SkinImportada& e : antes) {
    // Entries past the twelfth leave the list but their files stay, so a later read can adopt them
    // once there is room.
    if (lista.size() >= MAX_SKINS || !id_de_skin_valido(e.id)) continue;
    auto bytes = comum::ler_arquivo(arquivo_da_skin(raiz, e.id));
    if (!bytes || !conferir_png_de_skin(*bytes)) continue;
    // If a1….png now holds bytes whose id is b2…, they are written to b2….png and the entry takes
    // that id. The second pass then finds a1….png to be a copy of a listed skin and removes it.
    std::string id = id_da_skin(*bytes);
    // Of two entries with the same content the first wins, with its name.
    if (tem_id(lista, id)) continue;
    // The file was replaced by other bytes: the entry follows its content.
    if (id != e.id && !gravar_skin_importada(raiz, id, *bytes)) continue;
    lista.push_back({std::move(id), nome_ou_padrao(e.nome)});
  }

  std::error_code ec;
  std::vector<std::string> nomes;
  // Names are gathered before anything is removed, so the folder does not change under the
  // iterator.
  for (fs::directory_iterator it(raiz.pasta_skins(), ec), fim; !ec && it != fim; it.increment(ec))
    nomes.push_back(it->path().filename().string());
  // Directory order is unspecified; sorting makes it predictable which files get the last free
  // places.
  std::ranges::sort(nomes);
  for (const std::string& nome : nomes) {
    if (nome.size() != TAMANHO_ID + EXTENSAO.size() || !nome.ends_with(EXTENSAO)) continue;
    std::string_view prefixo = std::string_view(nome).substr(0, TAMANHO_ID);
    if (!id_de_skin_valido(prefixo) || tem_id(lista, prefixo)) continue;
    const fs::path arquivo = raiz.pasta_skins() / nome;
    std::string bytes = comum::ler_arquivo(arquivo).value_or("");
    std::string id = id_da_skin(bytes);
    if (tem_id(lista, id)) {
      fs::remove(arquivo, ec);  // a stray copy of a listed skin
    } else if (id == prefixo && lista.size() < MAX_SKINS && conferir_png_de_skin(bytes)) {
      lista.push_back({std::move(id), std::string(NOME_PADRAO_SKIN)});
    }
  }

  // A failed write is ignored: the caller still gets the repaired list, and the next read repairs
  // again.
  if (lista != antes) (void)gravar_lista_skins(raiz, lista);
  return lista;
}

std::expected<void, std::string> gravar_lista_skins(const sistema::Raiz& raiz,
                                                    const std::vector<SkinImportada>& lista) {
  if (auto r = comum::criar_pastas(raiz.pasta_skins()); !r) return r;
  return comum::substituir_arquivo(raiz.lista_skins(), raiz.lista_skins_temporario(),
                                   comum::escrever_json_bonito(para_json(lista)), comum::Enlace::seguir);
}

std::expected<void, std::string> salvar_skin(const sistema::Raiz& raiz, std::string_view png) {
  if (auto r = conferir_png_de_skin(png); !r) return std::unexpected(r.error());
  if (auto r = comum::criar_pastas(raiz.pasta_agente()); !r) return r;
  // The agent reads skin.png every few seconds: it sees the old skin or the new one, whole.
  return comum::substituir_arquivo(raiz.skin_png(), raiz.skin_png_temporario(), png, comum::Enlace::seguir);
}

void limpar_temporarios(const sistema::Raiz& raiz) {
  for (const auto& t : {raiz.skin_png_temporario(), raiz.lista_skins_temporario(), raiz.visual_properties_temporario(),
                        raiz.visuais_json_temporario()})
    comum::apagar_temporario(t);
  // Import temporaries carry the skin's id in their names, so they are matched by suffix.
  comum::apagar_temporarios(raiz.pasta_skins(), std::string(EXTENSAO) + std::string(comum::SUFIXO_TEMPORARIO));
}

std::expected<SkinDoImporte, std::string> importar_skin(const sistema::Raiz& raiz, std::string_view png,
                                                        std::string_view nome) {
  if (auto r = conferir_png_de_skin(png); !r) return std::unexpected(r.error());
  std::string id = id_da_skin(png);
  auto lista = ler_lista_skins(raiz);
  // Looked up before the limit, so importing a known skin succeeds even with a full list. The
  // stored name is kept and the new one ignored.
  for (const SkinImportada& s : lista)
    if (s.id == id) return SkinDoImporte{s, true};
  if (lista.size() >= MAX_SKINS)
    return std::unexpected("Você já tem " + std::to_string(MAX_SKINS) +
                           " skins importadas. Exclua uma antes de importar outra.");
  if (auto r = comum::criar_pastas(raiz.pasta_skins()); !r) return std::unexpected(r.error());
  // The PNG goes before the list. If the list write then fails, the next read can adopt the file
  // under the default name; the reverse order would list a skin with no file.
  if (auto r = gravar_skin_importada(raiz, id, png); !r) return std::unexpected(r.error());
  lista.push_back({std::move(id), nome_ou_padrao(nome)});
  if (auto r = gravar_lista_skins(raiz, lista); !r) return std::unexpected(r.error());
  return SkinDoImporte{lista.back(), false};
}

std::expected<SkinImportada, std::string> renomear_skin(const sistema::Raiz& raiz, std::string_view id,
                                                        std::string_view nome) {
  // Unlike an import, a blank name is an error here and not replaced by the default. A long one is
  // shortened, not refused.
  auto limpo = sanear_nome_skin(nome);
  if (!limpo) return std::unexpected("O nome precisa ter de 1 a " + std::to_string(MAX_NOME_SKIN) + " letras.");
  auto lista = ler_lista_skins(raiz);
  auto it = std::ranges::find(lista, id, &SkinImportada::id);
  if (it == lista.end()) return std::unexpected(std::string(SKIN_NAO_EXISTE));
  it->nome = std::move(*limpo);
  if (auto r = gravar_lista_skins(raiz, lista); !r) return std::unexpected(r.error());
  return *it;
}

std::expected<bool, std::string> excluir_skin(const sistema::Raiz& raiz, std::string_view id) {
  auto lista = ler_lista_skins(raiz);
  if (std::erase_if(lista, [&](const SkinImportada& s) { return s.id == id; }) == 0)
    return std::unexpected(std::string(SKIN_NAO_EXISTE));
  // Read before the removal, which would leave nothing to compare.
  std::string bytes = ler_skin_importada(raiz, id);
  // A failed read gives empty bytes, so without the first test two failures would count as equal.
  const bool vestida = !bytes.empty() && bytes == ler_skin_atual(raiz);
  const fs::path arquivo = arquivo_da_skin(raiz, id);
  std::error_code ec;
  // The file goes before the list: were it still there, the next read would adopt it again. remove
  // also returns false when the file is already gone, so only a set ec is a failure.
  if (existe(arquivo) && !fs::remove(arquivo, ec) && ec)
    return std::unexpected("Não consegui apagar a skin: " + comum::palavras_do_erro(ec.value()));
  if (auto r = gravar_lista_skins(raiz, lista); !r) return std::unexpected(r.error());
  return vestida;
}

// Writes the object form that entrada_de_json reads back; renaming a key here means changing it
// there.
json_ordenado para_json(const SkinImportada& s) {
  json_ordenado o = json_ordenado::object();
  o["id"] = s.id;
  o["nome"] = s.nome;
  return o;
}

json_ordenado para_json(const std::vector<SkinImportada>& lista) { return lista_para_json(lista); }

json_ordenado para_json(const SkinDoImporte& r) {
  json_ordenado o = json_ordenado::object();
  o["skin"] = para_json(r.skin);
  o["ja_existia"] = r.ja_existia;
  return o;
}

}  // namespace visual
