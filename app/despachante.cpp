#include "app/despachante.hpp"

#include "app/comandos.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>

#include "comum/execucao.hpp"
#include "comum/json.hpp"
#include "comum/registro.hpp"
#include "comum/texto.hpp"
#include "jogo/perfis.hpp"
#include "loja/loja.hpp"
#include "texturas/importacao.hpp"
#include "visual/guarda_roupa.hpp"
#include "visual/skins.hpp"

namespace app {

Resposta Resposta::valor(const comum::json& v) { return {Tipo::json, comum::escrever_json(v)}; }
Resposta Resposta::valor(const comum::json_ordenado& v) { return {Tipo::json, comum::escrever_json(v)}; }

std::string erro_de_argumento(std::string_view comando, std::string_view chave) {
  return "argumento inválido para o comando " + std::string(comando) + ": chave " + std::string(chave);
}

// ---- Arguments ----

namespace {
// A handler that misspells a key would otherwise run on a silent default (0 MiB of memory,
// an empty name) and answer as if all went well.
void leitura_errada(const casca::Invocacao* inv, std::string_view chave, const char* motivo) {
  comum::registrar("despachante", "o comando " + (inv ? inv->comando : std::string("?")) + " lê a chave " +
                                      std::string(chave) + ", " + motivo);
#ifdef QUORVEL_TESTES
  std::abort();
#endif
}
}  // namespace

const Argumentos::Valor* Argumentos::procurar(std::string_view chave) const {
  for (auto& [k, v] : valores_)
    if (k == chave) return &v;
  leitura_errada(inv_, chave, "que a tabela não declara");
  return nullptr;
}

template <class T>
const T* Argumentos::ler(std::string_view chave) const {
  const Valor* v = procurar(chave);
  if (!v || std::holds_alternative<std::monostate>(*v)) return nullptr;
  const T* x = std::get_if<T>(v);
  if (!x) leitura_errada(inv_, chave, "como outro tipo");
  return x;
}

const std::string& Argumentos::texto(std::string_view chave) const {
  static const std::string vazio;
  auto* s = ler<std::string>(chave);
  return s ? *s : vazio;
}

std::uint32_t Argumentos::u32(std::string_view chave) const {
  auto* n = ler<std::uint32_t>(chave);
  return n ? *n : 0;
}

bool Argumentos::booleano(std::string_view chave) const {
  auto* b = ler<bool>(chave);
  return b && *b;
}

const comum::json& Argumentos::valor(std::string_view chave) const {
  static const comum::json nulo;
  auto* j = ler<std::shared_ptr<const comum::json>>(chave);
  return j ? **j : nulo;
}

bool Argumentos::tem(std::string_view chave) const {
  auto* v = procurar(chave);
  return v && !std::holds_alternative<std::monostate>(*v);
}

std::vector<std::string_view> Argumentos::chaves() const {
  std::vector<std::string_view> r;
  for (auto& [k, v] : valores_) r.push_back(k);
  return r;
}

namespace {

std::optional<Argumentos::Valor> converter(comum::json& v, TipoDeArgumento tipo) {
  using T = TipoDeArgumento;
  auto json = [&v] { return Argumentos::Valor(std::make_shared<const comum::json>(std::move(v))); };
  switch (tipo) {
    case T::texto:
      if (v.is_string()) return Argumentos::Valor(v.get_ref<std::string&>());
      return std::nullopt;
    case T::u32:
      // Integers only: 5.0 and 1e3 are refused like 1.5.
      if (v.is_number_unsigned() && v.get<std::uint64_t>() <= 0xFFFFFFFFu)
        return Argumentos::Valor(static_cast<std::uint32_t>(v.get<std::uint64_t>()));
      if (v.is_number_integer() && v.get<std::int64_t>() == 0) return Argumentos::Valor(std::uint32_t{0});
      return std::nullopt;
    case T::booleano:
      if (v.is_boolean()) return Argumentos::Valor(v.get<bool>());
      return std::nullopt;
    case T::bytes: {
      if (!v.is_array()) return std::nullopt;
      std::string dados;
      dados.reserve(v.size());
      for (auto& b : v) {
        if (!b.is_number_unsigned() || b.get<std::uint64_t>() > 255) return std::nullopt;
        dados.push_back(static_cast<char>(b.get<std::uint64_t>()));
      }
      return Argumentos::Valor(std::move(dados));
    }
    case T::objeto:
      if (v.is_object()) return json();
      return std::nullopt;
    case T::lista:
      if (v.is_array()) return json();
      return std::nullopt;
    case T::valor: return json();
  }
  return std::nullopt;
}

}  // namespace

std::expected<Argumentos, Resposta> extrair_argumentos(const Comando& c, const casca::Invocacao& inv,
                                                       const comum::MedidaDoJson* medida) {
  Argumentos a;
  a.inv_ = &inv;
  if (c.corpo_bruto || c.argumentos[0].chave.empty()) return a;

  // A body that is not a JSON object holds no keys at all.
  comum::json corpo =
      (medida ? comum::ler_json(inv.corpo, *medida) : comum::ler_json(inv.corpo)).value_or(comum::json());
  if (!corpo.is_object()) corpo = comum::json::object();
  for (const Argumento& arg : c.argumentos) {
    if (arg.chave.empty()) break;
    auto it = corpo.find(arg.chave);
    if (it == corpo.end() || it->is_null()) {
      if (!arg.opcional) return std::unexpected(Resposta::erro(erro_de_argumento(c.nome, arg.chave)));
      a.valores_.emplace_back(arg.chave, std::monostate{});
      continue;
    }
    comum::json& valor = *it;
    if (arg.tipo == TipoDeArgumento::bytes && valor.is_array() && valor.size() > arg.maximo)
      return std::unexpected(resposta_ao_excesso(c));
    auto v = converter(valor, arg.tipo);
    if (!v) return std::unexpected(Resposta::erro(erro_de_argumento(c.nome, arg.chave)));
    a.valores_.emplace_back(arg.chave, std::move(*v));
  }
  return a;
}

// ---- Running a command ----

namespace {

void entregar(casca::Resolvedor& r, Resposta resp) {
  switch (resp.tipo) {
    case Resposta::Tipo::json: r.json(std::move(resp.conteudo)); break;
    case Resposta::Tipo::bytes: r.bytes(std::move(resp.conteudo)); break;
    case Resposta::Tipo::rejeicao: r.rejeitar(std::move(resp.conteudo)); break;
  }
}

// Nothing when the handler did not finish (an exception escaped it).
std::optional<Resposta> rodar(const Comando& c, const Argumentos& a, ContextoDeComandos& ctx) noexcept {
  try {
    return c.tratador(a, ctx);
  } catch (...) {
    return std::nullopt;
  }
}

// Main-thread commands and pool rows without a fallback; the page still gets its answer.
Resposta ou_erro_interno(std::optional<Resposta> r, const Comando& c) {
  if (r) return std::move(*r);
  return Resposta::erro("erro interno no comando " + std::string(c.nome));
}

const Comando* procurar_comando(std::span<const Comando> tabela, std::string_view nome) {
  for (const Comando& c : tabela)
    if (c.nome.size() == nome.size() && std::memcmp(c.nome.data(), nome.data(), nome.size()) == 0) return &c;
  return nullptr;
}

// What a pool command carries off the main thread.
struct Pedido {
  Comando comando;
  casca::Invocacao inv;
  casca::ResolvedorPtr r;
  ContextoDeComandos* ctx;
  std::shared_ptr<void> lugar;  // held until the answer
};

// The body and the place go before the answer does: a call made once it has arrived finds the
// place free.
void entregar_e_liberar(Pedido& p, Resposta resposta) {
  std::string().swap(p.inv.corpo);
  p.lugar.reset();
  entregar(*p.r, std::move(resposta));
}

void rodar_no_pool(Pedido& p) {
  auto a = extrair_argumentos(p.comando, p.inv);
  if (!a) return entregar_e_liberar(p, std::move(a.error()));
  auto resp = rodar(p.comando, *a, *p.ctx);
  if (!resp && p.comando.resposta_de_falha.definida()) resp = p.comando.resposta_de_falha();
  entregar_e_liberar(p, ou_erro_interno(std::move(resp), p.comando));
}

}  // namespace

namespace {

// The longest JSON of one argument at its maximum.
constexpr std::size_t maximo_do_argumento(const Argumento& arg) {
  using T = TipoDeArgumento;
  switch (arg.tipo) {
    case T::texto: return 6 * (arg.maximo ? arg.maximo : MAXIMO_DE_TEXTO) + 2;
    case T::u32: return 10;
    case T::booleano: return 5;
    case T::bytes: return 4 * arg.maximo + 1;
    case T::objeto:
    case T::lista:
    case T::valor: return arg.maximo ? arg.maximo : MAXIMO_DE_JSON;
  }
  return 0;
}

constexpr std::size_t maximo_dos_argumentos(const Comando& c) {
  std::size_t total = FOLGA_DO_CORPO;
  for (const Argumento& arg : c.argumentos)
    if (!arg.chave.empty()) total += arg.chave.size() + 4 + maximo_do_argumento(arg);  // "chave":valor,
  return total;
}

}  // namespace

std::size_t maximo_de_valores(const Comando& c) {
  using T = TipoDeArgumento;
  std::size_t total = 1 + FOLGA_DE_VALORES;
  for (const Argumento& arg : c.argumentos) {
    if (arg.chave.empty()) break;
    switch (arg.tipo) {
      case T::bytes: total += arg.maximo; break;
      case T::objeto:
      case T::lista:
      case T::valor:
        total += arg.valores ? arg.valores : (arg.maximo ? arg.maximo : MAXIMO_DE_JSON) / VALORES_POR_CARACTERES;
        break;
      default: total += 1;
    }
  }
  return total;
}

std::size_t valores_no_corpo(std::string_view corpo) { return comum::medir_json(corpo).valores; }

std::size_t maximo_do_corpo(const Comando& c, const casca::Invocacao&) {
  // The pack as a list of byte values is held whole like a raw body: the same bytes of body.
  if (c.corpo_bruto) return c.maximo_bruto;
  return maximo_dos_argumentos(c);
}

std::size_t maximo_do_corpo(const casca::Invocacao& inv) {
  const Comando* c = procurar_comando(tabela_de_comandos(), inv.comando);
  return c ? maximo_do_corpo(*c, inv) : MAXIMO_DE_JSON;
}

Resposta resposta_ao_excesso(const Comando& c) {
  if (c.excesso.definida()) return c.excesso();
  if (c.resposta_de_falha.definida()) return c.resposta_de_falha();
  if (!c.argumentos[0].chave.empty()) return Resposta::erro(erro_de_argumento(c.nome, c.argumentos[0].chave));
  return Resposta::erro("o comando " + std::string(c.nome) + " não leva argumentos");
}

bool despachar_com_tabela(std::span<const Comando> tabela, casca::Invocacao inv, casca::ResolvedorPtr r,
                          ContextoDeComandos& ctx) {
  const Comando* c = procurar_comando(tabela, inv.comando);
  if (!c) return false;
  // Refused by its size alone, before any of it is parsed or copied to a task.
  if (inv.corpo_excedido || inv.corpo.size() > maximo_do_corpo(*c, inv)) {
    entregar(*r, resposta_ao_excesso(*c));
    return true;
  }
  if (c->modo == Modo::principal) {
    // The parse itself must stay brief here: its cost grows with the values, counted by the
    // one scan whose measure the parse then takes as well.
    std::optional<comum::MedidaDoJson> medida;
    if (!c->corpo_bruto && !c->argumentos[0].chave.empty()) {
      medida = comum::medir_json(inv.corpo);
      if (medida->valores > maximo_de_valores(*c)) {
        entregar(*r, resposta_ao_excesso(*c));
        return true;
      }
    }
    auto a = extrair_argumentos(*c, inv, medida ? &*medida : nullptr);
    if (!a) {
      entregar(*r, std::move(a.error()));
      return true;
    }
    entregar(*r, ou_erro_interno(rodar(*c, *a, ctx), *c));
    return true;
  }
  // So must it in a row's own queue: the calls behind it wait for each parse.
  if (c->fila.definida() && !c->corpo_bruto && !c->argumentos[0].chave.empty() &&
      valores_no_corpo(inv.corpo) > maximo_de_valores(*c)) {
    entregar(*r, resposta_ao_excesso(*c));
    return true;
  }
  std::shared_ptr<void> lugar;
  if (c->lugar.definida() && !(lugar = c->lugar())) {
    entregar(*r, c->fila_cheia());
    return true;
  }
  auto corpo = [p = Pedido{*c, std::move(inv), std::move(r), &ctx, std::move(lugar)}]() mutable { rodar_no_pool(p); };
  if (c->fila.definida()) c->fila(std::move(corpo));
  else comum::executar_bloqueante(std::move(corpo));
  return true;
}

namespace {

using T = TipoDeArgumento;

// The command table, in name order, the one list of the commands. An area adds a command with
// one row here and its handler, a plain function `Resposta f(const Argumentos&,
// ContextoDeComandos&)` declared in app/comandos.hpp and defined in the area's
// app/comandos_<area>.cpp, the one place that reads the process's globals and builds the reply;
// the subsystem exposes typed functions taking the data root and the settings they need. What
// a handler needs of the launcher joins ContextoDeComandos. A row runs on the main thread only
// when it is brief at its maximum body; whatever waits is a pool row, which may name its
// fallback reply.
namespace c = comandos;
// Each command's own limit: a skin's PNG, a ticket photo, a texture pack.
constexpr std::size_t MAX_SKIN = visual::MAX_BYTES_SKIN;
constexpr std::size_t MAX_FOTO = loja::MAX_ANEXO;
constexpr std::size_t MAX_PACOTE = texturas::MAX_IMPORTACAO;
// JSON arguments, each fitted to its largest real body with a margin, in characters and
// values: a profile (73 settings and 7 game options, keys up to 48 bytes, values up to 16) and
// every profile; the game's settings (59 modules, up to 40 macros of 100 characters); every
// saved look (a skin as a data address of up to 20,000 bytes, a name, a cape and wings).
constexpr std::size_t MAX_PERFIL = 16 * 1024;
constexpr std::size_t VALORES_PERFIL = 256;
constexpr std::size_t MAX_PERFIS = jogo::MAX_PERFIS * MAX_PERFIL;
constexpr std::size_t VALORES_PERFIS = jogo::MAX_PERFIS * VALORES_PERFIL;
constexpr std::size_t MAX_CONFIG = 64 * 1024;
constexpr std::size_t VALORES_CONFIG = 1024;
constexpr std::size_t MAX_VISUAIS = visual::MAX_VISUAIS * 24 * 1024;
constexpr std::size_t VALORES_VISUAIS = visual::MAX_VISUAIS * 16;
// The rows that write the player's files (preferences, profiles, the game's settings and
// options, skins, looks, the pack in use), and the reads that may write them back (the game's
// settings, the skins list), run in one queue of their own, one at a time in the order the page
// sent them: each save flushes to disk, which beside an install's downloads takes seconds, and
// a later save never overtakes an earlier one. The plain reads stay brief on the main thread: a
// read never waits behind the saves' flushes.
constexpr Comando TABELA[] = {
    {.nome = "abrir_prints",
     .modo = Modo::pool,
     .argumentos = {{{"nome", T::texto, true}}},
     .tratador = c::abrir_prints},
    // Off the main thread: without a file manager, finding a program for folders takes seconds.
    {.nome = "abrir_texturas", .modo = Modo::pool, .tratador = c::abrir_texturas},
    {.nome = "alternar_maximizada", .tratador = c::alternar_maximizada},
    {.nome = "amigos",
     .modo = Modo::pool,
     .argumentos = {{{"metodo", T::texto}, {"caminho", T::texto}, {"corpo", T::valor, true}}},
     .tratador = c::amigos,
     .resposta_de_falha = c::falha_de_loja,
     .excesso = c::corpo_grande_demais},
    {.nome = "apagar_textura",
     .modo = Modo::pool,
     .argumentos = {{{"arquivo", T::texto}}},
     .tratador = c::apagar_textura,
     .fila = c::fila_de_gravacoes},
    {.nome = "aplicar_perfil",
     .modo = Modo::pool,
     .argumentos = {{{"perfil", T::objeto, false, MAX_PERFIL, VALORES_PERFIL}}},
     .tratador = c::aplicar_perfil,
     .fila = c::fila_de_gravacoes},
    {.nome = "catalogo_loja", .modo = Modo::pool, .tratador = c::catalogo_loja, .resposta_de_falha = c::falha_de_loja},
    {.nome = "conferir_cliente", .argumentos = {{{"jaFeitos", T::u32}}}, .tratador = c::conferir_cliente},
    {.nome = "converter_textura",
     .modo = Modo::pool,
     .argumentos = {{{"arquivo", T::texto}}},
     .tratador = c::converter_textura},
    // Off the main thread: the file is read there; only the clipboard step runs on the main one.
    {.nome = "copiar_print", .modo = Modo::pool, .argumentos = {{{"nome", T::texto}}}, .tratador = c::copiar_print},
    {.nome = "entrar",
     .modo = Modo::pool,
     .argumentos = {{{"email", T::texto}, {"senha", T::texto}}},
     .tratador = c::entrar,
     .resposta_de_falha = c::falha_de_login},
    {.nome = "entrar_codigo",
     .modo = Modo::pool,
     .argumentos = {{{"codigo", T::texto}}},
     .tratador = c::entrar_codigo,
     .resposta_de_falha = c::falha_de_login},
    {.nome = "esconder_janela", .tratador = c::esconder_janela},
    {.nome = "esquecer_desafio", .tratador = c::esquecer_desafio},
    {.nome = "estado_servidor",
     .modo = Modo::pool,
     .tratador = c::estado_servidor,
     .resposta_de_falha = c::falha_de_estado_servidor},
    {.nome = "eu", .modo = Modo::pool, .tratador = c::eu, .resposta_de_falha = c::falha_de_eu},
    {.nome = "excluir_skin",
     .modo = Modo::pool,
     .argumentos = {{{"id", T::texto}}},
     .tratador = c::excluir_skin,
     .fila = c::fila_de_gravacoes},
    // Off the main thread: a friend's picture comes from the API host.
    {.nome = "foto_amigo",
     .modo = Modo::pool,
     .argumentos = {{{"url", T::texto}}},
     .tratador = c::foto_amigo,
     .resposta_de_falha = c::sem_foto},
    // Off the main thread: a ticket's photo comes from the API host.
    {.nome = "foto_suporte",
     .modo = Modo::pool,
     .argumentos = {{{"url", T::texto}}},
     .tratador = c::foto_suporte,
     .resposta_de_falha = c::sem_foto},
    // Off the main thread: the panel asks for every pack's icon at once.
    {.nome = "icone_textura",
     .modo = Modo::pool,
     .argumentos = {{{"arquivo", T::texto}}},
     .tratador = c::icone_textura,
     .resposta_de_falha = c::sem_icone,
     .fila = c::fila_de_icones},
    {.nome = "imagem_item", .argumentos = {{{"id", T::texto}}}, .tratador = c::imagem_item},
    {.nome = "importar_skin",
     .modo = Modo::pool,
     .argumentos = {{{"png", T::bytes, false, MAX_SKIN}, {"nome", T::texto}}},
     .tratador = c::importar_skin,
     .excesso = c::skin_grande_demais,
     .fila = c::fila_de_gravacoes},
    {.nome = "importar_textura",
     .modo = Modo::pool,
     .tratador = c::importar_textura,
     .corpo_bruto = true,
     .maximo_bruto = MAX_PACOTE,
     .excesso = c::pacote_grande_demais,
     .lugar = c::lugar_de_importacao,
     .fila_cheia = c::fila_de_importacao_cheia},
    {.nome = "impressao_dispositivo", .tratador = c::impressao_dispositivo},
    // Off the main thread: the ticket request alone may take tens of seconds.
    {.nome = "iniciar_jogo", .modo = Modo::pool, .argumentos = {{{"memoriaMb", T::u32}}}, .tratador = c::iniciar_jogo},
    {.nome = "instalar_atualizacao", .modo = Modo::pool, .tratador = c::instalar_atualizacao},
    {.nome = "jogo_aberto", .tratador = c::jogo_aberto},
    {.nome = "ler_config_jogo", .modo = Modo::pool, .tratador = c::ler_config_jogo, .fila = c::fila_de_gravacoes},
    {.nome = "ler_guarda_roupa", .tratador = c::ler_guarda_roupa},
    {.nome = "ler_perfis", .tratador = c::ler_perfis},
    {.nome = "ler_preferencias", .tratador = c::ler_preferencias},
    // Off the main thread: a screenshot of a large screen is tens of MB from the disk.
    {.nome = "ler_print", .modo = Modo::pool, .argumentos = {{{"nome", T::texto}}}, .tratador = c::ler_print},
    {.nome = "ler_visuais", .tratador = c::ler_visuais},
    {.nome = "listar_prints", .tratador = c::listar_prints},
    {.nome = "listar_skins", .modo = Modo::pool, .tratador = c::listar_skins, .fila = c::fila_de_gravacoes},
    // Off the main thread: it opens up to 200 packs, which can take seconds.
    {.nome = "listar_texturas",
     .modo = Modo::pool,
     .tratador = c::listar_texturas,
     .resposta_de_falha = c::falha_de_listar_texturas},
    {.nome = "medir_servidor",
     .modo = Modo::pool,
     .tratador = c::medir_servidor,
     .resposta_de_falha = c::falha_de_medir_servidor},
    {.nome = "minimizar", .tratador = c::minimizar},
    {.nome = "modo_simulado", .tratador = c::modo_simulado},
    {.nome = "novidades", .modo = Modo::pool, .tratador = c::novidades, .resposta_de_falha = c::falha_de_novidades},
    {.nome = "perfil_atual", .tratador = c::perfil_atual},
    {.nome = "porta_local_ocupada", .tratador = c::porta_local_ocupada},
    {.nome = "preparar_cliente",
     .modo = Modo::pool,
     .tratador = c::preparar_cliente,
     .resposta_de_falha = c::falha_de_preparar_cliente},
    {.nome = "redimensionar", .argumentos = {{{"etapa", T::texto}}}, .tratador = c::redimensionar},
    {.nome = "renomear_skin",
     .modo = Modo::pool,
     .argumentos = {{{"id", T::texto}, {"nome", T::texto}}},
     .tratador = c::renomear_skin,
     .fila = c::fila_de_gravacoes},
    {.nome = "sair", .tratador = c::sair},
    {.nome = "salvar_config_jogo",
     .modo = Modo::pool,
     .argumentos = {{{"config", T::objeto, false, MAX_CONFIG, VALORES_CONFIG}}},
     .tratador = c::salvar_config_jogo,
     .fila = c::fila_de_gravacoes},
    {.nome = "salvar_perfis",
     .modo = Modo::pool,
     .argumentos = {{{"perfis", T::lista, false, MAX_PERFIS, VALORES_PERFIS}}},
     .tratador = c::salvar_perfis,
     .fila = c::fila_de_gravacoes},
    {.nome = "salvar_preferencias",
     .modo = Modo::pool,
     .argumentos = {{{"mudanca", T::objeto}}},
     .tratador = c::salvar_preferencias,
     .fila = c::fila_de_gravacoes},
    {.nome = "salvar_skin",
     .modo = Modo::pool,
     .argumentos = {{{"png", T::bytes, false, MAX_SKIN}}},
     .tratador = c::salvar_skin,
     .excesso = c::skin_grande_demais,
     .fila = c::fila_de_gravacoes},
    {.nome = "salvar_visuais",
     .modo = Modo::pool,
     .argumentos = {{{"visuais", T::lista, false, MAX_VISUAIS, VALORES_VISUAIS}}},
     .tratador = c::salvar_visuais,
     .fila = c::fila_de_gravacoes},
    {.nome = "sessao_ativa", .tratador = c::sessao_ativa},
    {.nome = "skin_atual", .tratador = c::skin_atual},
    {.nome = "skin_importada", .argumentos = {{{"id", T::texto}}}, .tratador = c::skin_importada},
    {.nome = "suporte",
     .modo = Modo::pool,
     .argumentos = {{{"metodo", T::texto}, {"caminho", T::texto}, {"corpo", T::valor, true}}},
     .tratador = c::suporte,
     .resposta_de_falha = c::falha_de_loja,
     .excesso = c::corpo_grande_demais},
    {.nome = "suporte_anexo",
     .modo = Modo::pool,
     .argumentos = {{{"bytes", T::bytes, false, MAX_FOTO}, {"tipo", T::texto}}},
     .tratador = c::suporte_anexo,
     .resposta_de_falha = c::falha_de_loja,
     .excesso = c::corpo_grande_demais},
    {.nome = "usar_textura",
     .modo = Modo::pool,
     .argumentos = {{{"arquivo", T::texto}}},
     .tratador = c::usar_textura,
     .fila = c::fila_de_gravacoes},
    {.nome = "verificar_atualizacao",
     .modo = Modo::pool,
     .argumentos = {{{"manual", T::booleano, true}}},
     .tratador = c::verificar_atualizacao},
    {.nome = "versao_de_teste", .tratador = c::versao_de_teste},
    {.nome = "vestir",
     .modo = Modo::pool,
     .argumentos = {{{"capa", T::texto, true}, {"asas", T::texto, true}}},
     .tratador = c::vestir,
     .fila = c::fila_de_gravacoes},
};

consteval bool tabela_coerente() {
  for (std::size_t i = 0; i < std::size(TABELA); ++i) {
    // A byte argument or a raw body has its maximum and the row its answer past it.
    bool limitada = TABELA[i].corpo_bruto;
    if (TABELA[i].corpo_bruto && TABELA[i].maximo_bruto == 0) return false;
    for (const Argumento& arg : TABELA[i].argumentos) {
      if (arg.tipo != TipoDeArgumento::bytes) continue;
      if (arg.maximo == 0) return false;
      limitada = true;
    }
    if (limitada && !TABELA[i].excesso.definida()) return false;
    if (TABELA[i].lugar.definida() != TABELA[i].fila_cheia.definida()) return false;
    // Sorted by name, so every name is there once.
    if (i > 0 && !(TABELA[i - 1].nome < TABELA[i].nome)) return false;
  }
  return true;
}
static_assert(tabela_coerente(), "byte bodies have a maximum, places an answer, names are sorted and distinct");

}  // namespace

std::span<const Comando> tabela_de_comandos() { return TABELA; }

bool despachar_comando(casca::Invocacao inv, casca::ResolvedorPtr r, ContextoDeComandos& ctx) {
  return despachar_com_tabela(tabela_de_comandos(), std::move(inv), std::move(r), ctx);
}

}  // namespace app
