// The friends and support allow-lists against the fake network: an admitted route goes out
// unchanged with the token, a refused one answers caminho_invalido and sends nothing. Then the
// photo upload's checks, request and session handling.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "api/sessao.hpp"
#include "configuracao/configuracao.hpp"
#include "loja/loja.hpp"
#include "testes/api/rede.hpp"
#include "testes/espera.hpp"

namespace {

using comum::json;

// Picks which pair of functions a row of ROTAS runs against: proxy_amigos with
// rota_de_amigos_permitida, or proxy_suporte with rota_de_suporte_permitida. The same path can be
// good for one list and refused by the other, as "/amigos" is under suporte.
enum class Lista { amigos, suporte };

struct Rota {
  Lista lista;
  const char* metodo;
  // A std::string and not a plain pointer, because one row holds a NUL byte: "/amigos?a=" is 10
  // characters and the NUL is the 11th. As a C string the path would end before it and the row
  // would test a different, harmless path.
  std::string caminho;
  // The expected answer of the rota_..._permitida check and also of the proxy, which must send a
  // request exactly when this is true.
  bool permitido;
};

// Rows come in near pairs that pin each limit. A ticket id of 10 digits passes and one of 11 does
// not; pagina=9999 passes and 10000 does not; a nick of 2 or of 17 characters is refused. The
// order of the parameters counts too: filtro must come before pagina. "/amigos/conversa" needs its
// "?", even with nothing after it, while the POST routes of both lists take no query at all. When
// a route is added to a list, give it an admitted row and its refused neighbours here.
const Rota ROTAS[] = {
    // Every friends route, and the ways around them.
    {Lista::amigos, "GET", "/amigos", true},
    {Lista::amigos, "GET", "/amigos?x=1", true},
    {Lista::amigos, "GET", "/amigos/online", true},
    {Lista::amigos, "GET", "/amigos/escutar?desde=3&versao=2", true},
    {Lista::amigos, "GET", "/amigos/conversa?nick=Caio&antes=9", true},
    {Lista::amigos, "GET", "/amigos/conversa?", true},
    {Lista::amigos, "GET", "/amigos/conversa", false},
    {Lista::amigos, "POST", "/amigos/pedir", true},
    {Lista::amigos, "POST", "/amigos/responder", true},
    {Lista::amigos, "POST", "/amigos/remover", true},
    {Lista::amigos, "POST", "/amigos/bloquear", true},
    {Lista::amigos, "POST", "/amigos/enviar", true},
    {Lista::amigos, "POST", "/amigos/conversa/responder", true},
    {Lista::amigos, "POST", "/amigos/denunciar", true},
    {Lista::amigos, "get", "/amigos", false},
    {Lista::amigos, "PUT", "/amigos", false},
    {Lista::amigos, "GET", "/amigos/", false},
    {Lista::amigos, "GET", "/Amigos", false},
    {Lista::amigos, "GET", "/amigos?x=1#y", false},
    {Lista::amigos, "GET", "/amigos/online#?", false},
    {Lista::amigos, "POST", "/amigos/pedir?x=1", false},
    {Lista::amigos, "POST", "/amigos/pedir?", false},
    {Lista::amigos, "GET", "/amigos/pedir", false},
    {Lista::amigos, "POST", "/amigos", false},
    {Lista::amigos, "GET", "/amigos/../launcher/eu", false},
    {Lista::amigos, "GET", "/amigos?nick=Jo\xc3\xa3o", false},
    {Lista::amigos, "GET", "/amigos?a=b c", false},
    {Lista::amigos, "GET", std::string("/amigos?a=\0", 11), false},
    {Lista::amigos, "GET", "/suporte/tickets", false},
    // Every support and staff route, and the ways around them.
    {Lista::suporte, "GET", "/suporte/tickets", true},
    {Lista::suporte, "GET", "/suporte/ticket?id=1", true},
    {Lista::suporte, "GET", "/suporte/ticket?id=1234567890", true},
    {Lista::suporte, "GET", "/suporte/ticket?id=", false},
    {Lista::suporte, "GET", "/suporte/ticket?id=12345678901", false},
    {Lista::suporte, "GET", "/suporte/ticket?id=1a", false},
    {Lista::suporte, "GET", "/suporte/ticket?id=1&x=2", false},
    {Lista::suporte, "GET", "/suporte/tickets?x=1", false},
    {Lista::suporte, "POST", "/suporte/ticket/criar", true},
    {Lista::suporte, "POST", "/suporte/ticket/responder", true},
    {Lista::suporte, "POST", "/suporte/ticket/fechar", true},
    {Lista::suporte, "POST", "/suporte/denunciar", true},
    {Lista::suporte, "POST", "/suporte/denunciar?x", false},
    {Lista::suporte, "GET", "/suporte/ticket/criar", false},
    {Lista::suporte, "POST", "/suporte/tickets", false},
    {Lista::suporte, "GET", "/moderacao/tickets/resumo", true},
    {Lista::suporte, "POST", "/moderacao/ticket/assumir", true},
    {Lista::suporte, "POST", "/moderacao/ticket/liberar", true},
    {Lista::suporte, "POST", "/moderacao/ticket/reabrir", true},
    {Lista::suporte, "GET", "/moderacao/tickets?filtro=abertos&pagina=1", true},
    {Lista::suporte, "GET", "/moderacao/tickets?filtro=com_outros&pagina=9999&nick=Ana_01", true},
    {Lista::suporte, "GET", "/moderacao/tickets?filtro=todos&pagina=00", true},
    {Lista::suporte, "GET", "/moderacao/tickets?filtro=todos&pagina=0", false},
    {Lista::suporte, "GET", "/moderacao/tickets?filtro=todos&pagina=10000", false},
    {Lista::suporte, "GET", "/moderacao/tickets?filtro=todos&pagina=", false},
    {Lista::suporte, "GET", "/moderacao/tickets?pagina=1&filtro=todos", false},
    {Lista::suporte, "GET", "/moderacao/tickets?filtro=todos", false},
    {Lista::suporte, "GET", "/moderacao/tickets?filtro=tudo&pagina=1", false},
    {Lista::suporte, "GET", "/moderacao/tickets?filtro=todos&pagina=1&", false},
    {Lista::suporte, "GET", "/moderacao/tickets?filtro=todos&pagina=1&nick=Ab", false},
    {Lista::suporte, "GET", "/moderacao/tickets?filtro=todos&pagina=1&nick=Abcdefghijklmnopq", false},
    {Lista::suporte, "GET", "/moderacao/tickets?filtro=todos&pagina=1&nick=Ana&x=1", false},
    {Lista::suporte, "GET", "/moderacao/tickets?filtro=todos&pagina=1&nick=An%41", false},
    {Lista::suporte, "GET", "/moderacao/tickets?filtro=todos&pagina=1#", false},
    {Lista::suporte, "GET", "/moderacao/tickets?", false},
    {Lista::suporte, "GET", "/moderacao/tickets", false},
    {Lista::suporte, "GET", "/moderacao/tickets/resumo\x7f", false},
    {Lista::suporte, "GET", "/amigos", false},
};

// A real session of the fake network, so its own routes take the token.
class ComConta : public testes::ComRedeFalsa {
 protected:
  // The sign-in is itself a request, so it is the first entry of pedidos() in a test that does not
  // clear the log afterwards. The ASSERT leaves only this helper: on a failed sign-in the nick is
  // not set and the calling test goes on.
  void entrar_como_ana() {
    ASSERT_TRUE(api::entrar_com_senha(configuracao::atual(), "ana@quorvel.test", "senha-da-ana").ok);
    api::sessao().nick.definir("Ana");
  }
};

class Proxies : public ComConta {
 protected:
  // This override hides the base fixture's SetUp, so the base one has to be called by hand, and
  // first, before anything is planted on the network or put in the session.
  void SetUp() override {
    ComRedeFalsa::SetUp();
    // Every route answers the same small object, so only the allow-list decides.
    falha({{"caminho", "*"}, {"vezes", 0}, {"corpo", {{"ok", true}, {"eco", 1}}}});
    api::sessao().token.definir("tok-proxy");
    api::sessao().nick.definir("Ana");
  }
};

// Each row is put to the yes-or-no check and to the proxy itself, so the two cannot drift apart
// without a failure here.
TEST_F(Proxies, ListasPermitidasENadaSaiQuandoRecusa) {
  for (const Rota& c : ROTAS) {
    // The log is emptied for each row, so the counts below (none, or exactly one) belong to this
    // row alone. The common reply is planted again after the clearing.
    ASSERT_TRUE(rede.controle("limpar"));
    falha({{"caminho", "*"}, {"vezes", 0}, {"corpo", {{"ok", true}, {"eco", 1}}}});
    const bool amigos = c.lista == Lista::amigos;
    // metodo is a plain pointer, so it is wrapped in a string_view to compare text and not
    // addresses. A GET carries a null body, which must leave as an empty one; a POST carries
    // {"nick":"Caio"}, which must leave as that same text.
    const json corpo = std::string_view(c.metodo) == "POST" ? json{{"nick", "Caio"}} : json();
    auto r = amigos ? loja::proxy_amigos(configuracao::atual(), c.metodo, c.caminho, corpo)
                    : loja::proxy_suporte(configuracao::atual(), c.metodo, c.caminho, corpo);
    auto p = pedidos();
    auto rotulo = std::string(c.metodo) + " " + c.caminho;
    EXPECT_EQ(amigos ? loja::rota_de_amigos_permitida(c.metodo, c.caminho)
                     : loja::rota_de_suporte_permitida(c.metodo, c.caminho),
              c.permitido)
        << rotulo;
    // A refusal has to match the whole object, with no extra members. The loop then moves on,
    // since there is no request to look at.
    if (!c.permitido) {
      EXPECT_EQ(r, (json{{"ok", false}, {"erro", "caminho_invalido"}})) << rotulo;
      EXPECT_TRUE(p.empty()) << rotulo;
      continue;
    }
    EXPECT_EQ(r, (json{{"ok", true}, {"eco", 1}})) << rotulo;
    // ASSERT and not EXPECT: the lines below index p[0], which does not exist in an empty list.
    ASSERT_EQ(p.size(), 1u) << rotulo;
    EXPECT_EQ(p[0]["metodo"], c.metodo) << rotulo;
    // The path is compared whole, query included, so a proxy that tidied it would fail:
    // "/amigos/conversa?" must keep its bare "?" and "pagina=00" both zeros.
    EXPECT_EQ(p[0]["caminho"], c.caminho) << rotulo;
    EXPECT_EQ(p[0]["cabecalhos"]["authorization"], "Bearer tok-proxy") << rotulo;
    EXPECT_EQ(p[0]["corpo"], corpo.is_null() ? "" : corpo.dump()) << rotulo;
  }
}

TEST_F(Proxies, RespostaComoVeioECodigos) {
  // Drops the reply SetUp planted for every path; this test needs its own replies, and then the
  // network's real routes.
  ASSERT_TRUE(rede.controle("limpar"));
  falha({{"caminho", "/amigos"}, {"corpo", "[1,\"a\"]"}});
  // The reply is an array, with no "ok" member: the proxy hands it over as it is and does not wrap
  // it or turn it into an error.
  EXPECT_EQ(loja::proxy_amigos(configuracao::atual(), "GET", "/amigos", json()), json::parse("[1,\"a\"]"));
  // The real routes, token of a signed-in account.
  ASSERT_TRUE(rede.controle("limpar"));
  api::sessao().token.definir("nao-existe");
  // The steps from here depend on their order. The network does not know this token, the proxy
  // reports the expired session and also forgets the token, and the next call relies on finding
  // none.
  EXPECT_EQ(loja::proxy_suporte(configuracao::atual(), "GET", "/suporte/tickets", json()),
            (json{{"ok", false}, {"erro", "sessao_expirada"}}));
  EXPECT_FALSE(api::sessao().token.ler());
  // No token: no request at all.
  EXPECT_EQ(loja::proxy_amigos(configuracao::atual(), "GET", "/amigos", json()),
            (json{{"ok", false}, {"erro", "sessao_expirada"}}));
  // The one request is the support call made with the unknown token; the friends call after it
  // added nothing.
  EXPECT_EQ(pedidos().size(), 1u);
  // A POST without a body sends "{}".
  api::sessao().token.definir("t");
  falha({{"caminho", "/amigos/pedir"}, {"corpo", {{"ok", true}}}});
  loja::proxy_amigos(configuracao::atual(), "POST", "/amigos/pedir", json());
  // back() because the log was not cleared: the earlier support request is still its first entry.
  EXPECT_EQ(pedidos().back()["corpo"], "{}");
}

class Anexo : public ComConta {
 protected:
  // The upload takes the token as an argument, read from the session at each call. It is an
  // optional, so a signed-out session reaches enviar_anexo as an empty value.
  json enviar(std::string_view bytes, std::string_view tipo) {
    return loja::enviar_anexo(configuracao::atual(), api::sessao().token.ler(), bytes, tipo);
  }
};

// The rows also fix the order of the checks. Empty bytes with "image/gif" give the error of the
// type, so the type is looked at before the size. Empty bytes with a good type give
// corpo_grande_demais, the same code as one byte over MAX_ANEXO. The type must match exactly:
// capitals or a trailing blank are refused.
TEST_F(Anexo, TipoTamanhoESessaoAntesDeQualquerPedido) {
  const std::string foto(100, 'x');
  struct Caso {
    std::string bytes;
    const char* tipo;
    bool com_token;
    const char* erro;
  } casos[] = {
      {"", "image/gif", true, "tipo_de_foto_invalido"},
      {foto, "image/JPEG", true, "tipo_de_foto_invalido"},
      {foto, "image/jpeg ", true, "tipo_de_foto_invalido"},
      {"", "image/png", true, "corpo_grande_demais"},
      {std::string(loja::MAX_ANEXO + 1, 'x'), "image/jpeg", true, "corpo_grande_demais"},
      {foto, "image/png", false, "sessao_expirada"},
  };
  for (auto& c : casos) {
    // Both arms are spelled as optionals because the conditional needs a common type; the empty
    // one stands for a signed-out player.
    api::sessao().token.definir(c.com_token ? std::optional<std::string>("t") : std::nullopt);
    api::sessao().nick.definir("Ana");
    EXPECT_EQ(enviar(c.bytes, c.tipo), (json{{"ok", false}, {"erro", c.erro}})) << c.tipo;
    // A refused upload leaves the session's nick alone, even when the refusal is sessao_expirada.
    EXPECT_EQ(api::sessao().nick.ler(), "Ana");
  }
  // One check after the loop covers all the rows, since nothing clears the log between them.
  EXPECT_TRUE(pedidos().empty());
}

TEST_F(Anexo, CorpoBrutoETokenSoParaAApi) {
  entrar_como_ana();
  // Exactly MAX_ANEXO bytes, the largest size admitted; the table above refuses one more. Nearly
  // all of them are NUL, so code that took the photo for a C string would cut it short, and the
  // content-length below would show it.
  std::string foto(loja::MAX_ANEXO, '\0');
  foto[0] = '\xff';
  foto[1] = '\xd8';
  auto r = enviar(foto, "image/jpeg");
  EXPECT_EQ(r, (json{{"ok", true}, {"arquivo", "anexo-1.jpg"}}));
  auto p = pedidos();
  // p[0] is the sign-in of entrar_como_ana and p[1] the upload.
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[1]["metodo"], "POST");
  EXPECT_EQ(p[1]["caminho"], "/suporte/anexo");
  EXPECT_EQ(p[1]["cabecalhos"]["content-type"], "image/jpeg");
  EXPECT_EQ(p[1]["cabecalhos"]["content-length"], std::to_string(loja::MAX_ANEXO));
  // Only the prefix is compared, because the token was issued by the fake network at sign-in and
  // is not known here.
  EXPECT_EQ(p[1]["cabecalhos"]["authorization"].get<std::string>().rfind("Bearer ", 0), 0u);

  // A redirect to the site is not followed: nothing reaches the other host.
  ASSERT_TRUE(rede.controle("limpar"));
  api::sessao().token.definir("t");
  // A 307 asks the client to repeat the same method and body at the new address, so following it
  // would hand the photo to the other host. The caller sees sem_conexao instead.
  falha({{"caminho", "/suporte/anexo"}, {"redirecionar", "https://quorvel.test/roubar"}, {"status", 307}});
  EXPECT_EQ(enviar("ab", "image/png"), (json{{"ok", false}, {"erro", "sem_conexao"}}));
  p = pedidos();
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0]["host"], "api.quorvel.test");
}

// The upload differs from the proxies here: in the Proxies tests a sessao_expirada from the server
// empties the session's token, while after an upload both token and nick stay as they were.
TEST_F(Anexo, SessaoExpiradaDoServidorNaoEncerraASessao) {
  api::sessao().token.definir("vencido");
  api::sessao().nick.definir("Ana");
  EXPECT_EQ(enviar("ab", "image/png"), (json{{"ok", false}, {"erro", "sessao_expirada"}}));
  EXPECT_EQ(api::sessao().token.ler(), "vencido");
  EXPECT_EQ(api::sessao().nick.ler(), "Ana");
  // The two failures are told apart: a 200 whose body is not JSON is erro_interno, and a
  // connection reset before any reply is sem_conexao.
  falha({{"caminho", "/suporte/anexo"}, {"status", 200}, {"corpo", "nao json"}});
  EXPECT_EQ(enviar("ab", "image/png"), (json{{"ok", false}, {"erro", "erro_interno"}}));
  falha({{"caminho", "/suporte/anexo"}, {"resetar", true}});
  EXPECT_EQ(enviar("ab", "image/png"), (json{{"ok", false}, {"erro", "sem_conexao"}}));
}

// Fetches here return the picture's bytes, and empty bytes for every kind of failure, so the tests
// look at the request log to tell a refused address from a bad reply. The helper uses the friend's
// bound; the ticket and trickle tests call foto_da_api themselves to choose another.
class FotoDeAmigo : public ComConta {
 protected:
  std::string foto(const std::string& url) {
    return loja::foto_da_api(configuracao::atual(), url, loja::MAX_FOTO_AMIGO);
  }
};

TEST_F(FotoDeAmigo, SoDaApiSemTokenEComLimites) {
  // A token is put in the session on purpose: without one, the missing authorization header below
  // would prove nothing.
  api::sessao().token.definir("tok-foto");
  const std::string svg = foto(rede.api + "/avatar/Caio.svg");
  EXPECT_TRUE(svg.starts_with("<svg")) << svg;
  auto p = pedidos();
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0]["caminho"], "/avatar/Caio.svg");
  EXPECT_FALSE(p[0]["cabecalhos"].contains("authorization"));

  // Addresses off the API's https origin go nowhere.
  for (const std::string& url : {rede.site + "/avatar/Caio.svg", std::string("http://api.quorvel.test/avatar/Caio.svg"),
                                 rede.api + ".evil/avatar/Caio.svg", rede.api + "@evil/a.svg", rede.api,
                                 rede.api + "/avatar/Caio .svg", rede.api + "/" + std::string(512, 'a')}) {
    ASSERT_TRUE(rede.controle("limpar"));
    // Two of these begin with the API's own address and still lead elsewhere: ".evil" after it
    // makes a longer host name, and "@evil" turns the API's name into user information with evil
    // as the host. A plain prefix comparison would let both through. The bare origin, with no
    // path, is refused as well.
    EXPECT_EQ(foto(url), "") << url;
    EXPECT_TRUE(pedidos().empty()) << url;
  }

  // Replies: only a 200 picture within the bound, never a redirect off the API.
  const std::string png = "png-de-teste";
  // The first row shows that parameters after the type, as in "image/png; x=1", do not matter. The
  // next two sit on the bound: MAX_FOTO_AMIGO bytes come back whole, one more gives nothing rather
  // than a cut picture. The 404 row carries a good picture and type, so only its status can refuse
  // it.
  struct Caso {
    json falha;
    std::string esperado;
  } casos[] = {
      {{{"corpo", png}, {"cabecalhos", {{"content-type", "image/png; x=1"}}}}, png},
      {{{"corpo", std::string(loja::MAX_FOTO_AMIGO, 'x')}, {"cabecalhos", {{"content-type", "image/jpeg"}}}},
       std::string(loja::MAX_FOTO_AMIGO, 'x')},
      {{{"corpo", std::string(loja::MAX_FOTO_AMIGO + 1, 'x')}, {"cabecalhos", {{"content-type", "image/jpeg"}}}}, ""},
      {{{"corpo", "<html>"}, {"cabecalhos", {{"content-type", "text/html"}}}}, ""},
      {{{"status", 404}, {"corpo", png}, {"cabecalhos", {{"content-type", "image/png"}}}}, ""},
      {{{"status", 302}, {"redirecionar", rede.site + "/a.png"}}, ""},
  };
  for (auto& c : casos) {
    ASSERT_TRUE(rede.controle("limpar"));
    // A copy, because the row is const and lacks the path its reply is planted on. The member
    // falha is the reply; falha(f) below is the fixture's function.
    json f = c.falha;
    f["caminho"] = "/avatar/x.png";
    falha(f);
    // The dump is cut to 200 characters since some rows hold a body as large as the bound.
    EXPECT_EQ(foto(rede.api + "/avatar/x.png"), c.esperado) << f.dump().substr(0, 200);
    for (auto& q : pedidos()) EXPECT_EQ(q["host"], "api.quorvel.test") << f.dump().substr(0, 200);
  }
}

// A ticket photo goes through the same fetch with the upload's bound: what an expired or foreign
// link, a reply of another kind or a redirect off the API gives is empty bytes, never a request
// elsewhere.
TEST_F(FotoDeAmigo, DeTicketComOLimiteDoAnexo) {
  // Keeps the row at the limit meaningful: its body is larger than a friend's picture may be, so
  // it passes only if the fetch obeys the bound it was given and not the friend's one.
  ASSERT_GT(loja::MAX_FOTO_SUPORTE, loja::MAX_FOTO_AMIGO);
  api::sessao().token.definir("tok-foto");
  const std::string caminho = "/suporte/foto/anexo-1.jpg";
  const std::string url = rede.api + caminho;
  const std::string grande(loja::MAX_FOTO_SUPORTE, 'j');
  const json jpeg{{"content-type", "image/jpeg"}};
  // A redirect that stays on the API is followed, which is why its row expects two requests: the
  // photo's path, then capa-1.svg.
  const json na_api{{"status", 302}, {"redirecionar", rede.api + "/suporte/foto/capa-1.svg"}};
  struct Caso {
    const char* nome;
    std::string url;
    json falha;  // the API's answer for `caminho`; null: the fake network's own photo route
    // "<svg" is a marker for "starts with this", used where the picture is drawn by the fake
    // network; any other text is compared whole.
    std::string esperado;
    // 0 means the address was refused before anything was sent, which an empty result alone would
    // not show.
    std::size_t pedidos;
  } casos[] = {
      {"a figura da API", rede.api + "/suporte/foto/arena-1.svg", nullptr, "<svg", 1},
      {"no limite do anexo", url, {{"corpo", grande}, {"cabecalhos", jpeg}}, grande, 1},
      {"um byte além", url, {{"corpo", grande + "j"}, {"cabecalhos", jpeg}}, "", 1},
      {"link vencido", url, {{"status", 403}, {"corpo", {{"ok", false}, {"erro", "link_vencido"}}}}, "", 1},
      {"outro tipo", url, {{"corpo", "GIF89a"}, {"cabecalhos", {{"content-type", "image/gif"}}}}, "", 1},
      {"redirecionado para fora", url, {{"status", 302}, {"redirecionar", rede.site + "/a.jpg"}}, "", 1},
      {"redirecionado na API", url, na_api, "<svg", 2},
      {"outra origem", rede.site + caminho, nullptr, "", 0},
      {"sem https", "http://api.quorvel.test" + caminho, nullptr, "", 0},
      {"endereço longo", url + "?assinatura=" + std::string(loja::MAX_ENDERECO_DE_FOTO, 'a'), nullptr, "", 0},
  };
  for (auto& c : casos) {
    ASSERT_TRUE(rede.controle("limpar"));
    if (!c.falha.is_null()) {
      json f = c.falha;
      f["caminho"] = caminho;
      falha(f);
    }
    const std::string r = loja::foto_da_api(configuracao::atual(), c.url, loja::MAX_FOTO_SUPORTE);
    if (c.esperado == "<svg") EXPECT_TRUE(r.starts_with("<svg")) << c.nome << ": " << r.substr(0, 80);
    else EXPECT_EQ(r, c.esperado) << c.nome << ": " << r.substr(0, 80);
    auto p = pedidos();
    EXPECT_EQ(p.size(), c.pedidos) << c.nome;
    // Checked for every request, so the second one of the redirect inside the API must not carry
    // the token either.
    for (auto& q : p) {
      EXPECT_EQ(q["host"], "api.quorvel.test") << c.nome;
      EXPECT_FALSE(q["cabecalhos"].contains("authorization")) << c.nome;
    }
  }
}

// A body that trickles in keeps every read time-out from firing; the bound on the whole fetch
// ends it with empty bytes, for a friend's picture and a ticket's photo alike (a shorter bound
// here, so the test is quick). The bound counts from the start, connection and handshake
// included: with 300 ms a loaded machine ran it out before the request reached the fake
// network, so it is a few seconds.
TEST_F(FotoDeAmigo, CorpoQueGotejaAcabaNoPrazoDaBusca) {
  for (std::size_t maximo : {loja::MAX_FOTO_AMIGO, loja::MAX_FOTO_SUPORTE}) {
    SCOPED_TRACE(maximo);
    ASSERT_TRUE(rede.controle("limpar"));
    // Shared with the thread, which also holds its own copies of the address and the bound: if the
    // test gives up and returns, the detached fetch still has a live promise to write to.
    auto resultado = std::make_shared<std::promise<std::string>>();
    auto pronto = resultado->get_future();
    // On a thread of its own, so that a fetch that never ends fails the test instead of holding it.
    std::thread busca([resultado, url = rede.api + "/gotejar/a.png", maximo] {
      resultado->set_value(loja::foto_da_api(configuracao::atual(), url, maximo, std::chrono::seconds(3)));
    });
    // PRAZO has to be longer than the 3 seconds given to the fetch, or a fetch that ends as it
    // should would be reported as endless.
    if (pronto.wait_for(teste::PRAZO) != std::future_status::ready) {
      // FAIL returns from the test, and destroying a thread that is neither joined nor detached
      // ends the whole process.
      busca.detach();
      FAIL() << "the trickling fetch never ended";
    }
    // Joined, so that the thread's own ending (OpenSSL's per-thread state) is done before the
    // process ends.
    busca.join();
    EXPECT_EQ(pronto.get(), "");
    auto p = pedidos();
    // Exactly one request: the fetch reached the network, so the empty bytes come from the bound
    // and not from a connection that never opened, and it was not tried again.
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0]["caminho"], "/gotejar/a.png");
  }
}

// Each admitted route has a route of its own on the fake network, for the page tests.
TEST_F(ComConta, CadaRotaAdmitidaTemSuaRotaNaRedeFalsa) {
  // The role is set before the sign-in; the /moderacao rows further down run under this account.
  ASSERT_TRUE(rede.controle("jogador",
                            {{"email", "ana@quorvel.test"}, {"jogador", {{"nick", "Ana"}, {"cargo", "moderador"}}}}));
  entrar_como_ana();
  ASSERT_TRUE(rede.controle("amigos", {{"escutar_ms", 50}}));
  const auto& c = configuracao::atual();
  const json nick{{"nick", "Fabi"}};
  // The rows run in order on one shared state, with no clearing between them, so moving one can
  // break another: ticket 1001 is answered, closed and later reopened, 1002 is taken and then
  // released, and Fabi is asked, answered, removed and unblocked in turn.
  struct Chamada {
    bool amigos;
    const char* metodo;
    const char* caminho;
    json corpo;
    const char* membro;  // a member the reply must hold
  } chamadas[] = {
      {true, "GET", "/amigos", json(), "amigos"},
      {true, "GET", "/amigos/online", json(), "jogadores"},
      {true, "GET", "/amigos/escutar", json(), "desde"},
      {true, "GET", "/amigos/conversa?nick=Caio", json(), "mensagens"},
      {true, "POST", "/amigos/pedir", nick, "situacao"},
      {true, "POST", "/amigos/responder", {{"nick", "Fabi"}, {"aceitar", true}}, "ok"},
      {true, "POST", "/amigos/remover", nick, "ok"},
      {true, "POST", "/amigos/bloquear", {{"nick", "Fabi"}, {"desbloquear", true}}, "ok"},
      {true, "POST", "/amigos/enviar", {{"nick", "Caio"}, {"texto", "oi"}}, "mensagem"},
      {true, "POST", "/amigos/conversa/responder", {{"nick", "Hugo"}, {"aceitar", true}}, "ok"},
      {true, "POST", "/amigos/denunciar", nick, "ok"},
      {false, "GET", "/suporte/tickets", json(), "assuntos"},
      {false, "GET", "/suporte/ticket?id=1001", json(), "mensagens"},
      {false,
       "POST",
       "/suporte/ticket/criar",
       {{"assunto", "bug"}, {"titulo", "Caiu o jogo"}, {"texto", "Na arena."}},
       "id"},
      {false, "POST", "/suporte/ticket/responder", {{"id", 1001}, {"texto", "Obrigada"}}, "ok"},
      {false, "POST", "/suporte/ticket/fechar", {{"id", 1001}}, "ok"},
      {false,
       "POST",
       "/suporte/denunciar",
       {{"nick", "Joca"}, {"motivo", "xingamento"}, {"descricao", "Xingou no chat."}},
       "id"},
      {false, "GET", "/moderacao/tickets/resumo", json(), "tickets"},
      {false, "GET", "/moderacao/tickets?filtro=todos&pagina=1&nick=Caio", json(), "total"},
      {false, "POST", "/moderacao/ticket/assumir", {{"id", 1002}}, "ok"},
      {false, "POST", "/moderacao/ticket/liberar", {{"id", 1002}}, "ok"},
      {false, "POST", "/moderacao/ticket/reabrir", {{"id", 1001}}, "ok"},
  };
  for (auto& x : chamadas) {
    auto r = x.amigos ? loja::proxy_amigos(c, x.metodo, x.caminho, x.corpo)
                      : loja::proxy_suporte(c, x.metodo, x.caminho, x.corpo);
    // The default is false, so a reply without an "ok" member fails like a refusal.
    EXPECT_EQ(r.value("ok", false), true) << x.caminho << ": " << r.dump();
    EXPECT_TRUE(r.contains(x.membro)) << x.caminho << ": " << r.dump();
  }
  auto r = loja::proxy_suporte(c, "GET", "/moderacao/tickets?filtro=todos&pagina=1&nick=Caio", json());
  // Shows that the nick filter takes effect: the rows above also opened a ticket from the
  // signed-in account, and it is not counted.
  EXPECT_EQ(r["total"], 1);
}

}  // namespace
