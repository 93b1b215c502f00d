/*
 * Drives the command dispatcher the way the shell does: an invocation goes in with a resolver, and
 * the test examines the recorded answer, the thread it came from and the window operations it
 * caused. The Despachante fixture wires a logging window and a quit counter into the command
 * context, and its chamar sends one call and waits for the answer. The first tests run the real
 * command table against that window; later ones use the small TESTE table, whose handlers echo,
 * throw or block, to check argument conversion, size limits and pool behaviour. Tests over the
 * real table's limits check that oversized bodies are refused before a handler runs.
 */
#include "app/despachante.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/janela_bandeja.hpp"
#include "casca/nucleo.hpp"
#include "comum/arquivos.hpp"
#include "testes/espera.hpp"

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

using app::Resposta;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Records every answer; `esperar` waits for the first one up to teste::PRAZO.
class ResolvedorFalso : public casca::Resolvedor {
 public:
  void json(std::string t) override { guardar({Resposta::Tipo::json, std::move(t)}); }
  void bytes(std::string d) override { guardar({Resposta::Tipo::bytes, std::move(d)}); }
  void rejeitar(std::string t) override { guardar({Resposta::Tipo::rejeicao, std::move(t)}); }

  // If no answer arrives in time it returns an error starting with "sem", so the caller's
  // comparison fails with a readable text and the test does not hang. Later answers are not
  // reported here; quantas reveals duplicates.
  Resposta esperar(const std::string& o_que = "a resposta do comando") {
    std::unique_lock l(m_);
    if (!teste::esperar_ate(
            l, cv_, [&] { return !respostas_.empty(); }, o_que))
      return Resposta::erro("sem " + o_que);
    return respostas_.front();
  }
  std::size_t quantas() {
    std::lock_guard l(m_);
    return respostas_.size();
  }
  std::thread::id thread() {
    std::lock_guard l(m_);
    return thread_;
  }

 private:
  void guardar(Resposta r) {
    {
      std::lock_guard l(m_);
      // The thread is stored with the first answer only, under the same lock, so thread() belongs
      // to the answer that esperar returns.
      if (respostas_.empty()) thread_ = std::this_thread::get_id();
      respostas_.push_back(std::move(r));
    }
    // Notifying after the inner block has released the mutex lets a woken waiter take it at once.
    cv_.notify_all();
  }
  std::mutex m_;
  std::condition_variable cv_;
  std::vector<Resposta> respostas_;
  std::thread::id thread_;
};

// A window that logs each operation as text and fails the one named in `falhar_em`.
class JanelaFalsa : public casca::Janela {
 public:
  double escala = 1;
  // These are physical pixels, while the sizes passed to the setters are logical; escala converts
  // between the two.
  std::uint32_t largura_fisica = 800, altura_fisica = 600;
  bool maximizada_ = false;
  std::optional<casca::Tamanho> minimo, maximo;
  bool redimensionavel = true;
  // Operations are logged in call order, failed ones included, so a test can compare the whole
  // sequence and not just the final state.
  std::vector<std::string> chamadas;
  std::string falhar_em;

  casca::Resultado<double> fator_de_escala() override {
    if (!op("escala")) return std::unexpected(erro("escala"));
    return escala;
  }
  casca::Resultado<std::pair<std::uint32_t, std::uint32_t>> tamanho_interno_fisico() override {
    if (!op("interno")) return std::unexpected(erro("interno"));
    return std::pair{largura_fisica, altura_fisica};
  }
  casca::Resultado<void> definir_tamanho_minimo(std::optional<casca::Tamanho> t) override {
    return faz("min " + texto(t), [&] { minimo = t; });
  }
  casca::Resultado<void> definir_tamanho_maximo(std::optional<casca::Tamanho> t) override {
    return faz("max " + texto(t), [&] { maximo = t; });
  }
  casca::Resultado<void> definir_redimensionavel(bool sim) override {
    return faz(sim ? "redimensionavel sim" : "redimensionavel nao", [&] { redimensionavel = sim; });
  }
  casca::Resultado<void> definir_tamanho(casca::Tamanho t) override {
    // Stores the logical size as physical pixels, as a real window would report it: 1140x740 at
    // scale 2 becomes 2280x1480. A later redimensionar then reads back the size it set.
    return faz("tamanho " + texto(t), [&] {
      largura_fisica = static_cast<std::uint32_t>(t.largura * escala);
      altura_fisica = static_cast<std::uint32_t>(t.altura * escala);
    });
  }
  casca::Resultado<void> centralizar() override { return faz("centralizar"); }
  casca::Resultado<void> minimizar() override { return faz("minimizar"); }
  casca::Resultado<void> desminimizar() override { return faz("desminimizar"); }
  casca::Resultado<bool> maximizada() override {
    if (!op("maximizada?")) return std::unexpected(erro("maximizada?"));
    return maximizada_;
  }
  casca::Resultado<void> maximizar() override {
    return faz("maximizar", [&] { maximizada_ = true; });
  }
  casca::Resultado<void> desmaximizar() override {
    return faz("desmaximizar", [&] { maximizada_ = false; });
  }
  // This query leaves no entry in the log, so a command that calls it does not change the expected
  // sequences.
  casca::Resultado<bool> visivel() override { return true; }
  casca::Resultado<void> mostrar() override { return faz("mostrar"); }
  casca::Resultado<void> esconder() override { return faz("esconder"); }
  casca::Resultado<void> focar() override { return faz("focar"); }

  static std::string erro(const std::string& nome) { return "falhou: " + nome; }

 private:
  static std::string texto(std::optional<casca::Tamanho> t) {
    // An absent limit is logged as "nenhum", which lets a test tell removing a limit from setting
    // one. Sizes are cut to whole numbers to keep the text stable.
    return t ? std::to_string(static_cast<int>(t->largura)) + "x" + std::to_string(static_cast<int>(t->altura))
             : "nenhum";
  }
  bool op(const std::string& nome) {
    // Logging comes before the comparison, so a failing operation is the last entry of the log
    // when the command stops there.
    chamadas.push_back(nome);
    return nome != falhar_em;
  }
  casca::Resultado<void> faz(const std::string& nome, const std::function<void()>& efeito = {}) {
    // A failed operation returns before its effect runs, so the window's state stays as it was, as
    // the failure tests expect.
    if (!op(nome)) return std::unexpected(erro(nome));
    if (efeito) efeito();
    return {};
  }
};

class Despachante : public ::testing::Test {
 protected:
  Despachante() {
    // Any label other than "principal" gives no window, which is how the tests call a command from
    // outside a window.
    ctx.janela = [this](const std::string& rotulo) -> casca::Janela* {
      return rotulo == "principal" ? &janela : nullptr;
    };
    ctx.encerrar_launcher = [this] {
      ++encerramentos;
      // Whether an answer already exists is read at the moment of quitting; afterwards the order
      // could no longer be told. The null check covers a quit before any call was made.
      respondido_ao_encerrar = ultimo && ultimo->quantas() > 0;
    };
  }

  // Answer of one call, waiting for asynchronous ones; nothing when the name is unknown.
  std::optional<Resposta> chamar(std::string comando, std::string corpo = "{}", std::string rotulo = "principal",
                                 std::span<const app::Comando> tabela = app::tabela_de_comandos()) {
    // Each call gets a fresh resolver, kept in ultimo so that a test can still ask for the number
    // of answers and the thread after chamar returns.
    ultimo = std::make_shared<ResolvedorFalso>();
    // The x-nome header goes with every call; the bruto handler is the one that reads it back.
    casca::Invocacao inv{std::move(comando), std::move(rotulo), std::move(corpo), {{"x-nome", "pacote.zip"}}};
    if (!app::despachar_com_tabela(tabela, inv, ultimo, ctx)) {
      // An unknown name is reported by the return value alone. The resolver must stay unused,
      // because the caller still has to answer the page itself.
      EXPECT_EQ(ultimo->quantas(), 0u);
      return std::nullopt;
    }
    return ultimo->esperar("a resposta de " + inv.comando);
  }

  std::optional<Resposta> redimensionar(const std::string& etapa) {
    return chamar("redimensionar", comum::escrever_json(comum::json{{"etapa", etapa}}));
  }

  JanelaFalsa janela;
  app::ContextoDeComandos ctx;
  std::shared_ptr<ResolvedorFalso> ultimo;
  int encerramentos = 0;
  bool respondido_ao_encerrar = false;
};

const Resposta NULO = Resposta::nulo();
const Resposta FALSO = Resposta::valor(comum::json(false));

TEST_F(Despachante, SoNomesExatosSaoComandos) {
  for (const char* nome :
       {"Sair", "sair ", " sair", "SAIR", "", "sai", "sairr", "minimiza", "redimensionar_", "alternar_maximizadA"}) {
    SCOPED_TRACE(nome);
    EXPECT_EQ(chamar(nome), std::nullopt);
  }
  EXPECT_EQ(encerramentos, 0);
  EXPECT_THAT(janela.chamadas, IsEmpty());
}

// Every command a page script names in a call is a row (the build keeps the rows sorted). The page
// sends every command through the hub's chamar (support's pedir wraps it): only the hub reaches
// the shell's invoke, so no script sends a name this check does not read.
TEST(TabelaDeComandos, CobreOQueAPaginaChama) {
  std::vector<std::string_view> nomes;
  for (const app::Comando& c : app::tabela_de_comandos()) nomes.push_back(c.nome);
  // The name is captured when it is a single-quoted literal right after the parenthesis, spaces
  // and line breaks allowed: pedir( 'sair' ) yields sair.
  const std::regex chamada(R"((?:chamar|pedir|invocar)\(\s*'([a-z_]+)')");
  // app.js is exempt from this pattern because it holds the hub's chamar, the one place where the
  // shell's bridge may be named.
  const std::regex ponte(R"(__CASCA__|\binvocar\b)");
  std::set<std::string> chamados;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(QUORVEL_FONTE) / "web" / "js")) {
    auto texto = comum::ler_arquivo(e.path());
    ASSERT_TRUE(texto) << e.path();
    // A default-constructed iterator marks the end. The matches point into texto, so each name is
    // copied into the set before the next file replaces the text.
    for (std::sregex_iterator it(texto->begin(), texto->end(), chamada), fim; it != fim; ++it)
      chamados.insert((*it)[1]);
    if (e.path().filename() != "app.js") {
      EXPECT_FALSE(std::regex_search(*texto, ponte)) << e.path() << " reaches the shell past the hub's chamar";
    }
  }
  // Without this floor, a wrong folder or a pattern that matches nothing would leave the set
  // empty, and the loop below would pass without checking a name.
  EXPECT_GT(chamados.size(), 40u) << "the page's calls were not found";
  // The binary search relies on the table being sorted by name; a row out of order can fail here
  // even though it exists.
  for (const std::string& nome : chamados) EXPECT_TRUE(std::ranges::binary_search(nomes, nome)) << nome;
}

TEST_F(Despachante, ComandosDeJanelaSimples) {
  struct Caso {
    const char* comando;
    std::vector<std::string> chamadas;
  };
  for (const Caso& c : std::vector<Caso>{{"minimizar", {"minimizar"}},
                                         {"esconder_janela", {"esconder"}},
                                         {"versao_de_teste", {}},
                                         {"modo_simulado", {}}}) {
    SCOPED_TRACE(c.comando);
    janela.chamadas.clear();
    // In this table a row without window operations is one that answers false, so the expected
    // answer can be chosen from the empty list.
    EXPECT_EQ(chamar(c.comando), c.chamadas.empty() ? FALSO : NULO);
    EXPECT_THAT(janela.chamadas, ElementsAreArray(c.chamadas));
  }
}

// The port another program held at start, for the page's notice; null while the launcher holds it.
TEST_F(Despachante, PortaLocalOcupada) {
  app::porta_local_ocupada = 47820;
  EXPECT_EQ(chamar("porta_local_ocupada"), Resposta::valor(comum::json(47820)));
  // Zero stands for a free port and is answered as null. It also puts the global back for tests
  // that run later in the same process.
  app::porta_local_ocupada = 0;
  EXPECT_EQ(chamar("porta_local_ocupada"), NULO);
}

TEST_F(Despachante, AlternarMaximizadaDuasVezesVoltaAoEstadoAnterior) {
  for (bool inicial : {false, true}) {
    // Both starting states are tried, so a command that always maximizes, or always restores,
    // would fail in one of the rounds.
    janela.maximizada_ = inicial;
    EXPECT_EQ(chamar("alternar_maximizada"), NULO);
    EXPECT_EQ(janela.maximizada_, !inicial);
    EXPECT_EQ(chamar("alternar_maximizada"), NULO);
    EXPECT_EQ(janela.maximizada_, inicial);
  }
}

TEST_F(Despachante, FalhaDaOperacaoDeJanelaRejeitaComSeuTexto) {
  struct Caso {
    const char* comando;
    const char* falha;
    std::vector<std::string> chamadas;
  };
  // The last two rows fail the same command at different steps. When the query fails nothing else
  // is called; when the query passes, the maximizing itself fails and is the last entry.
  for (const Caso& c : std::vector<Caso>{{"minimizar", "minimizar", {"minimizar"}},
                                         {"esconder_janela", "esconder", {"esconder"}},
                                         {"alternar_maximizada", "maximizada?", {"maximizada?"}},
                                         {"alternar_maximizada", "maximizar", {"maximizada?", "maximizar"}}}) {
    SCOPED_TRACE(c.falha);
    janela.chamadas.clear();
    janela.falhar_em = c.falha;
    EXPECT_EQ(chamar(c.comando), Resposta::erro(JanelaFalsa::erro(c.falha)));
    EXPECT_THAT(janela.chamadas, ElementsAreArray(c.chamadas));
    EXPECT_FALSE(janela.maximizada_);
  }
}

TEST_F(Despachante, ComandoDeJanelaForaDeUmaJanelaRejeita) {
  for (const char* comando : {"minimizar", "alternar_maximizada", "esconder_janela"}) {
    auto r = chamar(comando, "{}", "outra");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->tipo, Resposta::Tipo::rejeicao) << comando;
  }
  // The step is a valid one, so the rejection can come only from the missing window and not from
  // the argument.
  EXPECT_EQ(chamar("redimensionar", R"({"etapa":"app"})", "outra")->tipo, Resposta::Tipo::rejeicao);
  EXPECT_THAT(janela.chamadas, IsEmpty());
}

TEST_F(Despachante, SairChamaOEncerramentoAntesDeResponder) {
  EXPECT_EQ(chamar("sair"), NULO);
  EXPECT_EQ(encerramentos, 1);
  // No answer existed when the quit hook ran, so the null checked above was sent after it.
  EXPECT_FALSE(respondido_ao_encerrar);
}

// Every resize starts with these four calls: it reads scale and inner size, then removes both
// limits. The removal has to come first because a later size may lie outside the old limits:
// 300x340 for atualizacao is below app's minimum of 1000x680.
const std::vector<std::string> LEITURAS = {"escala", "interno", "min nenhum", "max nenhum"};

// The first list is taken by value, so LEITURAS itself stays unchanged.
std::vector<std::string> mais(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(Despachante, RedimensionarPorEtapa) {
  struct Caso {
    const char* etapa;
    double escala;
    std::uint32_t largura, altura;  // physical inner size before the call
    std::vector<std::string> depois_das_leituras;
  };
  // The physical size is divided by the scale before comparing. At scale 2, 2283x1477 is
  // 1141.5x738.5, which is 1.5 off 1140x740 on each axis and is kept. 2284x1480 is 1142x740,
  // exactly 2 off in width, and that one axis is enough to resize and centre.
  const std::vector<Caso> casos = {
      // Within 2 logical px: limits and resizability set, no resize, no centring.
      {"entrar", 1, 1141, 739, {"redimensionavel nao"}},
      {"app", 1, 1139, 741, {"redimensionavel sim", "min 1000x680", "max 1680x1020"}},
      {"app", 2, 2283, 1477, {"redimensionavel sim", "min 1000x680", "max 1680x1020"}},
      {"splash", 2, 918, 602, {"redimensionavel nao"}},
      // Exactly 2 logical px off is not the size any more.
      {"entrar", 2, 2284, 1480, {"redimensionavel nao", "tamanho 1140x740", "centralizar"}},
      {"atualizacao", 1, 800, 600, {"redimensionavel nao", "tamanho 300x340", "centralizar"}},
      {"app", 1, 800, 600, {"redimensionavel sim", "tamanho 1140x740", "min 1000x680", "max 1680x1020", "centralizar"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(::testing::Message() << c.etapa << " x" << c.escala << " " << c.largura << "x" << c.altura);
    janela.chamadas.clear();
    janela.escala = c.escala;
    janela.largura_fisica = c.largura;
    janela.altura_fisica = c.altura;
    EXPECT_EQ(redimensionar(c.etapa), NULO);
    EXPECT_THAT(janela.chamadas, ElementsAreArray(mais(LEITURAS, c.depois_das_leituras)));
  }
}

TEST_F(Despachante, RedimensionarEntreAppEEntrar) {
  // The fake window starts at 800x600, so this first call resizes it to 1140x740 and sets app's
  // limits. The steps below build on that state.
  ASSERT_EQ(redimensionar("app"), NULO);
  ASSERT_TRUE(janela.minimo && janela.maximo);

  // Same size: switching neither resizes nor moves the window, and app's limits go.
  janela.chamadas.clear();
  EXPECT_EQ(redimensionar("entrar"), NULO);
  EXPECT_THAT(janela.chamadas, ElementsAreArray(mais(LEITURAS, {"redimensionavel nao"})));
  EXPECT_FALSE(janela.minimo || janela.maximo || janela.redimensionavel);

  janela.chamadas.clear();
  EXPECT_EQ(redimensionar("app"), NULO);
  EXPECT_THAT(janela.chamadas,
              ElementsAreArray(mais(LEITURAS, {"redimensionavel sim", "min 1000x680", "max 1680x1020"})));

  // The user enlarged the app window: entrar brings it back to a fixed 1140 x 740.
  janela.largura_fisica = 1500;
  janela.altura_fisica = 900;
  EXPECT_EQ(redimensionar("entrar"), NULO);
  EXPECT_FALSE(janela.minimo || janela.maximo || janela.redimensionavel);
  EXPECT_EQ(janela.largura_fisica, 1140u);
  EXPECT_EQ(janela.altura_fisica, 740u);
  // The log was not cleared after the previous call, so only its last entry is checked here.
  EXPECT_EQ(janela.chamadas.back(), "centralizar");
}

TEST_F(Despachante, RedimensionarEtapaDesconhecidaNaoMexeNaJanela) {
  for (const char* etapa : {"App", "", "app ", "ENTRAR"}) {
    EXPECT_EQ(redimensionar(etapa), Resposta::erro(std::string("etapa desconhecida: ") + etapa));
  }
  // Not even the four opening calls appear: the step's name is checked before the window is read
  // or its limits are removed.
  EXPECT_THAT(janela.chamadas, IsEmpty());
}

TEST_F(Despachante, RedimensionarParaNaPrimeiraFalha) {
  // This is the full sequence for a window that starts at 800x600. Each entry takes its turn as
  // the failing step, so every place where the command can stop is covered.
  const std::vector<std::string> passos =
      mais(LEITURAS, {"redimensionavel sim", "tamanho 1140x740", "min 1000x680", "max 1680x1020", "centralizar"});
  for (std::size_t i = 0; i < passos.size(); ++i) {
    SCOPED_TRACE(passos[i]);
    JanelaFalsa nova;
    nova.falhar_em = passos[i];
    // The hook is replaced on each pass because nova lives for one pass only. A fresh window also
    // brings back the 800x600 start that the expected sequence needs.
    ctx.janela = [&](const std::string&) { return &nova; };
    EXPECT_EQ(redimensionar("app"), Resposta::erro(JanelaFalsa::erro(passos[i])));
    // The failed call is in the log itself, hence the + 1: with i = 0 the list is just "escala",
    // and nothing after the failure may appear.
    EXPECT_THAT(nova.chamadas, ElementsAreArray(passos.begin(), passos.begin() + static_cast<long>(i) + 1));
  }
}

// ---- Arguments and modes, over a table of test rows ----

using T = app::TipoDeArgumento;

// Echoes what it was given, so a test sees the converted values.
Resposta eco(const app::Argumentos& a, app::ContextoDeComandos&) {
  comum::json j = comum::json::object();
  // The key's name picks the typed read: png as bytes, n as u32, sim as boolean, corpo as a raw
  // value and the rest as text. Reading a key as another type than its row declares aborts, so a
  // new row for this handler has to follow these names.
  for (std::string_view k : a.chaves()) {
    // An optional argument that is missing or null is left out of the echo, which is why both give
    // {} in the table of cases.
    if (!a.tem(k)) continue;
    const std::string nome(k);
    if (k == "png") {
      j[nome] = comum::json::array();
      // Bytes are echoed as numbers because they need not be valid text. Going through unsigned
      // char keeps 255 as 255 where a signed char would give -1.
      for (unsigned char b : a.bytes(k)) j[nome].push_back(b);
    } else if (k == "n") {
      j[nome] = a.u32(k);
    } else if (k == "sim") {
      j[nome] = a.booleano(k);
    } else if (k == "corpo") {
      j[nome] = a.valor(k);
    } else {
      j[nome] = a.texto(k);
    }
  }
  return Resposta::valor(j);
}

Resposta bruto(const app::Argumentos& a, app::ContextoDeComandos&) {
  return Resposta::dados(a.invocacao().corpo + "|" + a.invocacao().cabecalho("x-nome").value_or(""));
}

// Throws before giving an answer, so the dispatcher has to supply one in its place.
Resposta lanca(const app::Argumentos&, app::ContextoDeComandos&) { throw std::runtime_error("sem resultado"); }

// The mistakes strict keys catch: a key in another case than the row's, and a key read as
// another type.
Resposta le_chave_errada(const app::Argumentos& a, app::ContextoDeComandos&) {
  return Resposta::valor(comum::json(a.u32("memoriaMB")));
}
Resposta le_tipo_errado(const app::Argumentos& a, app::ContextoDeComandos&) {
  return Resposta::valor(comum::json(a.texto("memoriaMb")));
}

Resposta falha_interna() { return Resposta::valor(comum::json{{"erro", "erro_interno"}, {"ok", false}}); }

Resposta grande_demais() { return Resposta::erro("grande demais"); }

// The signal that holds the pool handler back. A test must set it before it dispatches pool_espera
// and may clear it only after the answer has come.
teste::Sinal* liberar_pool = nullptr;
Resposta espera_liberar(const app::Argumentos& a, app::ContextoDeComandos& ctx) {
  // If the signal never comes, the handler gives up with an error and does not hold a pool thread
  // forever.
  if (!liberar_pool->esperar()) return Resposta::erro("o teste não liberou o corpo");
  return eco(a, ctx);
}

// In dados the argument png may hold at most 3 bytes, and in poucos_valores the argument corpo is
// limited to 8 values. The row dados must stay at index 2, because a size test reads it as
// TESTE[2]. Rows without resposta_de_falha show what the page gets when no fallback is declared.
constexpr app::Comando TESTE[] = {
    {.nome = "texto", .argumentos = {{{"nome", T::texto}}}, .tratador = eco},
    {.nome = "numero", .argumentos = {{{"n", T::u32}}}, .tratador = eco},
    {.nome = "dados",
     .argumentos = {{{"png", T::bytes, false, 3}, {"sim", T::booleano}}},
     .tratador = eco,
     .excesso = grande_demais},
    {.nome = "opcional", .argumentos = {{{"apelido", T::texto, true}, {"corpo", T::valor, true}}}, .tratador = eco},
    {.nome = "bruto", .modo = app::Modo::pool, .tratador = bruto, .corpo_bruto = true, .maximo_bruto = 64},
    {.nome = "pool_sem_falha", .modo = app::Modo::pool, .argumentos = {{{"n", T::u32}}}, .tratador = eco},
    {.nome = "pool_lanca_sem_falha", .modo = app::Modo::pool, .tratador = lanca},
    {.nome = "pool",
     .modo = app::Modo::pool,
     .argumentos = {{{"nome", T::texto}}},
     .tratador = eco,
     .resposta_de_falha = falha_interna},
    {.nome = "pool_lanca", .modo = app::Modo::pool, .tratador = lanca, .resposta_de_falha = falha_interna},
    {.nome = "pool_espera", .modo = app::Modo::pool, .tratador = espera_liberar, .resposta_de_falha = falha_interna},
    {.nome = "principal_lanca", .tratador = lanca},
    {.nome = "poucos_valores", .argumentos = {{{"corpo", T::valor, true, 1024, 8}}}, .tratador = eco},
    {.nome = "chave_errada", .argumentos = {{{"memoriaMb", T::u32}}}, .tratador = le_chave_errada},
    {.nome = "tipo_errado", .argumentos = {{{"memoriaMb", T::u32}}}, .tratador = le_tipo_errado},
    {.nome = "sem_argumentos", .tratador = le_chave_errada},
};

using DespachanteMorte = Despachante;

TEST_F(DespachanteMorte, LerChaveQueATabelaNaoDeclaraAborta) {
  // In this style the child process starts the test program again and runs just this test. A plain
  // fork would copy only the calling thread, while pool threads from earlier tests may hold locks.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The body holds both spellings, so the key is there to be read. The abort comes from the table
  // not declaring it, which exposes the mistake whatever the page sends.
  EXPECT_DEATH(chamar("chave_errada", R"({"memoriaMb":2048,"memoriaMB":2048})", "principal", TESTE),
               "chave_errada lê a chave memoriaMB, que a tabela não declara");
  EXPECT_DEATH(chamar("sem_argumentos", R"({"memoriaMB":2048})", "principal", TESTE),
               "sem_argumentos lê a chave memoriaMB");
  // Here the key is spelled as declared, but the row says u32 and the handler asks for text.
  EXPECT_DEATH(chamar("tipo_errado", R"({"memoriaMb":2048})", "principal", TESTE),
               "tipo_errado lê a chave memoriaMb, como outro tipo");
}

TEST_F(Despachante, ArgumentosConvertidosOuRejeitadosPelaChave) {
  struct Caso {
    const char* comando;
    const char* corpo;
    const char* eco;  // nullptr: argument error naming `chave`
    const char* chave;
  };
  // Conversion is strict. Numbers must be whole and from 0 to 4294967295, and 2.0 is refused
  // although its value is whole. A required argument that is null, an empty body and a body that
  // is an array all count as the key being missing.
  const std::vector<Caso> casos = {
      {"texto", R"({"nome":"Ana"})", R"({"nome":"Ana"})", ""},
      {"texto", R"({})", nullptr, "nome"},
      {"texto", R"({"nome":null})", nullptr, "nome"},
      {"texto", R"({"nome":1})", nullptr, "nome"},
      {"texto", R"({"Nome":"Ana"})", nullptr, "nome"},
      {"texto", "", nullptr, "nome"},
      {"texto", R"(["Ana"])", nullptr, "nome"},
      {"numero", R"({"n":0})", R"({"n":0})", ""},
      {"numero", R"({"n":4294967295})", R"({"n":4294967295})", ""},
      {"numero", R"({"n":4294967296})", nullptr, "n"},
      {"numero", R"({"n":-1})", nullptr, "n"},
      {"numero", R"({"n":1.5})", nullptr, "n"},
      {"numero", R"({"n":2.0})", nullptr, "n"},
      {"numero", R"({"n":"7"})", nullptr, "n"},
      {"dados", R"({"png":[0,65,255],"sim":true})", R"({"png":[0,65,255],"sim":true})", ""},
      {"dados", R"({"png":[],"sim":false})", R"({"png":[],"sim":false})", ""},
      {"dados", R"({"png":[256],"sim":true})", nullptr, "png"},
      {"dados", R"({"png":[-1],"sim":true})", nullptr, "png"},
      {"dados", R"({"png":[1.5],"sim":true})", nullptr, "png"},
      {"dados", R"({"png":"AAE=","sim":true})", nullptr, "png"},
      {"dados", R"({"png":[1],"sim":1})", nullptr, "sim"},
      {"opcional", R"({})", R"({})", ""},
      {"opcional", R"({"apelido":null,"corpo":null})", R"({})", ""},
      {"opcional", R"({"apelido":"x","corpo":{"a":[1]}})", R"({"apelido":"x","corpo":{"a":[1]}})", ""},
      {"opcional", R"({"apelido":3})", nullptr, "apelido"},
      {"pool_sem_falha", R"({"n":-1})", nullptr, "n"},
      {"pool", R"({"nome":false})", nullptr, "nome"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(::testing::Message() << c.comando << " " << c.corpo);
    auto r = chamar(c.comando, c.corpo, "principal", TESTE);
    ASSERT_TRUE(r);
    if (c.eco) {
      ASSERT_EQ(r->tipo, Resposta::Tipo::json) << r->conteudo;
      // Both texts are parsed before comparing, so key order and spacing do not matter.
      EXPECT_EQ(comum::json::parse(r->conteudo), comum::json::parse(c.eco));
    } else {
      // A wrong argument gets this error in pool rows too: pool declares falha_interna, but that
      // answer is kept for a handler that fails, not for a bad call.
      EXPECT_EQ(r, Resposta::erro(app::erro_de_argumento(c.comando, c.chave)));
    }
  }
}

TEST_F(Despachante, ArgumentoErradoDeComandoRealNaoRodaOTratador) {
  // The last body is not JSON at all and gets the same error as a missing key, so the page sees
  // one kind of failure for all four.
  for (const char* corpo : {"{}", R"({"etapa":1})", R"({"etapa":null})", "nada"}) {
    EXPECT_EQ(chamar("redimensionar", corpo), Resposta::erro(app::erro_de_argumento("redimensionar", "etapa")));
  }
  EXPECT_THAT(janela.chamadas, IsEmpty());
  EXPECT_THAT(app::erro_de_argumento("redimensionar", "etapa"),
              ::testing::AllOf(::testing::HasSubstr("redimensionar"), ::testing::HasSubstr("etapa")));
}

// A body past its row's maximum gets the row's own answer at once, before it is parsed: it may
// be cut short (the shell stops reading), or not be there at all.
TEST_F(Despachante, CorpoOuArrayAlemDoMaximoRecebeARecusaDoComando) {
  // Padding this body with spaces changes its size but not its meaning, so the two cases at the
  // limit differ by exactly one byte.
  const std::string valido = R"({"png":[0,1,2],"sim":true})";
  const std::size_t maximo = app::maximo_do_corpo(TESTE[2], casca::Invocacao{"dados", "principal", "", {}});
  // The padding below is maximo minus this size in unsigned arithmetic, which would wrap to a huge
  // length if the maximum were smaller.
  ASSERT_GT(maximo, valido.size());
  struct Caso {
    const char* nome;
    std::string corpo;
    bool excedido;
    bool recusa;
  } casos[] = {
      {"no máximo", valido + std::string(maximo - valido.size(), ' '), false, false},
      {"um byte além", valido + std::string(maximo - valido.size() + 1, ' '), false, true},
      {"além e cortado", R"({"png":[)" + std::string(maximo, '0'), false, true},
      {"não lido", "", true, true},
      {"array além", R"({"png":[0,1,2,3],"sim":true})", false, true},
  };
  for (auto& c : casos) {
    SCOPED_TRACE(c.nome);
    ultimo = std::make_shared<ResolvedorFalso>();
    // The last field tells the dispatcher that the shell gave up reading. In the case "não lido"
    // it is the sole sign of excess, since the body is empty.
    casca::Invocacao inv{"dados", "principal", c.corpo, {}, c.excedido};
    ASSERT_TRUE(app::despachar_com_tabela(TESTE, inv, ultimo, ctx));
    EXPECT_EQ(ultimo->esperar(), c.recusa ? grande_demais() : Resposta::valor(comum::json::parse(valido)));
  }
}

TEST_F(Despachante, CadaComandoDeBytesRecusaOCorpoGrandeComOSeuTexto) {
  const Resposta skin = Resposta::erro("A skin passa de 12 KB. Salve o PNG de novo, sem nada extra.");
  struct Caso {
    const char* comando;
    std::vector<std::pair<std::string, std::string>> cabecalhos;
    Resposta recusa;
  } casos[] = {
      {"salvar_skin", {}, skin},
      {"importar_skin", {}, skin},
      {"suporte_anexo", {}, Resposta::valor(comum::json{{"ok", false}, {"erro", "corpo_grande_demais"}})},
      {"importar_textura", {{"content-type", "application/octet-stream"}}, Resposta::erro("O pacote passa de 400 MB.")},
      {"importar_textura", {}, Resposta::erro("O pacote passa de 400 MB.")},
  };
  for (auto& c : casos) {
    SCOPED_TRACE(c.comando);
    casca::Invocacao inv{c.comando, "principal", "", c.cabecalhos};
    // The maximum depends on the invocation and not just on the name: importar_textura is tried
    // with and without the raw content type, and both must end in the same refusal text.
    const std::size_t maximo = app::maximo_do_corpo(inv);
    // The texture pack's maximum is too large to build here: its body arrives unread.
    if (maximo > (64u << 20)) inv.corpo_excedido = true;
    else inv.corpo = R"({"png":[)" + std::string(maximo, '0');  // cut short where the shell stops
    ultimo = std::make_shared<ResolvedorFalso>();
    ASSERT_TRUE(app::despachar_com_tabela(app::tabela_de_comandos(), inv, ultimo, ctx));
    EXPECT_EQ(ultimo->esperar(), c.recusa);
  }
  // A raw pack of exactly 400 MiB is read whole.
  EXPECT_EQ(app::maximo_do_corpo(
                casca::Invocacao{"importar_textura", "principal", "", {{"content-type", "application/octet-stream"}}}),
            419'430'400u);
}

// Every row's body is read only up to its maximum, as the shell reads it: an endless array under
// the row's first key is refused with the row's failure before it is read whole, and before a
// handler runs (sair does not quit, no install starts).
TEST_F(Despachante, CadaComandoRecusaOCorpoSemFimAntesDeLerTudo) {
  // The simulated page has 32 MiB to send, well above the 16 MiB that may be read below, so
  // stopping early can be told from running out of input.
  constexpr std::size_t ENVIADO = 32u << 20;
  // Rows refuse in different ways: with the argument's error, with the text for commands that take
  // none, or with a normal JSON answer such as an empty list for novidades. These samples are
  // fixed here because the general check compares against the table's own function.
  const std::map<std::string_view, Resposta> esperadas = {
      {"salvar_visuais", Resposta::erro(app::erro_de_argumento("salvar_visuais", "visuais"))},
      {"salvar_perfis", Resposta::erro(app::erro_de_argumento("salvar_perfis", "perfis"))},
      {"renomear_skin", Resposta::erro(app::erro_de_argumento("renomear_skin", "id"))},
      {"abrir_texturas", Resposta::erro("o comando abrir_texturas não leva argumentos")},
      {"amigos", Resposta::valor(comum::json{{"ok", false}, {"erro", "corpo_grande_demais"}})},
      {"novidades", Resposta::valor(comum::json::array())},
  };
  // Counts the samples met in the table, so a renamed or removed command fails the test and does
  // not silently skip its expected text.
  std::size_t vistas = 0;
  for (const app::Comando& c : app::tabela_de_comandos()) {
    if (c.corpo_bruto) continue;  // its raw pack: CadaComandoDeBytesRecusaOCorpoGrandeComOSeuTexto
    SCOPED_TRACE(std::string(c.nome));
    casca::Invocacao inv{std::string(c.nome), "principal", "", {}};
    // A row without arguments has an empty first key, so "x" is used to form a body that begins
    // like real JSON.
    const std::string inicio =
        "{\"" + std::string(c.argumentos[0].chave.empty() ? "x" : c.argumentos[0].chave) + "\":[";
    std::size_t lido = 0;
    auto corpo = casca::ler_corpo_ate(
        [&](char* destino, std::size_t n) -> std::ptrdiff_t {
          n = std::min(n, ENVIADO - lido);
          // Sends the opening text once and then "0," repeated. For renomear_skin the opening
          // {"id":[ has 7 characters, so byte 7 is "0", byte 8 is "," and so on. After ENVIADO
          // bytes it returns 0, which ends the input.
          for (std::size_t i = 0; i < n; ++i, ++lido)
            destino[i] = lido < inicio.size() ? inicio[lido] : "0,"[(lido - inicio.size()) % 2];
          return static_cast<std::ptrdiff_t>(n);
        },
        app::maximo_do_corpo(inv));
    ASSERT_LT(lido, ENVIADO) << "o corpo foi lido inteiro";
    // The reader may take more than the row's maximum in its last piece, so this is a common
    // ceiling of 16 MiB for every row and not the exact limit.
    EXPECT_LE(lido, 16u << 20);
    EXPECT_FALSE(corpo.has_value());
    inv.corpo_excedido = true;
    ultimo = std::make_shared<ResolvedorFalso>();
    ASSERT_TRUE(app::despachar_com_tabela(app::tabela_de_comandos(), inv, ultimo, ctx));
    // The count is taken without waiting, so pool rows also have to refuse inside the dispatch
    // call and not from another thread.
    ASSERT_EQ(ultimo->quantas(), 1u) << "a recusa não veio de imediato";
    const Resposta r = ultimo->esperar();
    EXPECT_EQ(r, app::resposta_ao_excesso(c));
    if (auto it = esperadas.find(c.nome); it != esperadas.end()) {
      EXPECT_EQ(r, it->second);
      ++vistas;
    }
  }
  EXPECT_EQ(vistas, esperadas.size());
  EXPECT_EQ(encerramentos, 0);
  EXPECT_THAT(janela.chamadas, IsEmpty());
}

TEST(ValoresNoCorpo, ContaAberturasEVirgulasForaDosTextos) {
  // The count is one plus the opening brackets and braces plus the commas. {"a":[1,2,3]} has 2
  // openings and 2 commas, which gives 5. In the last row the escaped backslash does not escape
  // the quote after it, so the text ends there and the comma and braces that follow are counted.
  const std::pair<const char*, std::size_t> casos[] = {
      {"{}", 2},
      {R"({"a":1})", 2},
      {R"({"a":[1,2,3]})", 5},
      {R"({"a":[{},{}]})", 6},
      // Commas, brackets and escaped quotes inside texts are no values.
      {R"({"a":"x,[{y\",z"})", 2},
      {R"({"a":["\\",{}]})", 5},
  };
  for (auto [corpo, n] : casos) EXPECT_EQ(app::valores_no_corpo(corpo), n) << corpo;
}

// Many tiny values inside the size maximum are refused with the row's answer before the body is
// parsed, so a main-thread command never spends long reading what a page sent.
TEST_F(Despachante, CorpoDeValoresDemaisRecusadoNaThreadPrincipal) {
  // One row's own bound: 8 values, the outer object and FOLGA_DE_VALORES.
  std::string zeros = "[0";
  // The loop adds FOLGA_DE_VALORES + 5 zeros. With two openings and the starting one, the finished
  // body counts 8 + FOLGA_DE_VALORES and is still accepted.
  for (std::size_t i = 2; i + 1 < 8 + app::FOLGA_DE_VALORES; ++i) zeros += ",0";
  EXPECT_EQ(chamar("poucos_valores", "{\"corpo\":" + zeros + "]}", "principal", TESTE),
            Resposta::valor(comum::json{{"corpo", comum::json::parse(zeros + "]")}}));
  // Two more zeros add two commas, and that is enough for the refusal, although the body's size is
  // far from unusual.
  EXPECT_EQ(chamar("poucos_valores", "{\"corpo\":" + zeros + ",0,0]}", "principal", TESTE),
            Resposta::erro(app::erro_de_argumento("poucos_valores", "corpo")));
  std::size_t vistas = 0;
  for (const app::Comando& c : app::tabela_de_comandos()) {
    // Keeps the rows that run on the main thread or name a queue and whose first argument is an
    // object or a list, since such an argument can hold many small values.
    if ((c.modo != app::Modo::principal && !c.fila.definida()) || c.argumentos[0].chave.empty() ||
        (c.argumentos[0].tipo != T::objeto && c.argumentos[0].tipo != T::lista))
      continue;
    SCOPED_TRACE(std::string(c.nome));
    casca::Invocacao inv{std::string(c.nome), "principal", "", {}};
    const bool lista = c.argumentos[0].tipo == T::lista;
    std::string corpo = "{\"" + std::string(c.argumentos[0].chave) + "\":" + (lista ? "[" : "{\"a\":[");
    // Grows the body with empty objects until one more would pass the limit. Each later element
    // adds 2 to the count, one for its comma and one for its brace.
    for (std::size_t i = 0; app::valores_no_corpo(corpo + "{}") <= app::maximo_de_valores(c); ++i)
      corpo += i ? ",{}" : "{}";
    corpo += lista ? ",{}]}" : ",{}]}}";
    // The body has to fit the size limit, otherwise the refusal could come from its length and
    // would prove nothing about the number of values.
    ASSERT_LE(corpo.size(), app::maximo_do_corpo(c, inv));
    inv.corpo = corpo;
    ultimo = std::make_shared<ResolvedorFalso>();
    ASSERT_TRUE(app::despachar_com_tabela(app::tabela_de_comandos(), inv, ultimo, ctx));
    ASSERT_EQ(ultimo->quantas(), 1u);
    EXPECT_EQ(ultimo->esperar(), app::resposta_ao_excesso(c));
    ++vistas;
  }
  // aplicar_perfil, salvar_config_jogo, salvar_perfis, salvar_preferencias, salvar_visuais.
  EXPECT_EQ(vistas, 5u);
}

TEST_F(Despachante, CorpoBrutoChegaIntactoAoTratador) {
  // The lengths are given because a zero byte would end a plain C string: 6 bytes of body, then
  // "|" and the 10 characters of pacote.zip make 17. The lone "{" shows that a raw body is not
  // parsed.
  EXPECT_EQ(chamar("bruto", std::string("PK\x03\x04\0{", 6), "principal", TESTE),
            Resposta::dados(std::string("PK\x03\x04\0{|pacote.zip", 17)));
}

TEST_F(Despachante, ComandosAssincronosRespondemDeOutraThread) {
  for (auto [comando, corpo] : {std::pair{"pool_sem_falha", R"({"n":7})"}, std::pair{"pool", R"({"nome":"a"})"}}) {
    SCOPED_TRACE(comando);
    auto r = chamar(comando, corpo, "principal", TESTE);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->tipo, Resposta::Tipo::json);
    // The thread was noted when the answer was recorded, so this proves that the handler's result
    // did not come from the dispatching thread.
    EXPECT_NE(ultimo->thread(), std::this_thread::get_id());
  }
}

TEST_F(Despachante, PoolDevolveAntesDoCorpoTerminar) {
  teste::Sinal liberar;
  liberar_pool = &liberar;
  auto r = std::make_shared<ResolvedorFalso>();
  casca::Invocacao inv{"pool_espera", "principal", "{}", {}};
  ASSERT_TRUE(app::despachar_com_tabela(TESTE, inv, r, ctx));
  EXPECT_EQ(r->quantas(), 0u);  // the body is still waiting for us
  liberar.contar();
  // The row declares no arguments, so the echo is an empty object. Waiting here also ensures that
  // the handler is done with the signal before the pointer is cleared and the local signal is
  // destroyed.
  EXPECT_EQ(r->esperar(), Resposta::valor(comum::json::object()));
  liberar_pool = nullptr;
}

TEST_F(Despachante, CorpoSemResultadoDaARespostaDeFalha) {
  EXPECT_EQ(chamar("pool_lanca", "{}", "principal", TESTE), falha_interna());
  // The fallback must be the single answer: a second one from the normal path would show up in
  // this count.
  EXPECT_EQ(ultimo->quantas(), 1u);
  // Without a fallback the page still gets an answer instead of a dead promise.
  for (const char* comando : {"principal_lanca", "pool_lanca_sem_falha"}) {
    auto r = chamar(comando, "{}", "principal", TESTE);
    ASSERT_TRUE(r) << comando;
    // The error names the command but not the exception's own text "sem resultado", and it is the
    // same on the main thread and in the pool.
    EXPECT_EQ(*r, Resposta::erro(std::string("erro interno no comando ") + comando));
  }
}

}  // namespace
