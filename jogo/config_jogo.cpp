/*
 * Converts module, macro and key settings between the page's JSON, the properties file shared with
 * the agent, and ConfigJogo in memory. The converters check little beyond shape;
 * sanear_config_jogo enforces names and ranges, so both reading and saving pass through it.
 * Reading first restores a lost properties file from the copy in the preferences, then refreshes
 * that copy, and falls back to the launcher's JSON if the file can't be read. Saving merges the
 * agent's own keys from the old file, then writes the properties, the JSON and the copy, in that
 * order.
 */
#include "jogo/config_jogo.hpp"

#include <charconv>
#include <limits>
#include <system_error>

#include "comum/arquivos.hpp"
#include "comum/json.hpp"
#include "comum/texto.hpp"
#include "jogo/preferencias.hpp"

namespace jogo {

namespace fs = std::filesystem;
using comum::json;
using comum::json_ordenado;

// clang-format off
const std::array<std::string_view, 59> TABELA_MODULOS = {
    "armadura",      "pocoes",        "keystrokes",    "cps",           "fps",          "ping",
    "sprint",        "tremor",        "coords",        "bussola",       "autoclick",    "zoom",
    "brilho",        "sem_nevoa",     "sem_chuva",     "fov_fixo",      "sprint_auto",  "agachar",
    "andar_auto",    "animacoes",     "desfoque",      "mipmap",        "luz_dinamica", "ceu",
    "agua_limpa",    "itens_deitados", "grama",        "cor",           "vinheta",      "contorno",
    "placar_limpo",  "chat_compacto", "mira",          "combo",         "alcance",      "saturacao",
    "contador_itens", "cor_dano",     "freelook",      "nomes",         "dicas_rolagem", "mouse_bruto",
    "capa_fisica",   "folhas",        "particulas",    "sem_particulas", "avisos",      "mencao",
    "cabecas_chat",  "arrastar_shift", "andar_inventario", "fps_suave", "lagometro",    "itens_rapidos",
    "sombras",       "anim_agua",     "anim_lava",     "anim_fogo",     "anim_portal"};
// clang-format on

const std::array<std::string_view, 58> NOMES_DE_TECLA = {
    "F1",      "F2",      "F3",      "F4",      "F5",      "F6",      "F7",      "F8",      "F9",      "F10",
    "F11",     "F12",     "NUMPAD0", "NUMPAD1", "NUMPAD2", "NUMPAD3", "NUMPAD4", "NUMPAD5", "NUMPAD6", "NUMPAD7",
    "NUMPAD8", "NUMPAD9", "A",       "B",       "C",       "D",       "E",       "F",       "G",       "H",
    "I",       "J",       "K",       "L",       "M",       "N",       "O",       "P",       "Q",       "R",
    "S",       "T",       "U",       "V",       "W",       "X",       "Y",       "Z",       "0",       "1",
    "2",       "3",       "4",       "5",       "6",       "7",       "8",       "9"};

namespace {

constexpr size_t MAX_MACROS = 20;
constexpr size_t MAX_COMANDO = 100;  // UTF-16 units, as the agent and the page's field count
// Higher than MAX_MACROS, so unusable entries among the first numbers don't cost the valid ones
// after them their place.
constexpr int MACROS_LIDAS = 40;
constexpr std::uint32_t INTERVALO_MAX = 10000;

// The accepted key is stored in one spelling, so " f5 " becomes "F5".
std::string tecla_ou(std::string_view tecla, std::string_view padrao) {
  return tecla_valida(tecla) ? comum::maiusculas_ascii(aparar(tecla)) : std::string(padrao);
}

// Unsigned 32-bit decimal: ASCII digits after one optional '+', no blanks, no overflow.
std::optional<std::uint32_t> ler_u32(std::string_view t) {
  // from_chars takes no plus sign, so "+250" needs it removed first; a lone "+" is then empty and
  // gives nothing.
  if (!t.empty() && t[0] == '+') t.remove_prefix(1);
  if (t.empty()) return std::nullopt;
  std::uint32_t n = 0;
  auto [fim, erro] = std::from_chars(t.data(), t.data() + t.size(), n);
  // Both tests are needed: "4294967296" sets the error for overflow, while "12a" parses as 12 and
  // shows only in fim stopping short of the end.
  if (erro != std::errc{} || fim != t.data() + t.size()) return std::nullopt;
  return n;
}

// The command of a macro: line breaks as blanks, trimmed, at most 100 UTF-16 units without
// splitting a pair, so the agent loads and sends the same command the launcher saved.
std::string comando_limpo(std::string_view comando) {
  std::string s(comando);
  for (char& c : s)
    if (c == '\r' || c == '\n') c = ' ';
  std::string_view t = aparar(s);
  size_t pos = 0;
  for (size_t unidades = 0; pos < t.size();) {
    size_t depois = pos;
    // Code points above 0xFFFF take two UTF-16 units. With 99 units counted, such a character
    // would make 101, so the loop stops before it and the command ends at 99. pos moves on only
    // after the limit check, so the cut falls between whole characters.
    unidades += proximo_codigo(t, depois) > 0xFFFF ? 2 : 1;
    if (unidades > MAX_COMANDO) break;
    pos = depois;
  }
  return std::string(t.substr(0, pos));
}

// Null means the key is absent, which callers tell apart from a key with an empty value. The
// pointer belongs to the map.
const std::string* valor_de(const MapaDePropriedades& p, const std::string& chave) {
  auto it = p.find(chave);
  return it == p.end() ? nullptr : &it->second;
}

// Keys are escaped by a rule of their own, because an unescaped separator inside a key would end
// it early when the file is read back.
void linha(std::string& s, std::string_view chave, std::string_view valor) {
  s.append(escapar_properties(chave, Parte::chave)).append(1, '=').append(escapar_properties(valor)).append(1, '\n');
}

// The messages name just the member; callers put "macro: " or "autoclick: " in front where the
// member is nested.
std::expected<std::string, std::string> texto_de(const json& o, const char* nome) {
  auto it = o.find(nome);
  if (it == o.end()) return std::unexpected(std::string("falta o membro ") + nome);
  if (!it->is_string()) return std::unexpected(std::string("o membro ") + nome + " deve ser um texto");
  return it->get<std::string>();
}

}  // namespace

// Case and surrounding blanks don't matter. Mouse buttons are not in the table, so they fail here
// and sanear_config_jogo admits them for the autoclick alone.
bool tecla_valida(std::string_view texto) {
  std::string t = comum::maiusculas_ascii(aparar(texto));
  for (auto nome : NOMES_DE_TECLA)
    if (nome == t) return true;
  return false;
}

// True for keys this code doesn't write itself, which texto_config_properties carries over from
// the previous file. The prefixes are refused whole, so after a save shrinks three macros to one,
// the old "macro.2.tecla" doesn't come back. A fixed key added to the writer must be added here
// too, or the file would hold it twice.
bool chave_avulsa(std::string_view chave) {
  if (chave.starts_with("modulo.") || chave.starts_with("macro.") || chave.starts_with("autoclick.")) return false;
  return chave != "servidor" && chave != "zoom.tecla" && chave != "brilho.tecla" && chave != "agachar.tecla" &&
         chave != "andar.tecla";
}

// Corrects instead of failing: unknown modules and unusable macros are dropped, and bad keys get
// their defaults. Applying it to its own result changes nothing, so reading a saved file gives
// back the same settings.
ConfigJogo sanear_config_jogo(ConfigJogo c) {
  std::erase_if(c.modulos, [](const auto& m) {
    for (auto nome : TABELA_MODULOS)
      if (nome == m.first) return false;
    return true;
  });
  std::vector<Macro> macros;
  for (auto& m : c.macros) {
    // Counts accepted macros, so invalid ones don't use up the limit of 20.
    if (macros.size() == MAX_MACROS) break;
    if (!tecla_valida(m.tecla)) continue;
    std::string comando = comando_limpo(m.comando);
    // Tested after cleaning, so blanks can't hide a missing slash. A lone "/" has one byte and is
    // dropped, as is text that doesn't start with a slash.
    if (comando.size() < 2 || comando[0] != '/') continue;
    macros.push_back({comum::maiusculas_ascii(aparar(m.tecla)), std::move(comando)});
  }
  c.macros = std::move(macros);
  std::string tecla = comum::maiusculas_ascii(aparar(c.autoclick.tecla));
  // The autoclick takes three mouse buttons besides the keyboard names; anything else becomes
  // "MOUSE4".
  bool mouse = tecla == "MOUSE3" || tecla == "MOUSE4" || tecla == "MOUSE5";
  c.autoclick.tecla = mouse || tecla_valida(tecla) ? tecla : "MOUSE4";
  // "DIR" is stored as "dir", and any other text becomes "esq".
  c.autoclick.botao =
      c.autoclick.botao.size() == 3 && comum::iguais_sem_caixa_ascii(c.autoclick.botao, "dir") ? "dir" : "esq";
  // Keeps the interval between 1 and 10000: 0 becomes 1 and 20000 becomes 10000.
  if (c.autoclick.intervalo == 0) c.autoclick.intervalo = 1;
  if (c.autoclick.intervalo > INTERVALO_MAX) c.autoclick.intervalo = INTERVALO_MAX;
  c.zoom_tecla = tecla_ou(c.zoom_tecla, zoom_tecla_padrao);
  c.brilho_tecla = tecla_ou(c.brilho_tecla, brilho_tecla_padrao);
  c.agachar_tecla = tecla_ou(c.agachar_tecla, agachar_tecla_padrao);
  c.andar_tecla = tecla_ou(c.andar_tecla, andar_tecla_padrao);
  return c;
}

// Checks presence and types only, and stops at the first error. Unknown module names and invalid
// keys pass, because sanear_config_jogo deals with them later.
std::expected<ConfigJogo, std::string> config_jogo_de_json(const json& v) {
  if (!v.is_object()) return std::unexpected(std::string("a configuração deve ser um objeto"));
  ConfigJogo c;
  auto mod = v.find("modulos");
  if (mod == v.end()) return std::unexpected(std::string("falta o membro modulos"));
  if (!mod->is_object()) return std::unexpected(std::string("o membro modulos deve ser um objeto"));
  for (auto& [nome, ligado] : mod->items()) {
    if (!ligado.is_boolean()) return std::unexpected("o módulo " + nome + " deve ser true ou false");
    c.modulos[nome] = ligado.get<bool>();
  }
  auto mac = v.find("macros");
  if (mac == v.end()) return std::unexpected(std::string("falta o membro macros"));
  if (!mac->is_array()) return std::unexpected(std::string("o membro macros deve ser uma lista"));
  for (auto& m : *mac) {
    if (!m.is_object()) return std::unexpected(std::string("cada macro deve ser um objeto"));
    auto tecla = texto_de(m, "tecla");
    if (!tecla) return std::unexpected("macro: " + tecla.error());
    auto comando = texto_de(m, "comando");
    if (!comando) return std::unexpected("macro: " + comando.error());
    c.macros.push_back({std::move(*tecla), std::move(*comando)});
  }
  // The autoclick object may be absent and then keeps the defaults, but once present it needs all
  // three members.
  if (auto ac = v.find("autoclick"); ac != v.end()) {
    if (!ac->is_object()) return std::unexpected(std::string("o membro autoclick deve ser um objeto"));
    auto tecla = texto_de(*ac, "tecla");
    if (!tecla) return std::unexpected("autoclick: " + tecla.error());
    auto botao = texto_de(*ac, "botao");
    if (!botao) return std::unexpected("autoclick: " + botao.error());
    auto iv = ac->find("intervalo");
    if (iv == ac->end()) return std::unexpected(std::string("autoclick: falta o membro intervalo"));
    // The unsigned test refuses negatives and fractions. The limit is compared in 64 bits before
    // the cast below, which would otherwise turn 4294967296 into 0.
    bool u32 = iv->is_number_unsigned() && iv->get<std::uint64_t>() <= std::numeric_limits<std::uint32_t>::max();
    if (!u32) return std::unexpected(std::string("autoclick: intervalo deve ser um inteiro de 0 a 4294967295"));
    c.autoclick = {std::move(*tecla), std::move(*botao), static_cast<std::uint32_t>(iv->get<std::uint64_t>())};
  }
  // An absent key keeps the ConfigJogo default, while one that is not text is an error.
  for (auto [nome, destino] :
       {std::pair{"zoom_tecla", &c.zoom_tecla}, std::pair{"brilho_tecla", &c.brilho_tecla},
        std::pair{"agachar_tecla", &c.agachar_tecla}, std::pair{"andar_tecla", &c.andar_tecla}}) {
    if (!v.contains(nome)) continue;
    auto t = texto_de(v, nome);
    if (!t) return std::unexpected(t.error());
    *destino = std::move(*t);
  }
  return c;
}

// Uses the member names config_jogo_de_json expects, so launcher_json can be read back through it.
json_ordenado para_json(const ConfigJogo& c) {
  json_ordenado o = json_ordenado::object();
  json_ordenado modulos = json_ordenado::object();
  for (auto& [nome, ligado] : c.modulos) modulos[nome] = ligado;
  o["modulos"] = std::move(modulos);
  json_ordenado macros = json_ordenado::array();
  for (auto& m : c.macros) {
    json_ordenado jm = json_ordenado::object();
    jm["tecla"] = m.tecla;
    jm["comando"] = m.comando;
    macros.push_back(std::move(jm));
  }
  o["macros"] = std::move(macros);
  json_ordenado ac = json_ordenado::object();
  ac["tecla"] = c.autoclick.tecla;
  ac["botao"] = c.autoclick.botao;
  ac["intervalo"] = c.autoclick.intervalo;
  o["autoclick"] = std::move(ac);
  o["zoom_tecla"] = c.zoom_tecla;
  o["brilho_tecla"] = c.brilho_tecla;
  o["agachar_tecla"] = c.agachar_tecla;
  o["andar_tecla"] = c.andar_tecla;
  return o;
}

ConfigJogo config_de_propriedades(const MapaDePropriedades& p) {
  ConfigJogo c;
  std::string chave;
  // Goes by the table, so unknown "modulo." keys are ignored, and a module absent from the file
  // stays absent from the map instead of being recorded as off.
  for (auto nome : TABELA_MODULOS) {
    chave.assign("modulo.").append(nome);
    if (auto v = valor_de(p, chave))
      c.modulos[std::string(nome)] = *v == "1" || comum::iguais_sem_caixa_ascii(*v, "true");
  }
  // Gaps in the numbering are allowed, and a number with just one of its two keys is passed over.
  for (int n = 1; n <= MACROS_LIDAS; ++n) {
    std::string base = "macro." + std::to_string(n);
    auto tecla = valor_de(p, base + ".tecla");
    auto comando = valor_de(p, base + ".comando");
    if (tecla && comando) c.macros.push_back({*tecla, *comando});
  }
  if (auto v = valor_de(p, "autoclick.tecla")) c.autoclick.tecla = *v;
  if (auto v = valor_de(p, "autoclick.botao")) c.autoclick.botao = *v;
  // Text that is not a valid number gives 100. A "0" is valid here and becomes 1 in
  // sanear_config_jogo.
  if (auto v = valor_de(p, "autoclick.intervalo")) c.autoclick.intervalo = ler_u32(*v).value_or(100);
  if (auto v = valor_de(p, "zoom.tecla")) c.zoom_tecla = *v;
  if (auto v = valor_de(p, "brilho.tecla")) c.brilho_tecla = *v;
  if (auto v = valor_de(p, "agachar.tecla")) c.agachar_tecla = *v;
  if (auto v = valor_de(p, "andar.tecla")) c.andar_tecla = *v;
  return c;
}

std::string texto_config_properties(const ConfigJogo& c, std::string_view endereco_servidor,
                                    const MapaDePropriedades& anterior) {
  std::string s;
  s.reserve(4096);
  s.append(CABECALHO_CONFIG).append(1, '\n');
  // Follows the table's order, so the same settings give the same text. A module missing from the
  // map gets no line.
  for (auto nome : TABELA_MODULOS)
    if (auto it = c.modulos.find(std::string(nome)); it != c.modulos.end())
      s.append("modulo.").append(nome).append(it->second ? "=1\n" : "=0\n");
  linha(s, "autoclick.tecla", c.autoclick.tecla);
  linha(s, "autoclick.botao", c.autoclick.botao);
  s.append("autoclick.intervalo=").append(std::to_string(c.autoclick.intervalo)).append(1, '\n');
  linha(s, "zoom.tecla", c.zoom_tecla);
  linha(s, "brilho.tecla", c.brilho_tecla);
  linha(s, "agachar.tecla", c.agachar_tecla);
  linha(s, "andar.tecla", c.andar_tecla);
  linha(s, "servidor", endereco_servidor);
  // Macros are numbered afresh from 1, which closes gaps left by dropped ones.
  for (size_t i = 0; i < c.macros.size(); ++i) {
    std::string base = "macro." + std::to_string(i + 1);
    linha(s, base + ".tecla", c.macros[i].tecla);
    linha(s, base + ".comando", c.macros[i].comando);
  }
  // The remaining keys of the old file go last; chave_avulsa filters out those already written
  // above.
  for (auto& [chave, valor] : anterior)
    if (chave_avulsa(chave)) linha(s, chave, valor);
  return s;
}

// Three outcomes: the text, an empty optional when the file doesn't exist, and an error when it
// may exist but can't be read. salvar_config_jogo depends on the difference, since it treats just
// the second as an empty file.
std::expected<std::optional<std::string>, std::string> ler_config_properties(const sistema::Raiz& raiz) {
  const fs::path arquivo = raiz.config_properties();
  auto texto = comum::ler_arquivo(arquivo);
  if (texto) return std::optional<std::string>(comum::utf8_com_substituicao(*texto));
  std::error_code ec;
  // Asked after the read has failed, to find out why. If existence itself can't be determined, the
  // read error is returned.
  if (!fs::exists(arquivo, ec) && !ec) return std::optional<std::string>();
  return std::unexpected(texto.error());
}

std::expected<void, std::string> regravar_config_properties(const sistema::Raiz& raiz, std::string_view texto) {
  return comum::substituir_arquivo(raiz.config_properties(), raiz.config_properties_temporario(), texto,
                                   comum::Enlace::seguir);
}

std::expected<void, std::string> gravar_options_txt(const sistema::Raiz& raiz, std::string_view texto) {
  return comum::substituir_arquivo(raiz.options_txt(), raiz.options_txt_temporario(), texto, comum::Enlace::seguir);
}

void restaurar_config_properties(const sistema::Raiz& raiz) {
  std::error_code ec;
  // When we cannot even tell whether the file is there, leave it alone. An empty file is what
  // a crash in the middle of an older write leaves, so it counts as missing. The preferences
  // are read only when needed: this runs on every focus of the window.
  auto st = fs::status(raiz.config_properties(), ec);
  if (ec && ec != std::errc::no_such_file_or_directory) return;
  // Goes on only for a missing file or a regular file of size 0. A folder at that path, or a size
  // that can't be read, counts as present and is left alone.
  if (fs::exists(st) && !(fs::is_regular_file(st) && fs::file_size(raiz.config_properties(), ec) == 0 && !ec)) return;
  Preferencias p = ler_arquivo_preferencias(raiz);
  if (p.config_jogo.empty()) return;
  if (!comum::criar_pastas(raiz.pasta_agente())) return;
  std::string s;
  s.append(CABECALHO_RESTAURADO).append(1, '\n');
  // The copy holds the pairs as they were read, so the agent's own keys return along with the
  // launcher's.
  for (auto& [chave, valor] : p.config_jogo) linha(s, chave, valor);
  (void)regravar_config_properties(raiz, s);
}

namespace {
void copiar_pares_para_preferencias(const sistema::Raiz& raiz, const MapaDePropriedades& pares) {
  // An empty or unparsed file must not replace a good copy with nothing.
  if (pares.empty()) return;
  Preferencias p = ler_arquivo_preferencias(raiz);
  Preferencias nova = p;
  nova.config_jogo = pares;
  // Compared as it would be stored, so an oversized backup is not rewritten on every read.
  nova = normalizar_preferencias(std::move(nova));
  if (nova.config_jogo == p.config_jogo) return;
  (void)gravar_arquivo_preferencias(raiz, nova);
}
}  // namespace

ConfigJogo ler_config_jogo(const sistema::Raiz& raiz) {
  // Must come before the read: a lost file is rebuilt from the copy and then read like any other.
  // The other way round, this call would fall through to the launcher's JSON.
  restaurar_config_properties(raiz);
  // The file is read once, for the backup and for the reply.
  if (auto texto = ler_config_properties(raiz); texto && *texto) {
    MapaDePropriedades pares = ler_properties(**texto);
    copiar_pares_para_preferencias(raiz, pares);
    return sanear_config_jogo(config_de_propriedades(pares));
  }
  // Reached when the properties file is missing or unreadable. Invalid JSON or a wrong shape falls
  // through to the empty configuration.
  if (auto copia = comum::ler_arquivo(raiz.launcher_json())) {
    if (auto v = comum::ler_json_estrito(*copia))
      if (auto c = config_jogo_de_json(*v)) return sanear_config_jogo(std::move(*c));
  }
  // Returned without sanear_config_jogo, which would put the default keys back in place of the
  // cleared ones.
  ConfigJogo vazia;
  vazia.zoom_tecla.clear();
  vazia.brilho_tecla.clear();
  vazia.agachar_tecla.clear();
  vazia.andar_tecla.clear();
  return vazia;
}

std::expected<ConfigJogo, std::string> salvar_config_jogo(const sistema::Raiz& raiz, const ConfigJogo& config,
                                                          std::string_view endereco_servidor) {
  // The corrected copy is what gets written and returned, so the caller sees what was really
  // saved.
  ConfigJogo c = sanear_config_jogo(config);
  // The folder must exist before the temporary file can be created for the replacement.
  if (auto r = comum::criar_pastas(raiz.pasta_agente()); !r) return std::unexpected(r.error());
  // Only a missing file counts as empty: an unreadable one would lose the agent's keys.
  auto atual = ler_config_properties(raiz);
  if (!atual) return std::unexpected(atual.error());
  MapaDePropriedades anterior = *atual ? ler_properties(**atual) : MapaDePropriedades{};
  // The agent re-reads the file at any moment: it must never see it half written.
  std::string texto = texto_config_properties(c, endereco_servidor, anterior);
  if (auto r = regravar_config_properties(raiz, texto); !r) return std::unexpected(r.error());
  if (auto r = comum::substituir_arquivo(raiz.launcher_json(), raiz.launcher_json_temporario(),
                                         comum::escrever_json_bonito(para_json(c)), comum::Enlace::seguir);
      !r)
    return std::unexpected(r.error());
  // Parsed again from the written text, so the copy holds the same pairs a later read would
  // produce, carried-over keys and server address included, and that read finds nothing to update.
  copiar_pares_para_preferencias(raiz, ler_properties(texto));
  return c;
}

}  // namespace jogo
