/*
 * Runs the launcher's local HTTP endpoint on a free port and talks to it over real loopback
 * connections, comparing each reply byte for byte. Servidor turns a Mundo (session, game, secret)
 * into the endpoint's sources and starts the accept loop on a detached thread. Each row of the
 * table sends its requests one after the other, so an earlier request can use up the ticket limit
 * for a later one. The separate tests cover what a row cannot show: time passing, slots coming
 * back, a second start and descriptor flags. Test and endpoint threads share only the atomic
 * counters and clock in Contagem.
 */
#include "app/servidor_local.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/instancia.hpp"
#include "sistema/tcp.hpp"
#include "testes/app/rede_de_teste.hpp"
#include "testes/espera.hpp"

namespace {

using namespace std::string_literals;

// The two addresses put in `origens_site`. An Origin has to equal one of them exactly: other
// letter case, a trailing slash or a longer host gets the plain reply without CORS headers.
const std::string SITE = "https://quorvel.test";
const std::string SITE_WWW = "https://www.quorvel.test";
const std::string SEGREDO = "0f1e2d3c4b5a69788796a5b4c3d2e1f00f1e2d3c4b5a69788796a5b4c3d2e1f0";

// These replies have no body and close the connection. The close matters to the tests as well,
// since teste::trocar reads until the end of the stream.
const std::string PROIBIDO = "HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
const std::string NAO_ACHADO = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
const std::string MOSTRADA = "HTTP/1.1 204 No Content\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
const std::string DEMAIS = "HTTP/1.1 429 Too Many Requests\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
// Taken from the application, because a second start has to recognise these same bytes as a
// launcher's reply.
const std::string OCUPADO = std::string(app::OCUPADO);
const std::string GATEWAY_RUIM = "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";

// Ends with its own line break so that it can be placed between the status line and the next
// header. An empty string in its place gives the reply for an origin that is not accepted.
std::string cors(const std::string& origem) {
  return "Access-Control-Allow-Origin: " + origem +
         "\r\nAccess-Control-Allow-Private-Network: true\r\nVary: Origin\r\n";
}

// The length is counted from the body: {"bilhete":"bilhete-7"} gives Content-Length: 23. Header
// order matters, since whole replies are compared as text.
std::string json_200(const std::string& cors_bloco, const std::string& corpo) {
  return "HTTP/1.1 200 OK\r\n" + cors_bloco +
         "Content-Type: application/json\r\nCache-Control: no-store\r\nContent-Length: " +
         std::to_string(corpo.size()) + "\r\nConnection: close\r\n\r\n" + corpo;
}

// What the default Mundo produces. The keys are in alphabetical order and there are no spaces; any
// other serialisation fails the comparison.
const std::string CORPO_ESTADO =
    R"({"app":"quorvel-launcher","jogo_aberto":false,"logado":true,"nick":"Ana_1","versao":"1.20.0"})";
const std::string ESTADO = json_200("", CORPO_ESTADO);
const std::string BILHETE = json_200("", R"({"bilhete":"bilhete-7"})");

// An origin that is not accepted still gets this 204, only without the CORS block, and the missing
// block is what makes a browser refuse.
std::string preflight(const std::string& cors_bloco) {
  return "HTTP/1.1 204 No Content\r\n" + cors_bloco +
         "Access-Control-Allow-Methods: GET\r\nAccess-Control-Max-Age: 600\r\nContent-Length: 0\r\nConnection: "
         "close\r\n\r\n";
}

// Each header in `cabecalhos` brings its own line break, so the one added here becomes the blank
// line that ends the head. With no headers the result is the request line and the blank line.
std::string pedido(const std::string& linha, const std::string& cabecalhos) {
  return linha + "\r\n" + cabecalhos + "\r\n";
}

const std::string HOST = "Host: 127.0.0.1\r\n";
const std::string POST_BILHETE = pedido("POST /bilhete HTTP/1.1", HOST + "X-Quorvel-Segredo: " + SEGREDO + "\r\n");

// What the launcher around the endpoint looks like in one case.
struct Mundo {
  // nullopt stands for no session: the state then has "logado":false and "nick":null.
  std::optional<std::string> nick = "Ana_1";
  bool jogo = false;
  std::optional<std::string> segredo = SEGREDO;  // nullopt: no game launched
  bool bilhete_falha = false;
};

// Atomic because the endpoint's threads write the counters and read the clock while the test does
// the opposite.
struct Contagem {
  std::atomic<int> mostradas{0};
  std::atomic<int> bilhetes_pedidos{0};
  // The endpoint's clock: moved only by the test, so no real delay decides a case.
  std::atomic<std::chrono::steady_clock::duration> relogio{std::chrono::hours(1)};
};

// An endpoint on a free port. Its accept thread outlives the object, as it does in the
// launcher, so the sources hold only shared state.
struct Servidor {
  std::shared_ptr<Contagem> contagem = std::make_shared<Contagem>();
  int porta = -1;

  // The sources capture `m` by copy, so the world is fixed here; changing the caller's Mundo later
  // has no effect on the endpoint.
  explicit Servidor(Mundo m) {
    auto f = std::make_shared<app::FontesDoServidorLocal>();
    f->versao = "1.20.0";
    f->origens_site = {SITE, SITE_WWW};
    f->nick_da_sessao = [m] { return m.nick; };
    f->jogo_rodando = [m] { return m.jogo; };
    f->segredo_de_lancamento = [m] { return m.segredo; };
    f->pedir_bilhete = [c = contagem, m]() -> std::expected<std::string, std::string> {
      // Counted before the failure is decided, so the counter tells how many requests reached this
      // source, not how many got a ticket.
      ++c->bilhetes_pedidos;
      if (m.bilhete_falha) return std::unexpected("sem_conexao");
      return "bilhete-7";
    };
    f->mostrar_janela_na_thread_principal = [c = contagem] { ++c->mostradas; };
    f->agora = [c = contagem] { return std::chrono::steady_clock::time_point(c->relogio.load()); };
    // Port 0 lets the system pick a free one, and the next line asks which it was. Test processes
    // running side by side therefore do not collide.
    const int escuta = app::ligar_escuta(0);
    porta = sistema::porta_local_tcp(escuta);
    std::thread(app::aceitar_conexoes, escuta, std::shared_ptr<const app::FontesDoServidorLocal>(f)).detach();
  }
};

// Request i must get reply i. An empty reply means that the endpoint closed the connection without
// answering.
struct Caso {
  const char* nome;
  std::vector<std::string> pedidos;  // each on a connection of its own, one after the other
  std::vector<std::string> respostas;
  Mundo mundo{};
  int ocupadas = 0;  // silent connections held open during the case
  int mostradas = 0;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of Caso. Without it
// a failure would print the raw bytes of the struct.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

class Endpoint : public testing::TestWithParam<Caso> {};

TEST_P(Endpoint, Responde) {
  const Caso& c = GetParam();
  // The slot count and the ticket clock are process-wide: ctest runs each case in a
  // process of its own, so they start fresh.
  Servidor s(c.mundo);
  // Keeps the silent connections open until the test ends; a descriptor destroyed earlier would
  // close its connection and give its slot back.
  std::vector<sistema::Descritor> ocupadas;
  for (int i = 0; i < c.ocupadas; ++i) {
    auto d = sistema::conectar_tcp("127.0.0.1", s.porta, sistema::Milissegundos(5000));
    ASSERT_TRUE(d);
    ocupadas.push_back(std::move(*d));
  }
  // Fatal, because the loop below indexes both lists with the same number.
  ASSERT_EQ(c.pedidos.size(), c.respostas.size());
  // trocar returns only when the reply has ended, so requests never overlap and reach the endpoint
  // in the order of the row.
  for (std::size_t i = 0; i < c.pedidos.size(); ++i)
    EXPECT_EQ(teste::trocar(s.porta, c.pedidos[i]), c.respostas[i]) << i;
  // The default is 0, so each row that says nothing about the window also checks that it was not
  // shown.
  EXPECT_EQ(s.contagem->mostradas.load(), c.mostradas);
}

// Exactly 8192 bytes and no blank line: the head is cut at the size cap.
const std::string CABECA_DE_8192 = [] {
  // The text up to "X: " is 42 bytes (22 for the request line, 17 for Host, 3 for the name), so
  // 8150 letters fill it to 8192.
  std::string c = "GET /estado HTTP/1.1\r\nHost: 127.0.0.1\r\nX: ";
  return c + std::string(8192 - c.size(), 'a');
}();
// A whole head whose blank line ends at byte 8192.
const std::string CABECA_INTEIRA_DE_8192 = [] {
  // Four bytes fewer of filler, 8146, leave room for the two line breaks. The total is again 8192
  // but the head is complete, so the cap itself is still accepted.
  std::string c = "GET /estado HTTP/1.1\r\nHost: 127.0.0.1\r\nX: ";
  return c + std::string(8192 - c.size() - 4, 'a') + "\r\n\r\n";
}();
// A browser page's request with a long address: Host comes first, the headers that give the
// page away fall after the cap.
std::string pedido_longo_de_pagina(const std::string& caminho) {
  // For /mostrar the request line takes 8126 bytes, Host brings it to 8149 and Connection to 8173.
  // Byte 8192 then falls inside the Sec-Fetch-Site line, after "cro". An endpoint that judged only
  // what it had read would see an accepted Host and no sign of a page, so a cut head has to be
  // refused as a whole.
  return pedido("GET " + caminho + "?q=" + std::string(8100, 'a') + " HTTP/1.1",
                "Host: 127.0.0.1:47820\r\nConnection: keep-alive\r\nSec-Fetch-Site: cross-site\r\n"
                "Sec-Fetch-Mode: no-cors\r\nSec-Fetch-Dest: image\r\nReferer: https://outro.test/pagina\r\n");
}
const std::string SEGREDO_H = "X-Quorvel-Segredo: " + SEGREDO + "\r\n";

// The order of the checks shows in the replies: a wrong Host gives 403 even for an unknown path. A
// Host sent after the blank line does not count. Secrets are compared whole: one of equal length
// but shifted by a digit is refused, and so is the right one with a digit added. With eight silent
// connections each request gets the busy reply, whatever it asks. The row names become test names,
// so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Casos, Endpoint,
    testing::Values(
        Caso{"ConsultaEHostEmMaiusculas",
             {pedido("GET /estado?de=site&x=1 HTTP/1.1", "Host: LOCALHOST:47820\r\n")},
             {ESTADO}},
        Caso{"HostsAceitos",
             {pedido("GET /estado HTTP/1.0", "host:localhost\r\n"),
              pedido("GET /estado HTTP/1.0", "Host: 127.0.0.1:47820\r\n"),
              pedido("GET /estado HTTP/1.0", "Host:  127.0.0.1 \r\n")},
             {ESTADO, ESTADO, ESTADO}},
        Caso{"HostRecusado",
             {pedido("GET /estado HTTP/1.1", "Host: 127.0.0.1:47821\r\n"), pedido("GET /estado HTTP/1.1", ""),
              pedido("GET /estado HTTP/1.1", "Host:\r\n"), pedido("GET /mostrar HTTP/1.1", "Host: quorvel.test\r\n"),
              pedido("GET /nada HTTP/1.1", "Host: localhost.\r\n"),
              pedido("GET /estado HTTP/1.1", "X: 1\r\n\r\nHost: localhost\r\n")},
             {PROIBIDO, PROIBIDO, PROIBIDO, PROIBIDO, PROIBIDO, PROIBIDO}},
        Caso{"CorsSoParaAsDuasOrigens",
             {pedido("GET /estado HTTP/1.1", HOST + "Origin: " + SITE + "\r\n"),
              pedido("GET /estado HTTP/1.1", HOST + "Origin: " + SITE_WWW + "\r\n"),
              pedido("GET /estado HTTP/1.1", HOST + "Origin: https://QUORVEL.test\r\n"),
              pedido("GET /estado HTTP/1.1", HOST + "Origin: " + SITE + "/\r\n"),
              pedido("GET /estado HTTP/1.1", HOST + "Origin: https://quorvel.test.outro\r\n")},
             {json_200(cors(SITE), CORPO_ESTADO), json_200(cors(SITE_WWW), CORPO_ESTADO), ESTADO, ESTADO, ESTADO}},
        Caso{
            "EstadoSemSessaoComJogo",
            {pedido("GET /estado HTTP/1.1", HOST)},
            {json_200("",
                      R"({"app":"quorvel-launcher","jogo_aberto":true,"logado":false,"nick":null,"versao":"1.20.0"})")},
            Mundo{.nick = std::nullopt, .jogo = true}},
        Caso{"Preflight",
             {pedido("OPTIONS /estado HTTP/1.1", HOST + "Origin: https://outro.test\r\n"),
              pedido("OPTIONS /estado HTTP/1.1", HOST + "Origin: " + SITE + "\r\n")},
             {preflight(""), preflight(cors(SITE))}},
        Caso{"MostrarComOrigemRecusado",
             {pedido("GET /mostrar HTTP/1.1", HOST + "Origin: " + SITE + "\r\n"),
              pedido("GET /mostrar HTTP/1.1", HOST + "origin:\r\n")},
             {PROIBIDO, PROIBIDO}},
        // A page's <img src=".../mostrar"> sends no Origin, but Sec-Fetch-* and a Referer; the
        // second start's exact bytes still show the window.
        Caso{"MostrarPedidoPorUmaPaginaRecusado",
             {pedido("GET /mostrar HTTP/1.1",
                     HOST + "User-Agent: Mozilla/5.0\r\nAccept: image/avif,image/*\r\n"
                            "Sec-Fetch-Dest: image\r\nSec-Fetch-Mode: no-cors\r\n"
                            "Sec-Fetch-Site: cross-site\r\nReferer: https://outro.test/pagina\r\n"),
              pedido("GET /mostrar HTTP/1.1", HOST + "Sec-Fetch-Mode: no-cors\r\n"),
              pedido("GET /mostrar HTTP/1.1", HOST + "sec-fetch-site:cross-site\r\n"),
              pedido("GET /mostrar HTTP/1.1", HOST + "SEC-FETCH-USER : ?1\r\n"),
              pedido("GET /mostrar HTTP/1.1", HOST + "Referer: https://outro.test/\r\n"),
              pedido("GET /mostrar HTTP/1.0", HOST + "referer:\r\n"), std::string(app::PEDIDO_MOSTRAR)},
             {PROIBIDO, PROIBIDO, PROIBIDO, PROIBIDO, PROIBIDO, PROIBIDO, MOSTRADA},
             {},
             0,
             1},
        Caso{"SondaDeOutroLauncher",
             {std::string(app::PEDIDO_ESTADO), std::string(app::PEDIDO_MOSTRAR)},
             {ESTADO, MOSTRADA},
             {},
             0,
             1},
        Caso{"DoisBilhetesEmTresSegundos", {POST_BILHETE, POST_BILHETE}, {BILHETE, DEMAIS}},
        Caso{"BilheteQueFalhaTambemConta",
             {POST_BILHETE, POST_BILHETE},
             {GATEWAY_RUIM, DEMAIS},
             Mundo{.bilhete_falha = true}},
        Caso{"BilheteSemJogo", {POST_BILHETE}, {PROIBIDO}, Mundo{.segredo = std::nullopt}},
        Caso{"SegredoVazioNuncaConfere",
             {pedido("POST /bilhete HTTP/1.1", HOST + "X-Quorvel-Segredo:\r\n")},
             {PROIBIDO},
             Mundo{.segredo = ""}},
        Caso{"BilheteRecusadoNaoGastaOLimite",
             {pedido("POST /bilhete HTTP/1.1", HOST),
              pedido("POST /bilhete HTTP/1.1", HOST + "X-Quorvel-Segredo: " + SEGREDO.substr(1) + "0\r\n"),
              pedido("POST /bilhete HTTP/1.1", HOST + "X-Quorvel-Segredo: " + SEGREDO + "0\r\n"),
              pedido("POST /bilhete HTTP/1.1", HOST + "Origin: " + SITE + "\r\n" + SEGREDO_H), POST_BILHETE},
             {PROIBIDO, PROIBIDO, PROIBIDO, PROIBIDO, BILHETE}},
        Caso{"SegredoEmMaiusculasComBrancos",
             {pedido("POST /bilhete HTTP/1.1", HOST + "X-QUORVEL-SEGREDO \t:   " + SEGREDO + "  \r\n")},
             {BILHETE}},
        Caso{"MetodoOuCaminhoDiferente",
             {pedido("get /estado HTTP/1.1", HOST), pedido("GET /estado/ HTTP/1.1", HOST),
              pedido("POST /estado HTTP/1.1", HOST), pedido("GET /bilhete HTTP/1.1", HOST + SEGREDO_H),
              pedido("GET  /estado HTTP/1.1", HOST)},
             {NAO_ACHADO, NAO_ACHADO, NAO_ACHADO, NAO_ACHADO, ""}},
        Caso{"CabecaQueNaoTermina",
             {"GET /estado HTTP/1.1\r\nHost: 127.0.0.1\r\n", "\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03"s,
              "GET\r\n\r\n"},
             {"", "", ""}},
        Caso{"CabecaCortadaNoLimiteRecusada",
             {CABECA_DE_8192, pedido_longo_de_pagina("/mostrar"), pedido_longo_de_pagina("/estado")},
             {PROIBIDO, PROIBIDO, PROIBIDO}},
        Caso{"CabecaInteiraNoLimiteAtendida", {CABECA_INTEIRA_DE_8192}, {ESTADO}},
        Caso{"NonaConexaoRecebeOcupadoComAMarca",
             {std::string(app::PEDIDO_MOSTRAR), std::string(app::PEDIDO_ESTADO), POST_BILHETE},
             {OCUPADO, OCUPADO, OCUPADO},
             {},
             8,
             0}),
    [](const testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

TEST(Endpoint, BilheteLiberadoDepoisDeTresSegundos) {
  using namespace std::chrono_literals;
  Servidor s({});
  // Load and store instead of fetch_add, which std::atomic does not offer for a duration. No
  // update can be lost, since only the test's thread writes the clock.
  auto adiantar = [&](std::chrono::milliseconds d) { s.contagem->relogio.store(s.contagem->relogio.load() + d); };
  EXPECT_EQ(teste::trocar(s.porta, POST_BILHETE), BILHETE);
  // The first ticket was given at one hour on this clock. At 2999 ms after it the next is still
  // refused; one more millisecond makes exactly 3000, which is enough.
  adiantar(2999ms);
  EXPECT_EQ(teste::trocar(s.porta, POST_BILHETE), DEMAIS);
  // A refused request does not restart the window.
  adiantar(1ms);
  // Had the refusal at 2999 ms restarted the wait, this request would come 1 ms into it and be
  // refused.
  EXPECT_EQ(teste::trocar(s.porta, POST_BILHETE), BILHETE);
  // The second ticket starts a wait of its own, so this request at the same instant is refused.
  EXPECT_EQ(teste::trocar(s.porta, POST_BILHETE), DEMAIS);
  // Four requests were sent but only two reached the ticket source: a refusal costs no call to it.
  EXPECT_EQ(s.contagem->bilhetes_pedidos.load(), 2);
}

TEST(Endpoint, VagasVoltamQuandoAsConexoesAcabam) {
  Servidor s({});
  {
    std::vector<sistema::Descritor> ocupadas;
    for (int i = 0; i < 8; ++i)
      ocupadas.push_back(*sistema::conectar_tcp("127.0.0.1", s.porta, sistema::Milissegundos(5000)));
    // Connections are taken in the order they were made, so the eight silent ones hold the slots
    // by the time this ninth is handled.
    EXPECT_EQ(teste::trocar(s.porta, app::PEDIDO_ESTADO), OCUPADO);
    // Closes only the sending half: the endpoint sees the end of the request while the test can
    // still read. All eight are ended before the first read, so none waits behind another.
    for (auto& d : ocupadas) ::shutdown(d.fd(), SHUT_WR);
    for (auto& d : ocupadas) EXPECT_EQ(teste::ler_ate_o_fim(d.fd()), "");  // given up: no reply
  }
  // Each slot is given back just after its connection closes; wait for the last one.
  std::string resposta;
  // The assignment keeps the last reply for the check below. That check is needed because a failed
  // connection also differs from the busy reply and would end the wait.
  EXPECT_TRUE(teste::esperar_que([&] { return (resposta = teste::trocar(s.porta, app::PEDIDO_ESTADO)) != OCUPADO; }));
  EXPECT_EQ(resposta, ESTADO);
}

// Any local program holding eight idle connections fills the endpoint: a second start still
// finds a launcher there and hands over instead of running a second one, and the window is
// shown once a slot is free again (each idle connection is given up after 3 seconds).
TEST(Endpoint, SegundoInicioComOitoConexoesParadasEntrega) {
  Servidor s({});
  // Kept open by the test throughout, so a slot comes free only when the endpoint itself gives up
  // an idle connection.
  std::vector<sistema::Descritor> ocupadas;
  for (int i = 0; i < 8; ++i)
    ocupadas.push_back(*sistema::conectar_tcp("127.0.0.1", s.porta, sistema::Milissegundos(5000)));
  // This probe meets a full endpoint. It must still bring a reply that counts as a launcher's, or
  // the second start would take the port for another program's.
  const auto resposta = app::consultar_instancia(app::PEDIDO_ESTADO, s.porta);
  ASSERT_TRUE(resposta);
  EXPECT_TRUE(app::resposta_do_launcher(*resposta)) << *resposta;
  // Real time passes here. The limit of 60 seconds is far above the 3 after which idle connections
  // are dropped, so a slow machine does not decide the result.
  EXPECT_TRUE(app::entregar_ao_launcher(s.porta, std::chrono::seconds(60)));
  // However many tries the hand-over needed, the window is shown once.
  EXPECT_EQ(s.contagem->mostradas.load(), 1);
}

// The game is started from this process later: no socket may be inherited by it.
TEST(Endpoint, SoquetesFechamNoExec) {
  Servidor s({});
  auto cliente = sistema::conectar_tcp("127.0.0.1", s.porta, sistema::Milissegundos(5000));
  ASSERT_TRUE(cliente);
  // Lists this process's open sockets. The endpoint runs in the same process, so both ends of a
  // connection appear among them.
  auto soquetes = [] {
    std::vector<int> fds;
    for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
      const int fd = std::stoi(e.path().filename());
      struct stat st {};
      // The directory listing has a descriptor of its own in the list; it is not a socket and
      // drops out here, as does one already closed, for which fstat fails.
      if (::fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode)) fds.push_back(fd);
    }
    return fds;
  };
  // Listener, client and the accepted side, once the accept thread has taken it.
  EXPECT_TRUE(teste::esperar_que([&] { return soquetes().size() >= 3; }));
  // Listed afresh after the wait, because the accepted side appears only when the accept thread
  // has run.
  const auto fds = soquetes();
  EXPECT_GE(fds.size(), 3u);
  // Without this flag a descriptor stays open across exec, and the started program could hold the
  // port or a connection after the launcher has ended.
  for (const int fd : fds) EXPECT_TRUE(::fcntl(fd, F_GETFD) & FD_CLOEXEC) << fd;
}

}  // namespace
