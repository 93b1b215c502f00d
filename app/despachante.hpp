#pragma once
// The page's named commands: exact name matching, argument extraction and the two ways a
// command runs (on the main thread, or in the blocking pool). The command table is the one list
// of the commands; the handlers are in app/comandos_<area>.cpp.
#include <array>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "casca/atualizador.hpp"
#include "casca/ponte.hpp"
#include "comum/json_fwd.hpp"
#include "sistema/aplicacao.hpp"

namespace comum {
struct MedidaDoJson;
}  // namespace comum

namespace app {

class PreparoAntecipado;

// What the handlers reach of the running launcher. The shell side fills it once; it must
// outlive every command, since asynchronous ones answer later from other threads.
struct ContextoDeComandos {
  std::function<casca::Janela*(const std::string& rotulo)> janela;  // nullptr: not a window
  sistema::Aplicacao* aplicacao = nullptr;
  std::function<void()> encerrar_launcher;  // the quit flow
  // The shell's clean-up, run by an installed update right before the process ends; without it
  // the update commands refuse to build their updater.
  std::function<void()> limpar_antes_de_sair;
  // How an installed update takes over; empty members keep the real executable and exit.
  casca::atualizador::FimDaInstalacao fim_da_atualizacao;
  // The splash's client check, started early (app/preparo_antecipado.hpp); without it
  // preparar_cliente runs when asked.
  std::shared_ptr<PreparoAntecipado> preparo_do_cliente;
};

// The shell's invoke handler: true when the name is a command (it then answers through `r`,
// now or later); false for any other name, before anything is read. An asynchronous command
// takes the call, its body included, to its task.
bool despachar_comando(casca::Invocacao inv, casca::ResolvedorPtr r, ContextoDeComandos& ctx);

// One answer of a handler: a JSON value (as text), raw bytes, or a rejection text.
struct Resposta {
  enum class Tipo { json, bytes, rejeicao };
  Tipo tipo = Tipo::json;
  std::string conteudo = "null";

  static Resposta nulo() { return {}; }
  static Resposta valor(const comum::json& v);
  static Resposta valor(const comum::json_ordenado& v);
  static Resposta dados(std::string bytes) { return {Tipo::bytes, std::move(bytes)}; }
  static Resposta erro(std::string texto) { return {Tipo::rejeicao, std::move(texto)}; }
  bool operator==(const Resposta&) const = default;
};

enum class Modo {
  principal,  // runs to completion on the main thread inside the dispatcher call, briefly
  pool,       // whatever waits (network, disk, a child process, its turn): the blocking pool
};

enum class TipoDeArgumento {
  texto,     // JSON string
  u32,       // JSON integer 0 .. 2^32-1
  booleano,  // JSON true/false
  bytes,     // JSON array of integers 0 .. 255
  objeto,    // JSON object, decoded further by the handler
  lista,     // JSON array, decoded further by the handler
  valor,     // any JSON value
};

struct Argumento {
  std::string_view chave;  // as the page sends it (camel case for multi-word names)
  TipoDeArgumento tipo = TipoDeArgumento::texto;
  bool opcional = false;  // a missing key or null is then accepted
  // The most the handler takes, which bounds the body before it is read (maximo_do_corpo):
  // byte arguments, bytes (it also bounds the array before it is converted); texts, bytes of
  // the text (0: MAXIMO_DE_TEXTO); objects, lists and any value, characters of their JSON
  // (0: MAXIMO_DE_JSON).
  std::size_t maximo = 0;
  // Objects, lists and any value: the most JSON values they hold, members' and items' included
  // (0: one per VALORES_POR_CARACTERES characters of the maximum). Many small values cost far
  // more to read than a few long texts of the same size.
  std::size_t valores = 0;
};
inline constexpr std::size_t MAXIMO_DE_TEXTO = 4 * 1024;
inline constexpr std::size_t MAXIMO_DE_JSON = 64 * 1024;
inline constexpr std::size_t VALORES_POR_CARACTERES = 16;

class Argumentos;

// A row's handler. It is made only from a function, so a row without one does not compile: the
// check needs no comparison of a function's address with null, which is not a constant
// expression under the undefined-behaviour sanitizer.
class Tratador {
 public:
  using Funcao = Resposta(const Argumentos&, ContextoDeComandos&);
  constexpr Tratador(Funcao& f) : f_(&f) {}
  Resposta operator()(const Argumentos& a, ContextoDeComandos& ctx) const { return f_(a, ctx); }

 private:
  Funcao* f_;
};

// A function a row may name (`definida` is known at compile time).
template <class R>
class FuncaoDaLinha {
 public:
  constexpr FuncaoDaLinha() = default;
  constexpr FuncaoDaLinha(R (&f)()) : f_(&f), definida_(true) {}
  constexpr bool definida() const { return definida_; }
  R operator()() const { return f_(); }

 private:
  R (*f_)() = nullptr;
  bool definida_ = false;
};
// A reply the row fixes (a pool row's fallback, a row's answer to an oversized body).
using RespostaDeFalha = FuncaoDaLinha<Resposta>;
// A place a call holds from its dispatch until it has answered; nothing when none is left.
using ReservaDeLugar = FuncaoDaLinha<std::shared_ptr<void>>;
// Where a pool row's body runs instead of straight on the blocking pool: a queue of the row's
// own that runs a few at a time, so the calls waiting in it hold no thread.
class FilaDaLinha {
 public:
  using Funcao = void(std::move_only_function<void()>);
  constexpr FilaDaLinha() = default;
  constexpr FilaDaLinha(Funcao& f) : f_(&f), definida_(true) {}
  constexpr bool definida() const { return definida_; }
  void operator()(std::move_only_function<void()> corpo) const { f_(std::move(corpo)); }

 private:
  Funcao* f_ = nullptr;
  bool definida_ = false;
};

// One row of the command table.
struct Comando {
  std::string_view nome;
  Modo modo = Modo::principal;
  std::array<Argumento, 3> argumentos{};  // unused slots keep an empty key
  Tratador tratador;
  // Pool commands: the reply when the body ends without a result (an escaping exception);
  // without one the call is refused with an internal error.
  RespostaDeFalha resposta_de_falha{};
  // The handler reads the raw body and headers instead of a JSON object; `maximo_bruto` is
  // the most bytes it takes.
  bool corpo_bruto = false;
  std::size_t maximo_bruto = 0;
  // The command's answer to a body or a byte array larger than its maximum, given at once,
  // before the body is parsed. Rows with a byte argument or a raw body name their own; the
  // others answer their fallback (pool rows) or the argument error of their first key.
  RespostaDeFalha excesso{};
  // Rows whose calls hold much while they wait (an import, its body): the call takes its
  // place on the main thread before its body is handed on; none left answers `fila_cheia`
  // at once.
  ReservaDeLugar lugar{};
  RespostaDeFalha fila_cheia{};
  FilaDaLinha fila{};
};

// The arguments of one call, each already checked against its declared type. Reading a key
// the row does not declare, or reading it as another type, is a programming error: a test
// build aborts, a release build says so on standard error and gives the default.
class Argumentos {
 public:
  // JSON values are held by pointer, so that this header needs only the type's name.
  using Valor = std::variant<std::monostate, std::string, std::uint32_t, bool, std::shared_ptr<const comum::json>>;

  // Absent optional arguments give an empty text, 0, false or null.
  const std::string& texto(std::string_view chave) const;
  const std::string& bytes(std::string_view chave) const { return texto(chave); }
  std::uint32_t u32(std::string_view chave) const;
  bool booleano(std::string_view chave) const;
  const comum::json& valor(std::string_view chave) const;  // objeto, lista and valor
  bool tem(std::string_view chave) const;                  // present and not null
  // The keys the row declares, in its order.
  std::vector<std::string_view> chaves() const;
  // The call itself: its window label, and the raw body and headers.
  const casca::Invocacao& invocacao() const { return *inv_; }

 private:
  friend std::expected<Argumentos, Resposta> extrair_argumentos(const Comando&, const casca::Invocacao&,
                                                                const comum::MedidaDoJson*);
  // The declared key's value; nullptr (after the programming-error report) for any other key.
  const Valor* procurar(std::string_view chave) const;
  template <class T>
  const T* ler(std::string_view chave) const;

  const casca::Invocacao* inv_ = nullptr;
  std::vector<std::pair<std::string_view, Valor>> valores_;
};

// Reads the row's declared arguments from the call's JSON body (parsed once; `medida`, when
// the caller has measured the body already, spares the parser's own scan). The error is the
// answer: the argument error (a rejection naming the key and the command), or the row's
// `excesso` for a byte array longer than its maximum.
std::expected<Argumentos, Resposta> extrair_argumentos(const Comando& c, const casca::Invocacao& inv,
                                                       const comum::MedidaDoJson* medida = nullptr);
std::string erro_de_argumento(std::string_view comando, std::string_view chave);

// The most bytes a call's body may hold, from its row: each argument's key and the longest
// JSON of its maximum (a byte array of N bytes in 4N + 1 characters: "255," per byte, less the
// last comma, and the brackets; a text
// of N bytes in 6N + 2, each byte escaped at worst), and FOLGA_DO_CORPO for the braces and
// blanks; a row without arguments takes FOLGA_DO_CORPO. A raw body holds the row's
// `maximo_bruto`, sent raw or as a JSON array of byte values alike.
// The shell asks it with the call's name and headers before it reads the body.
inline constexpr std::size_t FOLGA_DO_CORPO = 1024;
std::size_t maximo_do_corpo(const Comando& c, const casca::Invocacao& inv);
// The most JSON values the body of a main-thread row, or of a row with a queue of its own, may
// hold: one per text, number or flag, a byte argument's maximum, each JSON argument's `valores`,
// and FOLGA_DE_VALORES. Counted in the body (its openings and commas outside texts) before it is
// parsed.
inline constexpr std::size_t FOLGA_DE_VALORES = 16;
std::size_t maximo_de_valores(const Comando& c);
std::size_t valores_no_corpo(std::string_view corpo);
// The same for the launcher's table; a name outside it (the shell's own commands) takes
// MAXIMO_DE_JSON.
std::size_t maximo_do_corpo(const casca::Invocacao& inv);
// The row's answer to a body past its maximum.
Resposta resposta_ao_excesso(const Comando& c);

// The launcher's command table, sorted by name, and the dispatcher over any table (tests bring
// their own rows).
std::span<const Comando> tabela_de_comandos();
bool despachar_com_tabela(std::span<const Comando> tabela, casca::Invocacao inv, casca::ResolvedorPtr r,
                          ContextoDeComandos& ctx);

}  // namespace app
