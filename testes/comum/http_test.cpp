/*
 * The tests send real requests through the HTTP client to a fake network and then compare two
 * things: the value the client returned and the log of requests the server received. The server
 * outlives a single test, so faults, its certificate and that log are shared state that has to be
 * cleared before a scenario is set up. A scenario runs in a fixed order: clear, install a fault,
 * send, read the log. The later tests skip the network and check the trust stores directly with
 * OpenSSL, steering them through environment variables that their fixture restores.
 */
#include "comum/http.hpp"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <openssl/pem.h>
#include <openssl/x509_vfy.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "comum/confianca.hpp"
#include "comum/json.hpp"
#include "testes/pasta_de_teste.hpp"
#include "testes/rede-falsa/rede_falsa.hpp"

namespace {

using comum::http::Cliente;
using comum::http::Falha;
using comum::http::Pedido;

class Http : public ::testing::Test {
 protected:
  testes::RedeFalsa& rede = testes::rede_falsa();
  // Faults and logged requests from an earlier test would change the counts checked later, such as
  // the three requests of the first test. A failed ASSERT here also keeps the test body from
  // running.
  void SetUp() override { ASSERT_TRUE(rede.controle("limpar")); }

  // Returned by value, so a test can shorten a timeout or drop the CA for one client without
  // touching the others. The fixed agent is what the first test looks for in the server's log.
  comum::http::Opcoes opcoes() const {
    auto o = rede.opcoes();
    o.agente = "Teste/1";
    return o;
  }
  // The "caminho" key picks the path that misbehaves and the other keys say how. It returns void
  // because the ASSERT macros need that; a failure ends this helper, not the calling test.
  void falha(const comum::json& f) const { ASSERT_TRUE(rede.controle("falha", f)); }
};

// An HTTP error status is still a successful result: 401 and 404 arrive in r->status, while the
// error side is kept for requests that got no complete answer.
TEST_F(Http, RespondeStatusCabecalhosECorpoEReusaAConexao) {
  Cliente c(opcoes());
  auto r1 = c.enviar({"GET", rede.api + "/launcher/eu", {}, {}});
  ASSERT_TRUE(r1) << r1.error().texto;
  EXPECT_EQ(r1->status, 401);
  EXPECT_EQ(r1->cabecalho("content-type"), "application/json");
  EXPECT_EQ(comum::ler_json(r1->corpo).value()["erro"], "sessao_expirada");
  auto r2 = c.enviar({"POST", rede.api + "/launcher/eu", {{"Content-Type", "text/plain"}}, "abc"});
  ASSERT_TRUE(r2);
  EXPECT_EQ(r2->status, 404);

  // A temporary client, so its connection cannot be the one held by c. Its request is the third in
  // the log, which is why p[2] is compared with p[0] below.
  auto outro = Cliente(opcoes()).enviar({"GET", rede.api + "/launcher/eu", {}, {}});
  ASSERT_TRUE(outro);
  auto p = rede.pedidos();
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0]["cabecalhos"]["user-agent"], "Teste/1");
  EXPECT_EQ(p[1]["metodo"], "POST");
  EXPECT_EQ(p[1]["corpo"], "abc");
  EXPECT_EQ(p[0]["conexao"], p[1]["conexao"]);  // one client, one connection
  EXPECT_NE(p[0]["conexao"], p[2]["conexao"]);  // another client, its own
}

// The header still says gzip although the body is already plain text, so code reading the response
// must not use that header to decide whether to decompress.
TEST_F(Http, CorpoGzipChegaDecodificado) {
  falha({{"caminho", "/launcher/eu"}, {"gzip", true}});
  auto r = Cliente(opcoes()).enviar({"GET", rede.api + "/launcher/eu", {}, {}});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->cabecalho("content-encoding"), "gzip");
  EXPECT_EQ(r->corpo, R"({"ok":false,"erro":"sessao_expirada"})");
}

TEST_F(Http, ProxyDoAmbienteEIgnorado) {
  // Port 9 on loopback is the closed port that another test here expects to fail, so a client that
  // obeyed one of these variables would fail to connect instead of getting its 401.
  for (const char* v : {"https_proxy", "HTTPS_PROXY", "http_proxy", "ALL_PROXY", "all_proxy"})
    ::setenv(v, "http://127.0.0.1:9", 1);
  auto r = Cliente(opcoes()).enviar({"GET", rede.api + "/launcher/eu", {}, {}});
  // Removed before the assertion: ASSERT_TRUE leaves the function on failure, and the variables
  // would then stay set for the tests that follow in this process.
  for (const char* v : {"https_proxy", "HTTPS_PROXY", "http_proxy", "ALL_PROXY", "all_proxy"}) ::unsetenv(v);
  ASSERT_TRUE(r) << r.error().texto;
  EXPECT_EQ(r->status, 401);
}

TEST_F(Http, FalhasDeTransporteViramValores) {
  struct Caso {
    const char* nome;
    comum::json falha;  // null: none
    // Empty stands for the fake API's /launcher/eu, the path the faults are installed on; a filled
    // value replaces the whole address.
    std::string url;
    bool ca_de_teste;
    Falha esperada;
    // Null where two texts are acceptable, in which case the loop checks for either one.
    const char* palavras;  // what the player reads
  } casos[] = {
      {"certificado de outra CA", nullptr, "", true, Falha::tls,
       "a conexão segura falhou: o certificado do servidor não foi aceito"},
      {"CA de teste não confiada", nullptr, "", false, Falha::tls,
       "a conexão segura falhou: o certificado do servidor não foi aceito"},
      {"conexão cortada", {{"caminho", "/launcher/eu"}, {"resetar", true}}, "", true, Falha::conexao, nullptr},
      {"servidor calado",
       {{"caminho", "/launcher/eu"}, {"travar", true}},
       "",
       true,
       Falha::tempo_esgotado,
       "o servidor demorou demais para responder"},
      {"corpo parado no meio",
       {{"caminho", "/launcher/eu"}, {"travar", true}, {"corpo", "{\"ok\""}},
       "",
       true,
       Falha::tempo_esgotado,
       "o servidor demorou demais para responder"},
      {"http simples", nullptr, "http://api.quorvel.test/launcher/eu", true, Falha::url_invalida, "endereço inválido"},
      {"porta fechada", nullptr, "https://127.0.0.1:9/", true, Falha::conexao, "não consegui conectar ao servidor"},
  };
  for (auto& c : casos) {
    // Without this, the foreign certificate of the first case would still be served in the third,
    // which would then report a TLS failure instead of a connection failure.
    ASSERT_TRUE(rede.controle("limpar"));
    // The certificate belongs to the whole server and not to a path, so it has its own command
    // instead of a fault. The case is found by its name: renaming the row means changing this
    // string too.
    if (std::string(c.nome) == "certificado de outra CA") {
      ASSERT_TRUE(rede.controle("certificado-estranho"));
    }
    if (!c.falha.is_null()) falha(c.falha);
    auto o = opcoes();
    // Keeps the two stalled cases short. One of them sends the start of a body first, so the limit
    // must also catch a transfer that stops after data has begun to arrive.
    o.tempo_leitura = std::chrono::seconds(1);
    // With no extra CA the client has just the system's CAs, which do not include the test one.
    if (!c.ca_de_teste) o.ca_extra.clear();
    auto r = Cliente(o).enviar({"GET", c.url.empty() ? rede.api + "/launcher/eu" : c.url, {}, {}});
    ASSERT_FALSE(r) << c.nome;
    EXPECT_EQ(r.error().falha, c.esperada) << c.nome << ": " << r.error().texto;
    EXPECT_FALSE(r.error().detalhe.empty()) << c.nome;  // libcurl's text, for the diagnostic line
    // A cut connection shows as a reset or as nothing received, as the timing falls.
    if (c.palavras) EXPECT_EQ(r.error().texto, c.palavras) << c.nome;
    else
      EXPECT_TRUE(r.error().texto == "a conexão com o servidor caiu" ||
                  r.error().texto == "o servidor fechou a conexão sem responder")
          << c.nome << ": " << r.error().texto;
  }
}

// libcurl's result codes in the player's words; its own text is for the diagnostic line.
TEST(PalavrasDoCurl, CodigosEmPortugues) {
  // An int, as the mapper takes it: a code beyond the enum's values is no CURLcode.
  struct Caso {
    int codigo;
    const char* palavras;
  } casos[] = {
      {CURLE_COULDNT_CONNECT, "não consegui conectar ao servidor"},
      {CURLE_COULDNT_RESOLVE_HOST, "não encontrei o endereço do servidor"},
      {CURLE_OPERATION_TIMEDOUT, "o servidor demorou demais para responder"},
      {CURLE_SSL_CONNECT_ERROR, "a conexão segura falhou"},
      {CURLE_RECV_ERROR, "a conexão com o servidor caiu"},
      {CURLE_OUT_OF_MEMORY, "memória insuficiente"},
      {9999, "erro de rede (código 9999)"},
  };
  // The last row takes the fallback, which puts the number itself in the text so that an unmapped
  // code can still be told apart.
  for (auto& c : casos) EXPECT_EQ(comum::http::palavras_do_curl(c.codigo), c.palavras) << c.codigo;
}

TEST_F(Http, RedirecionamentosSeguemARegraESoHttps) {
  struct Caso {
    const char* nome;
    std::string destino;
    int vezes;  // 0: the redirect repeats forever
    // What the callback answers. The "para http" row answers yes and is still refused, so the
    // callback can narrow what is followed but cannot allow plain http.
    bool regra_aceita;
    bool sucesso;
    // Read just for rows that fail; the {} in the successful rows is a filler.
    Falha falha;
    // The credential may follow a redirect within the API's own origin (/launcher/bilhete) but
    // must be dropped on the way to rede.site, even though the callback accepted that address.
    bool autorizacao_no_destino;
  } casos[] = {
      {"mesma origem", "/launcher/bilhete", 1, true, true, {}, true},
      {"outra origem", rede.site + "/destino", 1, true, true, {}, false},
      {"recusado pela regra", rede.site + "/destino", 1, false, false, Falha::redirecionamento_recusado, false},
      {"para http", "http://quorvel.test/destino", 1, true, false, Falha::redirecionamento_recusado, false},
      {"sem fim", "/launcher/eu", 0, true, false, Falha::redirecionamentos_demais, false},
  };
  for (auto& c : casos) {
    ASSERT_TRUE(rede.controle("limpar"));
    falha({{"caminho", "/launcher/eu"}, {"redirecionar", c.destino}, {"vezes", c.vezes}, {"status", 307}});
    std::vector<std::string> vistos;
    // Records the address before deciding. The later checks need exactly one entry, equal to the
    // final r->url, so the address that was judged is the one that was fetched.
    auto regra = [&](const std::string& url) {
      vistos.push_back(url);
      return c.regra_aceita;
    };
    auto r = Cliente(opcoes()).enviar({"POST", rede.api + "/launcher/eu", {{"Authorization", "Bearer segredo"}}, "{}"},
                                      regra);
    // Fatal on a mismatch, because the lines below read either r.error() or the response, and each
    // exists in just one of the two outcomes.
    ASSERT_EQ(r.has_value(), c.sucesso) << c.nome;
    if (!c.sucesso) {
      EXPECT_EQ(r.error().falha, c.falha) << c.nome;
      continue;
    }
    ASSERT_EQ(vistos.size(), 1u) << c.nome;
    auto p = rede.pedidos();
    ASSERT_EQ(p.size(), 2u) << c.nome;
    EXPECT_EQ(p[0]["cabecalhos"]["authorization"], "Bearer segredo") << c.nome;
    EXPECT_EQ(p[1]["cabecalhos"].contains("authorization"), c.autorizacao_no_destino) << c.nome;
    EXPECT_EQ(p[1]["metodo"], "POST") << c.nome;  // 307 keeps the method and body
    EXPECT_EQ(p[1]["corpo"], "{}") << c.nome;
    EXPECT_EQ(r->url, vistos[0]) << c.nome;
  }
  // Four hops are fine at the limit of five; the sixth is refused.
  int chamadas = 0;
  ASSERT_TRUE(rede.controle("limpar"));
  // The path redirects to itself five times: requests one to five get a redirect and the sixth
  // gets the usual 401. The callback runs once per hop, so chamadas ends at 5.
  falha({{"caminho", "/launcher/eu"}, {"redirecionar", "/launcher/eu"}, {"vezes", 5}});
  auto r = Cliente(opcoes()).enviar({"GET", rede.api + "/launcher/eu", {}, {}}, [&](const std::string&) {
    ++chamadas;
    return true;
  });
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 401);
  EXPECT_EQ(chamadas, 5);
}

// Unlike the 307 cases, a 303 turns the POST into a GET. Content-Type has to go along with the
// body, since it would describe content that is no longer sent. No callback is given here, and the
// redirect is still followed.
TEST_F(Http, Redirecionamento303ViraGetSemCorpo) {
  falha({{"caminho", "/launcher/entrar"}, {"redirecionar", "/launcher/eu"}, {"status", 303}});
  auto r = Cliente(opcoes()).enviar(
      {"POST", rede.api + "/launcher/entrar", {{"Content-Type", "application/json"}}, "{\"a\":1}"});
  ASSERT_TRUE(r);
  auto p = rede.pedidos();
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[1]["metodo"], "GET");
  EXPECT_EQ(p[1]["corpo"], "");
  EXPECT_FALSE(p[1]["cabecalhos"].contains("content-type"));
}

TEST_F(Http, ReceptorVeACabecaEPodeAbortar) {
  falha({{"caminho", "/grande"}, {"status", 200}, {"corpo", std::string(300000, 'x')}});
  std::size_t recebidos = 0;
  long status = 0;
  auto r = Cliente(opcoes()).enviar({"GET", rede.api + "/grande", {}, {}},
                                    [&](const comum::http::Resposta& cabeca, std::string_view pedaco) {
                                      // Taken from the head while the body is arriving. An aborted
                                      // request returns just an error, so this is the one place
                                      // the test can learn that the status was 200.
                                      status = cabeca.status;
                                      recebidos += pedaco.size();
                                      // Returning false stops the transfer. Pieces come in
                                      // whatever size the transfer delivers, so the total may pass
                                      // 1000 before the stop, and the test does not check an exact
                                      // count.
                                      return recebidos < 1000;
                                    });
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().falha, Falha::abortado);
  EXPECT_EQ(status, 200);

  falha({{"caminho", "/grande"}, {"status", 200}, {"corpo", std::string(300000, 'y')}});
  // The counter is captured by reference in both callbacks, so bytes left from the aborted
  // transfer would break the exact 300000 below.
  recebidos = 0;
  auto inteiro = Cliente(opcoes()).enviar({"GET", rede.api + "/grande", {}, {}},
                                          [&](const comum::http::Resposta&, std::string_view pedaco) {
                                            recebidos += pedaco.size();
                                            return true;
                                          });
  ASSERT_TRUE(inteiro);
  EXPECT_EQ(recebidos, 300000u);
  // With a receiver, the bytes go to it alone and corpo stays empty; a caller that needs the body
  // afterwards has to keep it.
  EXPECT_TRUE(inteiro->corpo.empty());
}

// Trusting one CA in a client never makes another client trust it, and clients on several
// threads shake hands at once (each on its own store; ThreadSanitizer's build checks it).
TEST_F(Http, ConfiancaPorCaExtraEmConexoesParalelas) {
  struct Caso {
    const char* nome;
    std::string ca_extra;
    bool servidor_estranho;  // the server presents the untrusted CA's certificate
    bool aceita;
  } casos[] = {
      {"CA de teste, servidor de teste", rede.ca, false, true},
      {"CA de teste, servidor de outra CA", rede.ca, true, false},
      {"outra CA, servidor de teste", rede.ca_outra, false, false},
      {"outra CA, servidor de outra CA", rede.ca_outra, true, true},
      {"só o sistema, servidor de teste", "", false, false},
  };
  // The order matters too: the last row runs after earlier clients trusted each of the two CAs, so
  // trust leaking between clients would make it succeed.
  for (auto& c : casos) {
    ASSERT_TRUE(rede.controle("limpar"));
    if (c.servidor_estranho) {
      ASSERT_TRUE(rede.controle("certificado-estranho"));
    }
    auto o = opcoes();
    o.ca_extra = c.ca_extra;
    auto r = Cliente(o).enviar({"GET", rede.api + "/launcher/eu", {}, {}});
    EXPECT_EQ(r.has_value(), c.aceita) << c.nome;
    if (!r) {
      EXPECT_EQ(r.error().falha, Falha::tls) << c.nome << ": " << r.error().texto;
    }
  }

  // Also empties the log, so the final count covers just the 6 * 4 = 24 parallel requests.
  ASSERT_TRUE(rede.controle("limpar"));
  constexpr int kLinhas = 6, kClientes = 4;
  // One slot per request, allocated before the threads start. Thread i writes at i * kClientes +
  // k, so thread 2's last client writes slot 11; no slot is shared and no lock is needed.
  std::vector<long> status(kLinhas * kClientes, 0);
  std::vector<std::jthread> linhas;
  for (int i = 0; i < kLinhas; ++i)
    linhas.emplace_back([&, i] {
      for (int k = 0; k < kClientes; ++k) {
        auto r = Cliente(opcoes()).enviar({"GET", rede.api + "/launcher/eu", {}, {}});
        status[i * kClientes + k] = r ? r->status : -1;
      }
    });
  // Destroying a jthread joins it, so the results are complete before they are read. Without this
  // the loop below would race with the writers.
  linhas.clear();
  for (long s : status) EXPECT_EQ(s, 401);
  EXPECT_EQ(rede.pedidos().size(), status.size());
}

// Passes no intermediate certificates, so the chain must be built from the certificate and the
// store alone. Both arguments stay the caller's. X509_verify_cert can also return a negative value
// on error, hence the comparison with 1.
bool verifica(X509_STORE* loja, X509* cert) {
  X509_STORE_CTX* ctx = X509_STORE_CTX_new();
  X509_STORE_CTX_init(ctx, loja, cert, nullptr);
  bool ok = X509_verify_cert(ctx) == 1;
  X509_STORE_CTX_free(ctx);
  return ok;
}

// The caller owns the certificates and must release each with X509_free. Reading stops at the
// first block that cannot be parsed, which includes the end of the file, and a file that does not
// open gives an empty vector, so callers check the size before indexing.
std::vector<X509*> ler_certificados(const std::string& arquivo) {
  std::vector<X509*> v;
  if (FILE* f = std::fopen(arquivo.c_str(), "r")) {
    while (X509* x = PEM_read_X509(f, nullptr, nullptr, nullptr)) v.push_back(x);
    std::fclose(f);
  }
  return v;
}

// The certificates a store holds itself (the bundle's; the hashed folder's come later, one by
// one, as verifications look them up).
std::set<X509*> certificados_da_loja(X509_STORE* loja) {
  // The set compares addresses, not contents, so two equal sets mean the very same X509 objects.
  // The pointers are borrowed and stay valid only while something still holds those certificates.
  // Store entries of another kind, such as revocation lists, give null and are skipped.
  std::set<X509*> r;
  STACK_OF(X509_OBJECT)* objetos = X509_STORE_get0_objects(loja);
  for (int i = 0; i < sk_X509_OBJECT_num(objetos); ++i)
    if (X509* x = X509_OBJECT_get0_X509(sk_X509_OBJECT_value(objetos, i))) r.insert(x);
  return r;
}

// The system's CA folder and bundle as the environment names them, given back after each test.
class LojaDeConfianca : public ::testing::Test {
 protected:
  void TearDown() override {
    // An empty optional means the variable was not set, which is restored by removing it; setting
    // it to "" would be a different state. This runs even when an ASSERT ended the test early.
    for (auto& [nome, valor] : antes_)
      if (valor) ::setenv(nome, valor->c_str(), 1);
      else ::unsetenv(nome);
  }
  static void definir(const char* nome, const std::string& valor) { ASSERT_EQ(::setenv(nome, valor.c_str(), 1), 0); }

 private:
  // Copies the value, because the pointer from getenv may stop being valid once setenv changes the
  // variable.
  static std::optional<std::string> ler(const char* nome) {
    const char* v = std::getenv(nome);
    return v ? std::optional<std::string>(v) : std::nullopt;
  }
  // Filled while the fixture is constructed, before the test body can change the variables. The
  // names come from OpenSSL, so they are the ones it reads itself.
  std::vector<std::pair<const char*, std::optional<std::string>>> antes_ = {
      {X509_get_default_cert_dir_env(), ler(X509_get_default_cert_dir_env())},
      {X509_get_default_cert_file_env(), ler(X509_get_default_cert_file_env())},
  };
};

// The production configuration (no extra CA) verifies against the system's CAs.
TEST_F(LojaDeConfianca, SemCaExtraEaDoSistema) {
  auto sistema = comum::http::loja_de_confianca("");
  ASSERT_NE(sistema, nullptr);
  auto raizes = ler_certificados(X509_get_default_cert_file());
  ASSERT_GT(raizes.size(), 50u);
  size_t confiadas = 0;
  for (X509* x : raizes) {
    confiadas += verifica(sistema.get(), x);
    X509_free(x);
  }
  // Integer arithmetic: with 140 roots the bound is 126, so at least 127 have to verify.
  EXPECT_GT(confiadas, raizes.size() * 9 / 10);  // the few left out are expired roots

  auto teste = ler_certificados(testes::rede_falsa().ca);
  ASSERT_EQ(teste.size(), 1u);
  EXPECT_FALSE(verifica(sistema.get(), teste[0]));
  // The returned store is a temporary that lives until the end of this statement, long enough for
  // get() to be used inside the call.
  EXPECT_TRUE(verifica(comum::http::loja_de_confianca(testes::rede_falsa().ca).get(), teste[0]));
  X509_free(teste[0]);
}

// The folder is used only when it can give a CA (links named after subject hashes); a folder
// that is missing, empty or without such links leaves the bundle to answer.
TEST_F(LojaDeConfianca, PastaSemLinksDeHashCaiNoArquivo) {
  namespace fs = std::filesystem;
  auto teste = ler_certificados(testes::rede_falsa().ca);
  ASSERT_EQ(teste.size(), 1u);
  char hash[16];
  // OpenSSL finds a CA in a folder by file name: the subject hash as eight hex digits, then a dot
  // and a counter. A hash of 0x1a2b3c gives "001a2b3c.0", ten characters that fit in the buffer.
  std::snprintf(hash, sizeof hash, "%08lx.0", X509_subject_name_hash(teste[0]));
  testes::PastaDeTeste pasta("confianca");
  const fs::path vazia = pasta.caminho() / "vazia", outra = pasta.caminho() / "outra",
                 com_hash = pasta.caminho() / "com-hash";
  fs::create_directories(vazia);
  fs::create_directories(outra);
  std::ofstream(outra / "leia-me.txt") << "nada";
  fs::create_directories(com_hash);
  fs::create_symlink(testes::rede_falsa().ca, com_hash / hash);
  struct Caso {
    const char* nome;
    // The rows isolate the source of trust. In the first three the folder has nothing to offer, so
    // only the bundle can explain a success; in the fourth the bundle does not exist, so only the
    // link can.
    fs::path pasta, arquivo;
    bool confia;
  } casos[] = {
      {"sem pasta", pasta.caminho() / "nenhuma", testes::rede_falsa().ca, true},
      {"pasta vazia", vazia, testes::rede_falsa().ca, true},
      {"pasta sem links de hash", outra, testes::rede_falsa().ca, true},
      {"pasta com o link", com_hash, pasta.caminho() / "sem-arquivo.pem", true},
      // A folder that gives CAs is the system's list: the bundle is not read beside it.
      {"pasta do sistema", X509_get_default_cert_dir(), testes::rede_falsa().ca, false},
  };
  for (auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // Set before each store is built: the cases share one process, so the store has to follow the
    // variables as they are at that call, not as they were at the first one.
    definir(X509_get_default_cert_dir_env(), c.pasta);
    definir(X509_get_default_cert_file_env(), c.arquivo);
    auto loja = comum::http::loja_de_confianca("");
    ASSERT_NE(loja, nullptr);
    EXPECT_EQ(verifica(loja.get(), teste[0]), c.confia);
  }
  X509_free(teste[0]);
}

// Without the folder, the bundle is parsed once: every client's store holds the same
// certificates, and stores built and used on several threads at once all verify.
TEST_F(LojaDeConfianca, ArquivoLidoUmaVezParaTodosOsClientes) {
  definir(X509_get_default_cert_dir_env(), "/nenhuma/pasta");
  // Names OpenSSL's built-in path explicitly, so that a value inherited from outside cannot make
  // the stores read a different bundle from the one parsed below.
  definir(X509_get_default_cert_file_env(), X509_get_default_cert_file());
  auto uma = comum::http::loja_de_confianca(testes::rede_falsa().ca);
  auto outra = comum::http::loja_de_confianca(testes::rede_falsa().ca);
  ASSERT_NE(uma, nullptr);
  ASSERT_NE(outra, nullptr);
  const auto certificados = certificados_da_loja(uma.get());
  EXPECT_GT(certificados.size(), 50u);
  // Equality of addresses: both stores hold the same parsed objects, where a second parse would
  // have produced different pointers.
  EXPECT_EQ(certificados_da_loja(outra.get()), certificados);

  auto raizes = ler_certificados(X509_get_default_cert_file());
  auto teste = ler_certificados(testes::rede_falsa().ca);
  // Picks the first root that verifies, since an expired one would fail in the threads for a
  // reason unrelated to sharing.
  auto confiada = std::find_if(raizes.begin(), raizes.end(), [&](X509* x) { return verifica(uma.get(), x); });
  ASSERT_NE(confiada, raizes.end());
  ASSERT_EQ(teste.size(), 1u);
  // Each thread verifies certificates of its own, as each TLS connection parses its peer's: a
  // certificate being verified gets its extensions cached, a write, so only the stores' CAs are
  // shared between the threads.
  struct Folhas {
    X509* teste;
    X509* raiz;
  };
  std::vector<Folhas> folhas;
  for (int i = 0; i < 4; ++i) folhas.push_back({X509_dup(teste[0]), X509_dup(*confiada)});
  // Ints and not bools: vector<bool> packs its elements, so threads writing neighbouring ones
  // would race. Each thread stores one point for the test CA and one for the system root, hence
  // the expected 2.
  std::vector<int> confiadas(4, 0);
  {
    std::vector<std::jthread> linhas;
    for (int i = 0; i < 4; ++i)
      linhas.emplace_back([&, i] {
        auto loja = comum::http::loja_de_confianca(testes::rede_falsa().ca);
        confiadas[i] = (loja && verifica(loja.get(), folhas[i].teste)) + (loja && verifica(loja.get(), folhas[i].raiz));
      });
  }
  EXPECT_EQ(confiadas, std::vector<int>(4, 2));
  for (auto& f : folhas) {
    X509_free(f.teste);
    X509_free(f.raiz);
  }
  // Freed after the threads have joined and the copies were made, because confiada points into
  // this vector.
  for (X509* x : raizes) X509_free(x);
  X509_free(teste[0]);
}

// Scheme and host become lower case, the path and query go, and port 443 is dropped because https
// implies it, while 8443 stays. Two spellings of one origin therefore compare equal as strings,
// and text that is not a URL gives no origin at all.
TEST(Origem, NormalizaEsquemaHostEPorta) {
  EXPECT_EQ(comum::http::origem_de("HTTPS://Api.Quorvel.TEST/a?b"), "https://api.quorvel.test");
  EXPECT_EQ(comum::http::origem_de("https://a.test:443/"), "https://a.test");
  EXPECT_EQ(comum::http::origem_de("https://a.test:8443/"), "https://a.test:8443");
  EXPECT_EQ(comum::http::origem_de("não é url"), std::nullopt);
}

}  // namespace
