// Server status, news and the legacy ping, against the fake network and its game server.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <fstream>

#include "api/servidor.hpp"
#include "configuracao/configuracao.hpp"
#include "sistema/tcp.hpp"
#include "testes/api/rede.hpp"

namespace {

using comum::json;

// data_curta takes the month from bytes 5..6 and the day from bytes 8..9, and does not check that
// the date exists. The month is held between 1 and 12, so 00 gives jan and 99 gives dez, and an
// unreadable one counts as 1. A day of 0 leaves only the space and the month, as in " dez".
TEST(DataCurta, MesEDiaDosBytesDaData) {
  struct Caso {
    // Under ten bytes the result is empty. A plus sign is read as part of the number, so "+5" is
    // month 5.
    const char* criado_em;
    const char* data;
  } casos[] = {
      {"2024-03-05T10:00:00Z", "5 mar"},
      {"2024-11-20", "20 nov"},
      {"2024-00-15", "15 jan"},
      {"2024-13-15", "15 dez"},
      {"2024-99-01", "1 dez"},
      {"2024+5-07", ""},  // 9 bytes
      {"2024-+5-07", "7 mai"},
      {"2024-ab-07", "7 jan"},
      {"2024-1 -07", "7 jan"},
      {"2024-12-00", " dez"},
      {"", ""},
      // Bytes 5..6 and 8..9 that split a character read as empty: month 1, no day.
      {"2024-1\xC3\xA9x\xC3\xA9x", " jan"},
      {"2024-\xC3\xA9-07", "7 jan"},
  };
  for (auto& c : casos) EXPECT_EQ(api::data_curta(c.criado_em), c.data) << c.criado_em;
}

class Publico : public testes::ComRedeFalsa {
 protected:
  // Arms a reply with no status of its own, which the tests then read as a success.
  void responder(const char* caminho, const json& corpo) { falha({{"caminho", caminho}, {"corpo", corpo}}); }
};

TEST_F(Publico, EstadoDoServidorPeloFormatoDaResposta) {
  // conhecido follows the type of no_ar, not its value: false gives a known, closed server, while
  // "sim" gives an unknown one. A count too large is cut to 4294967295, but a tps beyond the
  // float's range becomes 0 and not the largest float.
  struct Caso {
    json resposta;
    const char* esperado;
  } casos[] = {
      {{{"online", 128}, {"tps", 19.97}, {"no_ar", true}},
       R"({"online":128,"tps":19.97,"ping":0,"aberto":true,"conhecido":true})"},
      // Integers and fractions both count; the float is the nearest one (shortest form).
      {{{"online", 3}, {"tps", 20}, {"no_ar", false}},
       R"({"online":3,"tps":20.0,"ping":0,"aberto":false,"conhecido":true})"},
      {{{"tps", 19.123456789}}, R"({"online":0,"tps":19.123457,"ping":0,"aberto":false,"conhecido":false})"},
      // Text, out of the float's range, negative or fractional counts, a text flag: defaults; without
      // the flag the reply does not say the server is off.
      {{{"online", -4}, {"tps", "19.9"}, {"no_ar", "sim"}},
       R"({"online":0,"tps":0.0,"ping":0,"aberto":false,"conhecido":false})"},
      {{{"online", 7.5}, {"tps", 1e300}}, R"({"online":0,"tps":0.0,"ping":0,"aberto":false,"conhecido":false})"},
      {{{"online", 9999999999ULL}}, R"({"online":4294967295,"tps":0.0,"ping":0,"aberto":false,"conhecido":false})"},
      {json::array({1, 2}), R"({"online":0,"tps":0.0,"ping":0,"aberto":false,"conhecido":false})"},
  };
  for (auto& c : casos) {
    responder("/publico/status", c.resposta);
    // ping is 0 in each row because this reply brings no such value; pingar_servidor measures it
    // apart.
    EXPECT_EQ(comum::escrever_json(api::para_json(api::buscar_estado_servidor(configuracao::atual()))), c.esperado)
        << c.resposta.dump();
  }
  auto p = pedidos();
  ASSERT_FALSE(p.empty());
  EXPECT_EQ(p.back()["metodo"], "GET");
  EXPECT_FALSE(p.back()["cabecalhos"].contains("authorization"));
}

TEST_F(Publico, ErroDaApiDaValoresNeutros) {
  falha({{"caminho", "/publico/status"}, {"status", 503}, {"corpo", {{"ok", false}, {"erro", "manutencao"}}}});
  // An error yields exactly the default record, so a caller learns of the failure only through
  // conhecido being false.
  EXPECT_EQ(api::buscar_estado_servidor(configuracao::atual()), api::EstadoServidor{});
  // A failed read says nothing of the server; the next good reply is known again.
  for (json f : {json{{"status", 500}}, json{{"resetar", true}}}) {
    f["caminho"] = "/publico/status";
    falha(f);
    EXPECT_EQ(comum::escrever_json(api::para_json(api::buscar_estado_servidor(configuracao::atual()))),
              R"({"online":0,"tps":0.0,"ping":0,"aberto":false,"conhecido":false})")
        << f.dump();
    // The fault served one request only, so this second call gets the fake server's own figures.
    EXPECT_EQ(api::buscar_estado_servidor(configuracao::atual()),
              (api::EstadoServidor{.online = 128, .tps = 19.97f, .aberto = true, .conhecido = true}));
  }
  falha({{"caminho", "/publico/forum/novidades"}, {"resetar", true}});
  EXPECT_TRUE(api::buscar_novidades(configuracao::atual()).empty());
  // novidades is an object here, not a list, and the result is an empty list, not one blank item.
  responder("/publico/forum/novidades", {{"ok", true}, {"novidades", {{"titulo", "x"}}}});
  EXPECT_TRUE(api::buscar_novidades(configuracao::atual()).empty());
}

// A banner becomes an <img> address: only https and data addresses are kept.
TEST_F(Publico, BannerSoDaWebOuDoProprioEndereco) {
  const std::pair<const char*, bool> casos[] = {
      {"https://img.quorvel.test/1.png", true},
      {"HTTPS://img.quorvel.test/1.png", true},
      {"data:image/png;base64,iVBORw0KGgo=", true},
      {"file:///etc/passwd#x.png", false},
      {"http://img.quorvel.test/1.png", false},
      {"javascript:alert(1)", false},
      {"//img.quorvel.test/1.png", false},
      {" https://img.quorvel.test/1.png", false},
      {"/n/1.png", false},
      {"https://", false},
      {"", false},
  };
  json itens = json::array();
  for (auto& [banner, fica] : casos) itens.push_back({{"titulo", "t"}, {"banner", banner}});
  responder("/publico/forum/novidades", {{"ok", true}, {"novidades", itens}});
  const auto lista = api::buscar_novidades(configuracao::atual());
  // A refused banner drops only its field. The item stays in the list, and so lista[i] still pairs
  // with casos[i].
  ASSERT_EQ(lista.size(), std::size(casos));
  for (std::size_t i = 0; i < lista.size(); ++i)
    EXPECT_EQ(lista[i].banner, casos[i].second ? std::optional<std::string>(casos[i].first) : std::nullopt)
        << casos[i].first;
}

TEST_F(Publico, NovidadesPelaTabela) {
  // The first item is complete; the others mix absent fields, wrong types and numbers out of
  // range. The last is not an object at all, yet it keeps its place in the list as a default
  // Novidade.
  json itens = json::array({
      {{"titulo", "Evento <b>"},
       {"etiqueta", {{"nome", "eVento de Inverno"}}},
       {"criado_em", "2024-07-05T18:00:00Z"},
       {"url", "https://quorvel.test/n/1"},
       {"banner", "https://img/1.png"},
       {"inicio", "Resumo"},
       {"reacoes", {{"total", 42}}},
       {"respostas", 7}},
      {{"etiqueta", {{"nome", "atualização"}}}, {"banner", 5}, {"reacoes", 3}, {"respostas", -1}},
      {{"etiqueta", {{"cor", "red"}}}, {"titulo", 9}, {"reacoes", {{"total", 5000000000LL}}}},
      "não é objeto",
  });
  responder("/publico/forum/novidades", {{"ok", true}, {"novidades", itens}});
  auto lista = api::buscar_novidades(configuracao::atual());
  ASSERT_EQ(lista.size(), 4u);
  EXPECT_EQ(comum::escrever_json(api::para_json(std::vector{lista[0]})),
            R"([{"data":"5 jul","titulo":"Evento <b>","etiqueta":"EVENTO DE INVERNO","url":"https://quorvel.test/n/1",)"
            R"("banner":"https://img/1.png","resumo":"Resumo","reacoes":42,"comentarios":7}])");
  // The upper case has to cover accented letters: an ASCII-only conversion would give
  // "ATUALIZAçãO".
  EXPECT_EQ(lista[1].etiqueta, "ATUALIZAÇÃO");
  EXPECT_EQ(lista[1].banner, std::nullopt);
  // reacoes is a bare 3 here, with no total inside to read, so the count is 0. The -1 in respostas
  // gives 0 as well.
  EXPECT_EQ(lista[1].reacoes, 0u);
  EXPECT_EQ(lista[1].comentarios, 0u);
  // An etiqueta without nome takes the default label, whereas a titulo of the wrong type falls to
  // empty text.
  EXPECT_EQ(lista[2].etiqueta, "ANÚNCIO");
  EXPECT_EQ(lista[2].titulo, "");
  // 5000000000 does not fit in 32 bits and is cut to the top value.
  EXPECT_EQ(lista[2].reacoes, 4294967295u);
  EXPECT_EQ(lista[3], api::Novidade{});
  EXPECT_EQ(lista[3].etiqueta, "ANÚNCIO");
}

// The game server's port comes from the fake network's settings file.
class Ping : public testes::ComRedeFalsa {
 protected:
  // Gives the fake game server its script for the next connection, then pings it once. The check
  // is an EXPECT because an ASSERT can only be used in a function that returns void.
  api::MedicaoServidor medir(const json& roteiro) {
    EXPECT_TRUE(rede.controle("jogo", roteiro));
    return api::pingar_servidor(configuracao::atual().host_jogo, configuracao::atual().porta_jogo);
  }
};

TEST_F(Ping, RespostasDoServidorDeJogo) {
  const api::MedicaoServidor lido{true, 0, 37, 500, "1.5.2"};
  // alcancado stays true: a server that accepts the connection and answers nonsense was still
  // reached, and only its figures are unknown.
  const api::MedicaoServidor zeros{true, 0, 0, 0, ""};
  const std::string s1 = "\u00a71";
  // One bad field voids the whole reply: "37a", an empty count or 4294967296 gives zeros, not a
  // partial result. A length of 512 units passes, while 0 and 513 do not. The counts are trimmed,
  // even of a no-break space, and may carry a plus sign, so "+500 " is 500, but the version is
  // kept as sent.
  struct Caso {
    const char* nome;
    json roteiro;
    api::MedicaoServidor esperado;
  } casos[] = {
      {"normal", json::object(), lido},
      {"512 unidades", {{"preencherAte", 512}}, lido},
      {"gotejando", {{"gotejarMs", 5}, {"gotejarBytes", 7}}, lido},
      {"brancos em volta", {{"campos", {s1, "61", "1.5.2", "m", " \t37\u00a0", "+500 "}}}, lido},
      {"versão não aparada", {{"campos", {s1, "61", " 1.5.2 ", "m", "37", "500"}}}, {true, 0, 37, 500, " 1.5.2 "}},
      {"surrogate sozinho",
       {{"campos", {s1, "61", "1.5", "m", "37", "500"}}, {"surrogateSozinho", true}},
       {true, 0, 37, 500, "1.5\uFFFD"}},
      {"primeiro byte", {{"primeiro", 0xFE}}, zeros},
      {"tamanho 0", {{"tamanho", 0}}, zeros},
      {"tamanho 513", {{"preencherAte", 513}}, zeros},
      {"cinco campos", {{"campos", {s1, "61", "1.5.2", "37", "500"}}}, zeros},
      {"marcador §2", {{"campos", {"\u00a72", "61", "1.5.2", "m", "37", "500"}}}, zeros},
      {"letra depois", {{"campos", {s1, "61", "1.5.2", "m", "37a", "500"}}}, zeros},
      {"acima de 32 bits", {{"campos", {s1, "61", "1.5.2", "m", "37", "4294967296"}}}, zeros},
      {"vazio", {{"campos", {s1, "61", "1.5.2", "m", "", "500"}}}, zeros},
      {"fecha cedo", {{"fecharApos", 10}}, zeros},
  };
  for (auto& c : casos) {
    auto m = medir(c.roteiro);
    // The elapsed time changes from run to run, so it is checked apart and zeroed before the
    // records are compared. Even a very fast local reply must count as at least 1.
    EXPECT_GE(m.ping, 1u) << c.nome;
    m.ping = 0;
    EXPECT_EQ(m, c.esperado) << c.nome << ": " << m.online << " " << m.maximo << " '" << m.versao << "'";
  }
}

TEST_F(Ping, PedidoEhFE01) {
  medir(json::object());
  std::ifstream log(rede.pasta / "log.jsonl");
  // Keeps the last line about the game server, because the log may also hold pings of earlier
  // tests.
  std::string linha, ultima;
  while (std::getline(log, linha))
    if (linha.find("\"jogo\"") != std::string::npos) ultima = linha;
  // The request is the two bytes FE 01 of the legacy ping. If no line was found, value_or supplies
  // a null value and the comparison fails without an exception.
  EXPECT_EQ(comum::ler_json(ultima).value_or(json())["pedido"], "fe01");
}

TEST_F(Ping, ServidorMudoTerminaNoTempoLimite) {
  // The server accepts and then says nothing, so the call has to end by its own time limit, with
  // the server marked as reached.
  auto m = medir({{"silencio", true}});
  EXPECT_TRUE(m.alcancado);
  EXPECT_GE(m.ping, 1u);
  EXPECT_EQ(m.online, 0u);
  EXPECT_EQ(m.maximo, 0u);
  EXPECT_EQ(m.versao, "");
}

TEST(PingSemServidor, PortaFechadaNaoAlcanca) {
  int porta = 0;
  sistema::Descritor s(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  // The port stays 0, which lets the system pick a free one at bind.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(s.fd(), reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  // Has to be read before the descriptor is closed.
  porta = sistema::porta_local_tcp(s.fd());
  s.fechar();  // bound, never listening: the port refuses
  // A refused connection gives the default record, unlike the silent server above, which counts as
  // reached.
  EXPECT_EQ(api::pingar_servidor("127.0.0.1", porta), api::MedicaoServidor{});
}

TEST(RespostaDePing, UnidadesUtf16) {
  // A pair stays a pair; a high surrogate before a non-low and a lone low both become U+FFFD.
  std::string bytes("\xD8\x3D\xDE\x00\xD8\x00\x00\x41\xDC\x00", 10);
  // D83D DE00 is one pair, U+1F600. D800 is followed by 0041, so it alone is replaced and the A is
  // still read, and the final DC00 has no partner. The length 10 is passed above because the text
  // holds zero bytes that would otherwise end it early.
  EXPECT_EQ(api::unidades_utf16_be(bytes), std::u16string(u"\U0001F600\uFFFDA\uFFFD"));
}

}  // namespace
