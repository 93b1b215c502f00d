/*
 * Follows a session from login through the code step, the ticket and the profile to logout,
 * against the fake network. The state is three process-wide cells: a password login fills token
 * and nick or, when a code is asked for, desafio alone, which the code step then uses up. The
 * fixture empties them before each test, so a test that needs a session makes one first with a
 * login. Most of the risk checked here is in what a failure may clear and what it must leave.
 */
#include "api/sessao.hpp"

#include <gtest/gtest.h>

#include "api/dispositivo.hpp"
#include "api/jogador.hpp"
#include "configuracao/configuracao.hpp"
#include "rede.hpp"

namespace {

using api::entrar_com_codigo;
using api::entrar_com_senha;
using api::sessao;

// The replies the page gets, as the launcher's handlers build them.
comum::json_ordenado comando_entrar(const std::string& email, const std::string& senha) {
  return api::para_json(entrar_com_senha(configuracao::atual(), email, senha));
}
comum::json_ordenado comando_entrar_codigo(const std::string& codigo) {
  return api::para_json(entrar_com_codigo(configuracao::atual(), codigo));
}
comum::json_ordenado comando_esquecer_desafio() {
  api::esquecer_desafio();
  return nullptr;
}
comum::json_ordenado comando_eu() {
  auto j = api::buscar_eu(configuracao::atual());
  // Null and a record of defaults mean different things: signed out gives null, while a good reply
  // without a player gives the defaults.
  return j ? api::para_json(*j) : comum::json_ordenado(nullptr);
}

// Expected both when the server says the challenge expired and when none is held, in which case
// nothing is sent.
const std::string MSG_VENCIDO = "O tempo para digitar o código acabou. Entre de novo com a senha.";
const std::string MSG_PADRAO = "Algo deu errado do nosso lado. Tente de novo em instantes.";

class Entrar : public testes::ComRedeFalsa {
 protected:
  // Counts one route only, because aguardando_codigo has already sent a login of its own.
  std::size_t pedidos_de(const std::string& caminho) {
    std::size_t n = 0;
    for (auto& p : pedidos()) n += p["caminho"] == caminho;
    return n;
  }
  // Leaves a fresh challenge held, using the account that asks for a second step. The ASSERT
  // returns from this helper only, so a failure here does not stop the test that called it.
  void aguardando_codigo() {
    auto r = entrar_com_senha(configuracao::atual(), "bruno@quorvel.test", "senha-do-bruno");
    ASSERT_TRUE(r.mfa_necessario);
  }
};

TEST_F(Entrar, ComSenhaAbreASessaoSemEntregarOToken) {
  auto r = comando_entrar("ana@quorvel.test", "senha-da-ana");
  EXPECT_EQ(r["ok"], true);
  EXPECT_EQ(r["erro"], nullptr);
  // The key is there but null even on success: the token stays in the launcher's cell, checked
  // below, and is not handed to the page.
  EXPECT_EQ(r["token"], nullptr);
  // First login since the fake network was cleared, so this machine is still unknown to it.
  EXPECT_EQ(r["dispositivo_novo"], true);
  EXPECT_EQ(r["mfa_necessario"], false);
  EXPECT_EQ(r["aviso"], nullptr);
  EXPECT_EQ(r["jogador"]["nick"], "Ana");
  EXPECT_EQ(r["jogador"]["desde"], "04/2023");
  std::vector<std::string> chaves;
  for (auto& [k, v] : r.items()) chaves.push_back(k);
  EXPECT_EQ(chaves, (std::vector<std::string>{"ok", "erro", "jogador", "token", "dispositivo_novo", "mfa_necessario",
                                              "aviso"}));
  EXPECT_TRUE(sessao().token.ler());
  EXPECT_EQ(api::nick_da_sessao(), "Ana");
  EXPECT_EQ(api::sessao_ativa(), true);

  auto p = pedidos();
  ASSERT_EQ(p.size(), 1u);
  // The body is recorded as text, so it has to be parsed apart.
  auto corpo = comum::ler_json(p[0]["corpo"].get<std::string>()).value();
  EXPECT_EQ(corpo["login"], "ana@quorvel.test");
  EXPECT_EQ(corpo["senha"], "senha-da-ana");
  EXPECT_EQ(corpo["versao"], "1.20.0");
  // Compared whole with the function that builds the device's JSON, so an extra field in the
  // request would fail here.
  EXPECT_EQ(corpo["dispositivo"], api::json_do_dispositivo(api::obter_impressao()));
  EXPECT_FALSE(p[0]["cabecalhos"].contains("authorization"));

  // Same machine again: not new. A wrong password then leaves the session as it was.
  EXPECT_FALSE(entrar_com_senha(configuracao::atual(), "ana@quorvel.test", "senha-da-ana").dispositivo_novo);
  // Read after the second login, whose token may differ from the first one's.
  auto token = sessao().token.ler();
  auto errada = entrar_com_senha(configuracao::atual(), "ana@quorvel.test", "outra");
  EXPECT_FALSE(errada.ok);
  EXPECT_EQ(errada.erro, "E-mail ou senha errados.");
  EXPECT_EQ(sessao().token.ler(), token);
  EXPECT_EQ(api::nick_da_sessao(), "Ana");
}

TEST_F(Entrar, RecusasDoServidorViramMensagens) {
  struct Caso {
    const char* email;
    const char* senha;
    const char* mensagem;
  } casos[] = {
      {"carla@quorvel.test", "senha-da-carla", "Esta conta não pode entrar agora. Fale com a equipe no Discord."},
      {"davi@quorvel.test", "senha-do-davi",
       "Confirme o seu e-mail antes de entrar. O link está na sua caixa de entrada."},
      {"ANA@quorvel.test", "senha-da-ana", "E-mail ou senha errados."},  // the login goes as typed
  };
  for (auto& c : casos) {
    auto r = comando_entrar(c.email, c.senha);
    EXPECT_EQ(r["ok"], false) << c.email;
    EXPECT_EQ(r["erro"], c.mensagem) << c.email;
    EXPECT_EQ(r["jogador"], nullptr) << c.email;
  }
  // One check after the loop is enough, since a login that went through in one of the rows would
  // have left the session active.
  EXPECT_FALSE(api::sessao_ativa());
}

TEST_F(Entrar, DoisPassosComCodigoDoApp) {
  auto r = comando_entrar("bruno@quorvel.test", "senha-do-bruno");
  // Waiting for a code is no error: ok is false but erro is null. A caller has to look at
  // mfa_necessario before it treats ok false as a failure.
  EXPECT_EQ(comum::escrever_json(r), R"({"ok":false,"erro":null,"jogador":null,"token":null,"dispositivo_novo":false,)"
                                     R"("mfa_necessario":true,"aviso":null})");
  EXPECT_TRUE(sessao().desafio.ler());
  EXPECT_FALSE(api::sessao_ativa());

  // Blanks, the tab and the line end are trimmed before the format is judged, and the request
  // carries just 123456.
  auto c = entrar_com_codigo(configuracao::atual(), " \t123456\n");
  EXPECT_TRUE(c.ok);
  EXPECT_EQ(c.jogador->nick, "Bruno");
  EXPECT_EQ(c.aviso, std::nullopt);
  // The challenge serves one successful login and is dropped with it.
  EXPECT_FALSE(sessao().desafio.ler());
  EXPECT_TRUE(api::sessao_ativa());
  auto p = pedidos();
  auto corpo = comum::ler_json(p.back()["corpo"].get<std::string>()).value();
  EXPECT_EQ(corpo["codigo"], "123456");
  EXPECT_TRUE(corpo["desafio"].is_string());
  EXPECT_EQ(corpo["versao"], "1.20.0");
  EXPECT_EQ(corpo["dispositivo"]["hwid"], api::obter_impressao().hwid);
}

TEST_F(Entrar, CodigoDeRecuperacaoSegueComHifenEAvisa) {
  aguardando_codigo();
  auto c = entrar_com_codigo(configuracao::atual(), "ABCD-1234");
  ASSERT_TRUE(c.ok);
  // The number comes from codigos_restantes in the reply, and the text is made only when that
  // field holds a usable count.
  EXPECT_EQ(c.aviso,
            "Você entrou com um código de recuperação. Restam 2. Se perdeu o celular, desligue e ligue a "
            "verificação de novo no painel do site.");
  auto corpo = comum::ler_json(pedidos().back()["corpo"].get<std::string>()).value();
  // The hyphen goes to the server as typed, not stripped.
  EXPECT_EQ(corpo["codigo"], "ABCD-1234");
}

TEST_F(Entrar, FormatoDoCodigo) {
  // Two shapes pass: six digits, or eight ASCII letters or digits with at most one hyphen, which
  // may even stand at either end. So "1234-5678" passes and "12-34-5678" does not.
  struct Caso {
    const char* codigo;
    bool aceito;
  } casos[] = {
      {"123456", true},       {"12345", false},     {"1234567", false},  {"12345a", false},   {"ABCD1234", true},
      {"abcd-1234", true},    {"-ABCD1234", true},  {"ABCD1234-", true}, {"1234-5678", true}, {"12-34-5678", false},
      {"AB-CD-12-34", false}, {"ABCD_1234", false}, {"ABCDÉ123", false}, {"ABC 1234", false}, {"", false},
      {"--------", false},
  };
  for (auto& c : casos) EXPECT_EQ(api::formato_de_codigo_valido(c.codigo), c.aceito) << c.codigo;

  // A refused format sends nothing and keeps the challenge.
  aguardando_codigo();
  auto antes = pedidos().size();
  auto r = comando_entrar_codigo("12345");
  // mfa_necessario is false although the challenge is still held, so this flag alone does not tell
  // whether another code may be tried.
  EXPECT_EQ(comum::escrever_json(r),
            R"({"ok":false,"erro":"Digite os 6 dígitos do app ou um código de recuperação.","jogador":null,)"
            R"("token":null,"dispositivo_novo":false,"mfa_necessario":false,"aviso":null})");
  EXPECT_EQ(pedidos().size(), antes);
  EXPECT_TRUE(sessao().desafio.ler());
}

TEST_F(Entrar, QuaisErrosDoSegundoPassoDescartamODesafio) {
  // A wrong app code or a wait keeps the challenge, so the player can type again. A wrong recovery
  // code or an expiry drops it, and then only a new login with the password helps.
  struct Caso {
    const char* nome;
    // Runs after aguardando_codigo, because vencer-desafios can only expire a challenge that
    // already exists.
    std::function<void()> preparar;
    const char* codigo;
    const char* mensagem;
    bool desafio_fica;
  } casos[] = {
      {"codigo_errado", [] {}, "654321", "Código errado. Confira no app e tente de novo.", true},
      {"codigo_errado_entre_de_novo", [] {}, "ZZZZ-9999",
       "Código de recuperação errado. Entre de novo com a senha e tente outra vez.", false},
      {"desafio_vencido", [this] { ASSERT_TRUE(rede.controle("vencer-desafios")); }, "123456", MSG_VENCIDO.c_str(),
       false},
      {"aguarde",
       [this] {
         falha({{"caminho", "/launcher/entrar/codigo"}, {"status", 429}, {"corpo", {{"erro", "aguarde"}}}});
       },
       "123456", "Muitas tentativas seguidas. Espere alguns segundos e tente de novo.", true},
  };
  for (auto& c : casos) {
    // Drops what the last turn left, so the challenge under test comes from the login on the next
    // line.
    sessao().desafio.limpar();
    aguardando_codigo();
    c.preparar();
    auto r = entrar_com_codigo(configuracao::atual(), c.codigo);
    EXPECT_FALSE(r.ok) << c.nome;
    EXPECT_EQ(r.erro, c.mensagem) << c.nome;
    EXPECT_EQ(sessao().desafio.ler().has_value(), c.desafio_fica) << c.nome;
    // The next attempt: a request while the challenge stays, the expiry message without one after.
    auto antes = pedidos_de("/launcher/entrar/codigo");
    // Where the challenge was kept, this code may well sign in. Only the number of requests is
    // checked, not the result.
    auto de_novo = entrar_com_codigo(configuracao::atual(), "123456");
    EXPECT_EQ(pedidos_de("/launcher/entrar/codigo"), antes + (c.desafio_fica ? 1 : 0)) << c.nome;
    if (!c.desafio_fica) {
      EXPECT_EQ(de_novo.erro, MSG_VENCIDO) << c.nome;
    }
  }
}

TEST_F(Entrar, EsquecerDesafioEvitaOPedido) {
  aguardando_codigo();
  EXPECT_EQ(comando_esquecer_desafio(), nullptr);
  auto r = entrar_com_codigo(configuracao::atual(), "123456");
  // A forgotten challenge gives the same message as an expired one, with no request made.
  EXPECT_EQ(r.erro, MSG_VENCIDO);
  EXPECT_EQ(pedidos_de("/launcher/entrar/codigo"), 0u);
  EXPECT_FALSE(api::sessao_ativa());
}

TEST_F(Entrar, RespostasEstranhasDoServidor) {
  // Starts signed in, so the failing rows have a session that they could damage.
  ASSERT_TRUE(entrar_com_senha(configuracao::atual(), "ana@quorvel.test", "senha-da-ana").ok);
  const auto token_da_ana = sessao().token.ler();
  struct Caso {
    const char* nome;
    // A reply that asks for a code but brings no desafio is turned into a failure, because no code
    // step could follow it.
    comum::json corpo;
    bool ok;
    // Only a non-negative integer makes the warning: 0 still does, while -1, 2.5 and "3" are
    // ignored without failing the login.
    std::optional<std::string> aviso;
  } casos[] = {
      // No text token: a failure, and the held session stays as it was.
      {"sem token", {{"ok", true}, {"jogador", {{"nick", "X"}}}}, false, std::nullopt},
      {"token numérico", {{"ok", true}, {"token", 5}, {"jogador", {{"nick", "X"}}}}, false, std::nullopt},
      {"mfa sem desafio", {{"ok", true}, {"mfa_necessario", true}}, false, std::nullopt},
      {"restam 0",
       {{"token", "t0"}, {"jogador", {{"nick", "X"}}}, {"codigos_restantes", 0}},
       true,
       "Você entrou com um código de recuperação. Restam 0. Se perdeu o celular, desligue e ligue a verificação de "
       "novo no painel do site."},
      {"restam -1", {{"token", "t1"}, {"jogador", {{"nick", "X"}}}, {"codigos_restantes", -1}}, true, std::nullopt},
      {"restam 2.5", {{"token", "t2"}, {"jogador", {{"nick", "X"}}}, {"codigos_restantes", 2.5}}, true, std::nullopt},
      {"restam texto", {{"token", "t3"}, {"jogador", {{"nick", "X"}}}, {"codigos_restantes", "3"}}, true, std::nullopt},
  };
  for (auto& c : casos) {
    falha({{"caminho", "/launcher/entrar"}, {"status", 200}, {"corpo", c.corpo}});
    // Read on each turn, so a failed row is compared with the token held just before it.
    auto antes = sessao().token.ler();
    auto r = entrar_com_senha(configuracao::atual(), "ana@quorvel.test", "senha-da-ana");
    EXPECT_EQ(r.ok, c.ok) << c.nome;
    EXPECT_EQ(r.aviso, c.aviso) << c.nome;
    if (!c.ok) {
      EXPECT_EQ(r.erro, MSG_PADRAO) << c.nome;
      EXPECT_EQ(sessao().token.ler(), antes) << c.nome;
      EXPECT_FALSE(r.mfa_necessario) << c.nome;
    } else {
      EXPECT_EQ(sessao().token.ler(), c.corpo["token"].get<std::string>()) << c.nome;
      EXPECT_EQ(api::nick_da_sessao(), "X") << c.nome;
    }
  }
  // Proves that the successful rows did replace the session opened at the start.
  EXPECT_NE(sessao().token.ler(), token_da_ana);

  // A success without jogador.nick: token held, nick empty, so no active session.
  falha({{"caminho", "/launcher/entrar"}, {"status", 200}, {"corpo", {{"token", "t9"}, {"dispositivo_novo", "sim"}}}});
  auto r = entrar_com_senha(configuracao::atual(), "ana@quorvel.test", "senha-da-ana");
  EXPECT_TRUE(r.ok);
  // The flag came as the text "sim", which does not count as true.
  EXPECT_FALSE(r.dispositivo_novo);
  EXPECT_EQ(r.jogador, api::Jogador{});
  EXPECT_EQ(sessao().token.ler(), "t9");
  // The "X" of the last row must be gone, or the new token would go with an earlier player's name.
  EXPECT_EQ(api::nick_da_sessao(), std::nullopt);
  EXPECT_FALSE(api::sessao_ativa());
}

TEST_F(Entrar, BilheteEEu) {
  // Signed out: no request for either.
  EXPECT_EQ(api::pedir_bilhete(configuracao::atual()), std::unexpected(std::string("sessao_expirada")));
  EXPECT_EQ(comando_eu(), nullptr);
  EXPECT_TRUE(pedidos().empty());

  ASSERT_TRUE(entrar_com_senha(configuracao::atual(), "ana@quorvel.test", "senha-da-ana").ok);
  auto b = api::pedir_bilhete(configuracao::atual());
  ASSERT_TRUE(b);
  // The length of the fake server's tickets. The client has no length rule of its own, since an
  // empty ticket is accepted below.
  EXPECT_EQ(b->size(), 32u);
  EXPECT_EQ(pedidos().back()["corpo"], "{}");
  EXPECT_EQ(comando_eu()["nick"], "Ana");

  falha({{"caminho", "/launcher/bilhete"}, {"status", 200}, {"corpo", {{"bilhete", 7}}}});
  // A ticket that is not text is an unusable reply, though the status is 200, and the session
  // survives it: the next call still gets through.
  EXPECT_EQ(api::pedir_bilhete(configuracao::atual()), std::unexpected(std::string("erro_interno")));
  falha({{"caminho", "/launcher/bilhete"}, {"status", 200}, {"corpo", {{"bilhete", ""}}}});
  EXPECT_EQ(api::pedir_bilhete(configuracao::atual()), "");
  falha({{"caminho", "/launcher/eu"}, {"status", 200}, {"corpo", {{"ok", true}}}});
  EXPECT_EQ(comando_eu(), api::para_json(api::Jogador{}));  // defaults, not null

  // The server ends the session: both cells go, and later calls send nothing.
  falha({{"caminho", "/launcher/bilhete"}, {"status", 401}, {"corpo", {{"erro", "sessao_expirada"}}}});
  EXPECT_EQ(api::pedir_bilhete(configuracao::atual()), std::unexpected(std::string("sessao_expirada")));
  EXPECT_FALSE(sessao().token.ler());
  EXPECT_FALSE(api::nick_da_sessao());
  // Counted after the expiry, to show that the next call finds no token and stays local.
  auto antes = pedidos().size();
  EXPECT_EQ(comando_eu(), nullptr);
  EXPECT_EQ(pedidos().size(), antes);
}

}  // namespace

namespace {

TEST_F(Entrar, SairAvisaAApiSoComTokenELimpaTokenENick) {
  api::encerrar_sessao(configuracao::atual());
  EXPECT_TRUE(pedidos().empty());  // signed out: nothing sent

  ASSERT_TRUE(entrar_com_senha(configuracao::atual(), "ana@quorvel.test", "senha-da-ana").ok);
  // Set by hand to show that logout leaves a pending challenge alone.
  sessao().desafio.definir("pendente");
  // Clears the recorded login, so the single request counted below is the logout.
  ASSERT_TRUE(rede.controle("limpar"));
  api::encerrar_sessao(configuracao::atual());
  auto p = pedidos();
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0]["metodo"], "POST");
  EXPECT_EQ(p[0]["caminho"], "/launcher/sair");
  // The header shows the order inside encerrar_sessao: the request is built while the token is
  // still held, and the cells are empty once the call returns.
  EXPECT_TRUE(p[0]["cabecalhos"].contains("authorization"));
  EXPECT_FALSE(sessao().token.ler());
  EXPECT_FALSE(api::nick_da_sessao());
  EXPECT_EQ(sessao().desafio.ler(), "pendente");
}

}  // namespace
