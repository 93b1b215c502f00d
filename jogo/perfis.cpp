/*
 * Cleans, stores and applies named sets of module settings and game options. A list read from JSON
 * first passes a shape check that refuses it whole, then a clean-up that drops only bad pairs and
 * unnamed or surplus profiles. Saving and applying run that clean-up again, so callers may hand in
 * raw profiles. Applying merges into config.properties first, then into options.txt or, while the
 * game runs, writes a pending file. Nothing is kept in memory between calls; the files hold the
 * state.
 */
#include "jogo/perfis.hpp"

#include <array>
#include <system_error>

#include "comum/arquivos.hpp"
#include "comum/json.hpp"
#include "comum/utf8.hpp"
#include "jogo/config_jogo.hpp"
#include "jogo/propriedades.hpp"

namespace jogo {

namespace fs = std::filesystem;
using comum::json;
using comum::json_ordenado;

namespace {

// Counted in code points by primeiros_caracteres, unlike MAX_CHAVE, which is compared with the
// byte size.
constexpr size_t MAX_NOME = 24;   // characters
constexpr size_t MAX_CHAVE = 48;  // bytes
constexpr std::string_view PREFIXO_MODULO = "modulo.";

// The agent settings a profile may carry besides the module switches.
constexpr std::array<std::string_view, 14> AJUSTES_DE_PERFIL = {
    "mira.cor",           "dano.cor",        "mira.estilo",          "contorno.cor",
    "particulas.cor",     "cor.intensidade", "particulas.tamanho",   "video.antialias",
    "video.anisotropico", "npcs.distancia",  "hologramas.distancia", "entidades.distancia",
    "blocos.distancia",   "nomes.distancia"};

// The file's bytes; a file that does not exist counts as the empty text. The bytes are
// merged as they are, so lines that are not valid UTF-8 survive unchanged.
std::expected<std::string, std::string> ler_ou_vazio(const fs::path& arquivo) {
  // Only a file that is truly absent becomes the empty text. Another failure stays an error,
  // because merging into an empty text would replace the user's existing lines with the profile's
  // alone. symlink_status looks at the link itself, so a dangling link also stays an error.
  auto texto = comum::ler_arquivo(arquivo);
  if (texto) return texto;
  std::error_code ec;
  if (fs::symlink_status(arquivo, ec).type() == fs::file_type::not_found) return std::string();
  return texto;
}

// The text of a settings file for reading pairs from it: nothing when it is missing,
// unreadable or not UTF-8.
std::optional<std::string> texto_utf8(const fs::path& arquivo) {
  auto texto = comum::ler_arquivo(arquivo);
  if (!texto || !comum::utf8_valido(*texto)) return std::nullopt;
  return std::move(*texto);
}

// Cuts by whole code points, so the result never ends inside a multi-byte one: "ação" with n = 2
// stops at byte 3 and gives "aç". A shorter text comes back whole.
std::string primeiros_caracteres(std::string_view t, size_t n) {
  size_t pos = 0;
  for (size_t i = 0; i < n && pos < t.size(); ++i) proximo_codigo(t, pos);
  return std::string(t.substr(0, pos));
}

// Keeps two cases apart: an absent member gives an empty map, while a member that is not an
// object, null included, or that holds one value that is not text gives nothing, which makes
// perfil_de_json refuse the profile.
std::optional<std::map<std::string, std::string>> mapa_de_textos(const json& o, const char* membro) {
  auto it = o.find(membro);
  if (it == o.end()) return std::map<std::string, std::string>{};
  if (!it->is_object()) return std::nullopt;
  std::map<std::string, std::string> m;
  for (auto& [k, v] : it->items()) {
    const std::string* texto = v.get_ptr<const std::string*>();
    if (!texto) return std::nullopt;
    m.emplace(k, *texto);
  }
  return m;
}

json_ordenado objeto_de(const std::map<std::string, std::string>& m) {
  json_ordenado o = json_ordenado::object();
  for (auto& [k, v] : m) o[k] = v;
  return o;
}

}  // namespace

// Judges the trimmed key, so a key with outer spaces can pass and callers must trim it again
// before storing it. Upper case fails the character test.
bool chave_de_perfil_valida(std::string_view chave) {
  std::string_view t = aparar(chave);
  if (t.empty() || t.size() > MAX_CHAVE) return false;
  for (char c : t)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.')) return false;
  // Keys with this prefix are decided here and need no entry in AJUSTES_DE_PERFIL. The prefix's
  // own dot counts for the suffix, so "modulo.autoclick" is refused.
  if (t.starts_with(PREFIXO_MODULO)) return !t.ends_with(".autoclick");
  for (auto a : AJUSTES_DE_PERFIL)
    if (a == t) return true;
  return false;
}

bool par_de_opcao_valido(std::string_view chave, std::string_view valor) {
  return opcao_de_perfil_valida(chave) && valor_de_opcao_valido(valor);
}

std::optional<Perfil> sanear_perfil(Perfil p) {
  // Line breaks become spaces before the trim, so a name made only of them ends up empty and the
  // profile is refused.
  for (char& c : p.nome)
    if (c == '\r' || c == '\n') c = ' ';
  p.nome = primeiros_caracteres(aparar(p.nome), MAX_NOME);
  if (p.nome.empty()) return std::nullopt;
  // Rebuilt rather than filtered, since trimming changes the keys. Two keys that differ only in
  // outer spaces collapse into one and the later in map order wins: " modulo.x" sorts before
  // "modulo.x", so the second one's value stays.
  std::map<std::string, std::string> valores;
  for (auto& [k, v] : p.valores)
    if (chave_de_perfil_valida(k) && valor_de_opcao_valido(v)) valores.insert_or_assign(std::string(aparar(k)), v);
  p.valores = std::move(valores);
  // Option keys are stored as they came, so bad pairs can be erased in place.
  std::erase_if(p.opcoes, [](const auto& o) { return !par_de_opcao_valido(o.first, o.second); });
  return p;
}

std::vector<Perfil> sanear_perfis(std::vector<Perfil> lista) {
  std::vector<Perfil> saida;
  for (auto& p : lista) {
    // The limit counts kept profiles, so an unnamed one takes no place: of 12 profiles with the
    // first unnamed, the second to the eleventh are kept.
    if (saida.size() == MAX_PERFIS) break;
    if (auto s = sanear_perfil(std::move(p))) saida.push_back(std::move(*s));
  }
  return saida;
}

// Checks the shape only; names, keys and values are still raw until sanear_perfil has run.
std::optional<Perfil> perfil_de_json(const json& v) {
  if (!v.is_object()) return std::nullopt;
  auto nome = v.find("nome");
  const std::string* texto = nome == v.end() ? nullptr : nome->get_ptr<const std::string*>();
  if (!texto) return std::nullopt;
  auto valores = mapa_de_textos(v, "valores");
  auto opcoes = mapa_de_textos(v, "opcoes");
  if (!valores || !opcoes) return std::nullopt;
  return Perfil{*texto, std::move(*valores), std::move(*opcoes)};
}

// One malformed entry refuses the whole list, whereas sanear_perfis merely skips an entry it
// cannot use.
std::optional<std::vector<Perfil>> perfis_de_json(const json& v) {
  if (!v.is_array()) return std::nullopt;
  std::vector<Perfil> lista;
  for (auto& e : v) {
    auto p = perfil_de_json(e);
    if (!p) return std::nullopt;
    lista.push_back(std::move(*p));
  }
  return lista;
}

json_ordenado para_json(const Perfil& p) {
  json_ordenado o = json_ordenado::object();
  o["nome"] = p.nome;
  o["valores"] = objeto_de(p.valores);
  o["opcoes"] = objeto_de(p.opcoes);
  return o;
}

json_ordenado para_json(const std::vector<Perfil>& lista) {
  json_ordenado a = json_ordenado::array();
  for (auto& p : lista) a.push_back(para_json(p));
  return a;
}

std::string texto_de_perfis(const std::vector<Perfil>& lista) { return comum::escrever_json_bonito(para_json(lista)); }

std::vector<Perfil> perfis_do_texto(std::string_view texto) {
  auto v = comum::ler_json_estrito(texto);
  if (!v) return {};
  auto lista = perfis_de_json(*v);
  if (!lista) return {};
  // The file gets the same cleaning as a list from the page, so an edited perfis.json cannot bring
  // in more profiles or other keys than a save would.
  return sanear_perfis(std::move(*lista));
}

Perfil perfil_atual(const sistema::Raiz& raiz) {
  Perfil p{.nome = "Atual", .valores = {}, .opcoes = {}};
  if (auto texto = texto_utf8(raiz.config_properties())) {
    for (auto& linha : comum::linhas_de_texto(*texto)) {
      if (linha.starts_with('#')) continue;
      // Split at the first '=', so a value may itself contain one. When a key is repeated, the
      // last accepted line wins.
      size_t sep = linha.find('=');
      if (sep == std::string::npos) continue;
      std::string_view chave = std::string_view(linha).substr(0, sep);
      std::string_view valor = aparar(std::string_view(linha).substr(sep + 1));
      if (chave_de_perfil_valida(chave) && valor_de_opcao_valido(valor))
        p.valores.insert_or_assign(std::string(aparar(chave)), std::string(valor));
    }
  }
  if (auto texto = texto_utf8(raiz.options_txt())) {
    for (auto& linha : comum::linhas_de_texto(*texto)) {
      size_t sep = linha.find(':');
      if (sep == std::string::npos) continue;
      std::string chave = linha.substr(0, sep);
      std::string_view valor = aparar(std::string_view(linha).substr(sep + 1));
      // `valor` points into `linha`, not into `chave`, so the key can be moved here while the
      // value is still being read.
      if (par_de_opcao_valido(chave, valor)) p.opcoes.insert_or_assign(std::move(chave), std::string(valor));
    }
  }
  return p;
}

std::vector<Perfil> ler_perfis(const sistema::Raiz& raiz) {
  auto texto = comum::ler_arquivo(raiz.perfis_json());
  return texto ? perfis_do_texto(*texto) : std::vector<Perfil>{};
}

std::expected<std::vector<Perfil>, std::string> salvar_perfis(const sistema::Raiz& raiz, std::vector<Perfil> lista) {
  // The cleaned list is both written and returned, so the caller ends up with what the file holds,
  // not with what it sent.
  lista = sanear_perfis(std::move(lista));
  if (auto r = comum::criar_pastas(raiz.pasta_agente()); !r) return std::unexpected(r.error());
  if (auto r = comum::substituir_arquivo(raiz.perfis_json(), raiz.perfis_json_temporario(), texto_de_perfis(lista),
                                         comum::Enlace::seguir);
      !r)
    return std::unexpected(r.error());
  return lista;
}

std::expected<bool, std::string> aplicar_perfil(const sistema::Raiz& raiz, const Perfil& perfil, bool jogo_rodando) {
  auto p = sanear_perfil(perfil);
  if (!p) return std::unexpected(std::string(PERFIL_SEM_NOME));
  // The folder must exist before the settings file is written, which may be its first file.
  if (auto r = comum::criar_pastas(raiz.pasta_agente()); !r) return std::unexpected(r.error());

  // The running agent re-reads this file every 2 seconds: it must never see it half written.
  auto config = ler_ou_vazio(raiz.config_properties());
  if (!config) return std::unexpected(config.error());
  // Written before the options are looked at; a failure further down does not undo it.
  if (auto r = regravar_config_properties(raiz, mesclar_linhas(*config, '=', p->valores)); !r)
    return std::unexpected(r.error());
  // With no options left after the clean-up, neither options.txt nor the pending file is touched.
  if (p->opcoes.empty()) return true;

  const fs::path pendentes = raiz.opcoes_pendentes();
  // The pending file is replaced whole, so a second profile applied during the same game discards
  // the options the first left waiting. Its lines use the "key:value" form of options.txt, into
  // which aplicar_opcoes_pendentes later merges them.
  if (jogo_rodando) {
    std::string texto;
    for (auto& [k, v] : p->opcoes) texto.append(k).append(1, ':').append(v).append(1, '\n');
    if (auto r = comum::substituir_arquivo(pendentes, raiz.opcoes_pendentes_temporario(), texto, comum::Enlace::seguir);
        !r)
      return std::unexpected(r.error());
    return false;
  }
  std::error_code ec;
  // Options still waiting from an earlier profile must go first, or the next merge of the pending
  // file would put them over the ones written below. The error code form does not throw, and a
  // missing file is the usual case.
  fs::remove(pendentes, ec);
  auto opcoes = ler_ou_vazio(raiz.options_txt());
  if (!opcoes) return std::unexpected(opcoes.error());
  if (auto r = gravar_options_txt(raiz, mesclar_linhas(*opcoes, ':', p->opcoes)); !r) return std::unexpected(r.error());
  return true;
}

}  // namespace jogo
