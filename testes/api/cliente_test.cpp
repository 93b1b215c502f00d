/*
 * Drives chamar_api against the fake network and checks both what it returns, a JSON value or an
 * error code, and what it puts on the wire. A network test fills the process-wide session cells,
 * arms a fault with falha, makes the call, then reads the result, the cells and the recorded
 * requests. The fixture clears the cells and the fake network before each such test, so state does
 * not pass from one to the next. The last two suites need no network: one turns error codes into
 * the player's messages, the other reads text fields out of JSON.
 */
#include "api/cliente.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "api/auxiliares.hpp"
#include "api/sessao.hpp"
#include "configuracao/configuracao.hpp"
#include "rede.hpp"

namespace {

using api::chamar_api;

class ChamarApi : public testes::ComRedeFalsa {
 protected:
  // Fills the cells directly, with no login request, so pedidos() holds only the calls under test.
  void entrar_com_token() {
    api::sessao().token.definir("tok");
    api::sessao().nick.definir("Ana");
    api::sessao().desafio.definir("d1");
  }
};

TEST_F(ChamarApi, ResultadoPorStatusECorpo) {
  // A reply nested past the readers' bound is refused before anything walks or writes it.
  static const std::string fundo = std::string(20000, '[') + std::string(20000, ']');
  // Puts the deep value under erro, so that the error path, which also reads the body, has to
  // refuse it: status 400 gives erro_interno.
  static const std::string erro_fundo = "{\"erro\":" + fundo + "}";
  // A success needs a JSON body, so 204 with nothing in it ends as erro_interno. An erro that is
  // text passes through as it came, even empty (the 403 row gives ""), while a number, an array or
  // HTML falls back to erro_interno.
  struct Caso {
    int status;
    const char* corpo;
    bool gzip;
    std::optional<const char*> valor;  // the JSON returned, else the code below
    const char* codigo;
  } casos[] = {
      {200, R"({"ok":true,"n":1})", false, R"({"n":1,"ok":true})", ""},
      {200, "[1,2]", false, "[1,2]", ""},
      {201, R"("texto")", true, R"("texto")", ""},
      {204, "", false, std::nullopt, "erro_interno"},
      {200, "", false, std::nullopt, "erro_interno"},
      {200, "<html>", false, std::nullopt, "erro_interno"},
      {400, R"({"ok":false,"erro":"aguarde"})", false, std::nullopt, "aguarde"},
      {403, R"({"erro":""})", false, std::nullopt, ""},
      {500, R"({"erro":5})", false, std::nullopt, "erro_interno"},
      {502, "<html>", false, std::nullopt, "erro_interno"},
      {404, R"(["erro"])", false, std::nullopt, "erro_interno"},
      {418, R"({"erro":"credenciais_invalidas"})", true, std::nullopt, "credenciais_invalidas"},
      {401, R"({"erro":"sessao_expirada"})", false, std::nullopt, "sessao_expirada"},
      {200, fundo.c_str(), true, std::nullopt, "erro_interno"},
      {400, erro_fundo.c_str(), false, std::nullopt, "erro_interno"},
  };
  for (auto& c : casos) {
    // Refilled on each turn: the sessao_expirada row empties token and nick, and without a token
    // the next row would fail before sending anything.
    entrar_com_token();
    falha({{"caminho", "/teste"}, {"status", c.status}, {"corpo", c.corpo}, {"gzip", c.gzip}});
    auto r = chamar_api(configuracao::atual(), "GET", "/teste", std::nullopt, true);
    // Cut to 60 bytes because two of the bodies run to about 40,000.
    auto rotulo = std::to_string(c.status) + " " + std::string(c.corpo).substr(0, 60);
    if (c.valor) {
      ASSERT_TRUE(r) << rotulo << ": " << r.error();
      // Compared as written text, so key order counts: {"ok":true,"n":1} comes back sorted, as
      // {"n":1,"ok":true}.
      EXPECT_EQ(comum::escrever_json(*r), *c.valor) << rotulo;
    } else {
      ASSERT_FALSE(r) << rotulo;
      EXPECT_EQ(r.error(), c.codigo) << rotulo;
    }
    // Only the server's sessao_expirada ends the session; the challenge is never touched.
    bool expirou = std::string(c.codigo) == "sessao_expirada";
    EXPECT_EQ(api::sessao().token.ler().has_value(), !expirou) << rotulo;
    EXPECT_EQ(api::sessao().nick.ler().has_value(), !expirou) << rotulo;
    EXPECT_EQ(api::sessao().desafio.ler(), "d1") << rotulo;
  }
}

TEST_F(ChamarApi, PedidoLevaAgenteCorpoEToken) {
  entrar_com_token();
  // These three calls fail, yet each one reaches the server, which is all the test needs: the
  // checks are on the recorded requests, in the order of the calls.
  ASSERT_FALSE(chamar_api(configuracao::atual(), "POST", "/launcher/sem-corpo", std::nullopt, true));
  // A token is held, but the last argument is false, so the request must go without it.
  ASSERT_FALSE(chamar_api(configuracao::atual(), "GET", "/launcher/eu?x=1", std::nullopt, false));
  ASSERT_FALSE(chamar_api(configuracao::atual(), "POST", "/launcher/com-corpo", comum::json{{"a", "é"}}, false));
  auto p = pedidos();
  // An ASSERT, because p[0] to p[2] below would run past the end of a shorter list.
  ASSERT_EQ(p.size(), 3u);
  for (auto& x : p) {
    EXPECT_EQ(x["cabecalhos"]["user-agent"], "Quorvel-Launcher/1.20.0");
    EXPECT_NE(x["cabecalhos"]["accept-encoding"].get<std::string>().find("gzip"), std::string::npos);
    EXPECT_EQ(x["host"], "api.quorvel.test");
  }
  // A POST with no body goes out as an empty JSON object with its content type, while the GET
  // below carries neither.
  EXPECT_EQ(p[0]["corpo"], "{}");
  EXPECT_EQ(p[0]["cabecalhos"]["content-type"], "application/json");
  EXPECT_EQ(p[0]["cabecalhos"]["authorization"], "Bearer tok");
  EXPECT_EQ(p[1]["metodo"], "GET");
  EXPECT_EQ(p[1]["caminho"], "/launcher/eu?x=1");
  EXPECT_EQ(p[1]["corpo"], "");
  EXPECT_FALSE(p[1]["cabecalhos"].contains("content-type"));
  EXPECT_FALSE(p[1]["cabecalhos"].contains("authorization"));
  EXPECT_EQ(p[2]["corpo"], R"({"a":"é"})");
}

TEST_F(ChamarApi, RecusasSemPedido) {
  // No token held: sessao_expirada made here, nothing sent, the nick stays.
  api::sessao().nick.definir("Ana");
  // Same code as a refusal by the server, but the state left behind differs: the server's also
  // empties the nick.
  auto r = chamar_api(configuracao::atual(), "GET", "/launcher/eu", std::nullopt, true);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "sessao_expirada");
  EXPECT_EQ(api::sessao().nick.ler(), "Ana");
  // Routes that would not stay one path.
  for (const char* rota : {"launcher/eu", "", "/a b", "/a\nb", "/a\tb", "/a\x7f", "@evil.test/"}) {
    // Called without the token flag, so the refusal comes from the route and not from the missing
    // token.
    auto x = chamar_api(configuracao::atual(), "GET", rota, std::nullopt, false);
    ASSERT_FALSE(x) << rota;
    EXPECT_EQ(x.error(), "erro_interno") << rota;
  }
  EXPECT_TRUE(pedidos().empty());
}

TEST_F(ChamarApi, FalhasDeRedeDaoSemConexao) {
  entrar_com_token();
  struct Caso {
    const char* nome;
    // Null marks the certificate case, which has its own control route instead of a fault on a
    // path.
    comum::json falha;
  } casos[] = {
      {"corte", {{"caminho", "/launcher/eu"}, {"resetar", true}}},
      {"redirecionamento para outra origem",
       {{"caminho", "/launcher/eu"}, {"redirecionar", rede.site + "/launcher/eu"}}},
      {"certificado de outra CA", nullptr},
  };
  for (auto& c : casos) {
    // Drops the last case's fault and requests, so the hosts checked below belong to this case.
    ASSERT_TRUE(rede.controle("limpar"));
    if (c.falha.is_null()) {
      ASSERT_TRUE(rede.controle("certificado-estranho"));
    } else {
      falha(c.falha);
    }
    auto r = chamar_api(configuracao::atual(), "GET", "/launcher/eu", std::nullopt, true);
    ASSERT_FALSE(r) << c.nome;
    EXPECT_EQ(r.error(), "sem_conexao") << c.nome;
    for (auto& p : pedidos()) EXPECT_EQ(p["host"], "api.quorvel.test") << c.nome;  // the token never left
  }
  // A network failure says nothing about the session, so the token stays.
  EXPECT_TRUE(api::sessao().token.ler());
}

TEST_F(ChamarApi, SegueRedirecionamentoNaMesmaOrigemEIgnoraProxyDoAmbiente) {
  ASSERT_TRUE(api::entrar_com_senha(configuracao::atual(), "ana@quorvel.test", "senha-da-ana").ok);
  // Port 9 of this machine is not expected to answer, so a client that obeyed these variables
  // would fail. They are set after the login and removed before the next ASSERT, so a failure
  // cannot leave them set for later tests.
  for (const char* v : {"https_proxy", "HTTPS_PROXY", "ALL_PROXY"}) ::setenv(v, "http://127.0.0.1:9", 1);
  // 308 keeps the method across the redirect, so the call arrives at /launcher/bilhete still as a
  // POST.
  falha({{"caminho", "/launcher/velho"}, {"redirecionar", "/launcher/bilhete"}, {"status", 308}});
  auto r = chamar_api(configuracao::atual(), "POST", "/launcher/velho", std::nullopt, true);
  for (const char* v : {"https_proxy", "HTTPS_PROXY", "ALL_PROXY"}) ::unsetenv(v);
  ASSERT_TRUE(r) << r.error();
  EXPECT_TRUE((*r)["bilhete"].is_string());
}

TEST(MensagemDeErro, TextosExatosEPadrao) {
  const std::string padrao = "Algo deu errado do nosso lado. Tente de novo em instantes.";
  struct Caso {
    const char* codigo;
    const char* mensagem;
  } casos[] = {
      {"sem_conexao", "Sem conexão com o Quorvel. Confira a sua internet."},
      {"conta_bloqueada", "Esta conta não pode entrar agora. Fale com a equipe no Discord."},
      {"conta_indisponivel", "Esta conta não pode entrar agora. Fale com a equipe no Discord."},
      {"desafio_vencido", "O tempo para digitar o código acabou. Entre de novo com a senha."},
      {"launcher_desatualizado", "Saiu uma versão nova do launcher. Atualizando agora."},
      {"erro_interno", padrao.c_str()},
      {"", padrao.c_str()},
      {"CREDENCIAIS_INVALIDAS", padrao.c_str()},
      {"credenciais_invalidas ", padrao.c_str()},
  };
  // The match is exact: upper case or one trailing space is enough to get the default text.
  for (auto& c : casos) EXPECT_EQ(api::mensagem_de_erro(c.codigo), c.mensagem) << c.codigo;
  // Nineteen codes have their own text.
  int proprias = 0;
  // Counts by difference from the default, so a code that lost its own text would bring the sum
  // below 19.
  for (const char* c : {"aguarde", "muitas_tentativas", "sem_conexao", "credenciais_invalidas", "email_nao_confirmado",
                        "conta_bloqueada", "conta_indisponivel", "conta_nao_reivindicada", "codigo_errado",
                        "codigo_errado_entre_de_novo", "desafio_vencido", "mfa_desligado", "dispositivo_invalido",
                        "dispositivo_bloqueado", "limite_de_dispositivos", "limite_de_contas_no_dispositivo",
                        "sessao_expirada", "bilhete_desligado", "launcher_desatualizado"})
    proprias += api::mensagem_de_erro(c) != padrao;
  EXPECT_EQ(proprias, 19);
}

TEST(TextoDoCampo, SoStringsDeObjetos) {
  auto j = comum::json::parse(R"({"a":"x","b":1,"c":null,"d":""})");
  // texto tells an empty field from one that is absent or not text, which gives nullopt;
  // texto_ou_vazio turns all of these into "".
  EXPECT_EQ(api::aux::texto_ou_vazio(j, "a"), "x");
  EXPECT_EQ(api::aux::texto(j, "d"), "");
  for (const char* k : {"b", "c", "d", "z"}) EXPECT_EQ(api::aux::texto_ou_vazio(j, k), "") << k;
  for (const char* k : {"b", "c", "z"}) EXPECT_EQ(api::aux::texto(j, k), std::nullopt) << k;
  EXPECT_EQ(api::aux::texto_ou_vazio(comum::json::parse(R"(["a"])"), "a"), "");
}

}  // namespace
