// The updater plug-in against the fake network's release routes: versions, endpoint order,
// bad manifests, signatures made by Debian's minisign, and what an install leaves behind.
#include <gtest/gtest.h>

#include <fcntl.h>

#include <cstdio>
#include <cstdlib>
#include <tuple>

#include "casca/atualizador.hpp"
#include "casca/minisign.hpp"
#include "comum/cripto.hpp"
#include "testes/casca/atualizacao_teste.hpp"

namespace {

using casca::atualizador::Atualizador;
using comum::json;
namespace fs = std::filesystem;

const std::string API = "https://api.quorvel.test/baixar/v2/latest.json";
const std::string SITE = "https://quorvel.test/baixar/v2/latest.json";

TEST(Versoes, LeituraSemantica) {
  struct Caso {
    const char* texto;
    bool valida;
    std::uint64_t maior, menor, correcao;
    const char* pre;
    const char* build;
  } casos[] = {
      {"1.20.0", true, 1, 20, 0, "", ""},
      {"0.0.0", true, 0, 0, 0, "", ""},
      {"1.20.0-beta", true, 1, 20, 0, "beta", ""},
      {"1.20.0-rc.1+build.007", true, 1, 20, 0, "rc.1", "build.007"},
      {"2.0.0+x-y", true, 2, 0, 0, "", "x-y"},
      {"18446744073709551615.0.1", true, 18446744073709551615u, 0, 1, "", ""},
      {"1.20", false, 0, 0, 0, "", ""},
      {"1.20.0.1", false, 0, 0, 0, "", ""},
      {"v1.20.0", false, 0, 0, 0, "", ""},
      {"01.20.0", false, 0, 0, 0, "", ""},
      {"1.20.0-", false, 0, 0, 0, "", ""},
      {"1.20.0-01", false, 0, 0, 0, "", ""},
      {"1.20.0-a..b", false, 0, 0, 0, "", ""},
      {"1.20.0+", false, 0, 0, 0, "", ""},
      {"1.20.0-beta_2", false, 0, 0, 0, "", ""},
      {"18446744073709551616.0.0", false, 0, 0, 0, "", ""},
      {"", false, 0, 0, 0, "", ""},
  };
  for (auto& c : casos) {
    auto v = casca::atualizador::ler_versao(c.texto);
    ASSERT_EQ(v.has_value(), c.valida) << c.texto;
    if (!v) continue;
    EXPECT_EQ(std::tie(v->maior, v->menor, v->correcao), std::tie(c.maior, c.menor, c.correcao)) << c.texto;
    EXPECT_EQ(v->pre, c.pre) << c.texto;
    EXPECT_EQ(v->build, c.build) << c.texto;
  }
}

TEST(Minisign, ChavesEAssinaturasMalformadas) {
  const std::string chave_boa =
      "untrusted comment: minisign public key DBC5AE1A1ACE0877\n"
      "RWR3CM4aGq7F296NvG0MO+GmqfEv49I/zRbA3MHpRf7NVuHrkQ02gQwp\n";
  auto c = casca::minisign::ler_chave_publica(chave_boa);
  ASSERT_TRUE(c) << c.error();
  EXPECT_EQ(casca::minisign::id_em_texto(c->id), "DBC5AE1A1ACE0877");
  EXPECT_TRUE(casca::minisign::ler_chave_publica_base64(comum::base64(chave_boa)));

  for (const std::string& ruim : {
           std::string("RWR3CM4aGq7F296NvG0MO+GmqfEv49I/zRbA3MHpRf7NVuHrkQ02gQwp\n"),  // no comment line
           std::string("untrusted comment: x\nRWR3CM4aGq7F296NvG0MO+GmqfEv49I/zRbA3MHpRf7NVuHrkQ02\n"),
           std::string("untrusted comment: x\nRWR3CM4aGq7F296NvG0MO+GmqfEv49I/zRbA3MHpRf7NVuHrkQ02gQwp!\n"),
           // The same bytes with another algorithm name ("ED" is for signatures only).
           std::string("untrusted comment: x\nRUR3CM4aGq7F296NvG0MO+GmqfEv49I/zRbA3MHpRf7NVuHrkQ02gQwp\n"),
       })
    EXPECT_FALSE(casca::minisign::ler_chave_publica(ruim)) << ruim;
  EXPECT_FALSE(casca::minisign::ler_chave_publica_base64("não é base64"));

  const std::string linha_sig =
      "RUR3CM4aGq7F28qxU04YPtXieH7LNHcMsZiRtRJA6/lRuPV2tO1md8ANzJA3eVEZmUP4FmTtltgoFmMtg22fgCM/uMObFAwoFgU=";
  const std::string global = "vNO0BQRuzuBWVKualcGsO9/lYP3rSEa7v3Df05QuptgZVocBOGmb7a3x6gCjr8tsgT2gerOEpht4K23oLEONAA==";
  auto s = casca::minisign::ler_assinatura("untrusted comment: a\n" + linha_sig + "\ntrusted comment: arquivo f\n" +
                                           global + "\n");
  ASSERT_TRUE(s) << s.error();
  EXPECT_TRUE(s->prehash);
  EXPECT_EQ(s->comentario_confiavel, "arquivo f");
  // The key above made that signature of "hello\n"; one byte more and it no longer holds.
  EXPECT_TRUE(casca::minisign::verificar(*c, *s, "hello\n"));
  EXPECT_FALSE(casca::minisign::verificar(*c, *s, "hello!\n"));
  for (const std::string& ruim : {
           "untrusted comment: a\n" + linha_sig + "\n" + global + "\n",                         // no trusted line
           "untrusted comment: a\n" + linha_sig + "\ncomment: x\n" + global + "\n",             // wrong prefix
           "untrusted comment: a\n" + linha_sig.substr(4) + "\ntrusted comment: x\n" + global,  // short
           "untrusted comment: a\n" + linha_sig + "\ntrusted comment: x\n" + global.substr(4),
       })
    EXPECT_FALSE(casca::minisign::ler_assinatura(ruim)) << ruim;
}

class Plugin : public testes::ComAtualizacao {
 protected:
  casca::atualizador::Ajustes ajustes() {
    casca::atualizador::Ajustes a;
    a.config.endpoints = {API, SITE};
    a.config.chave_publica = chave();
    a.config.modo_instalacao = "passive";
    a.versao_atual = "1.20.0";
    a.produto = "quorvel";
    a.http = rede.opcoes();
    // Any other version is an update, as the launcher decides.
    a.comparador = [](const casca::atualizador::Versao& x, const casca::atualizador::Versao& y) {
      return std::tie(x.maior, x.menor, x.correcao, x.pre, x.build) !=
             std::tie(y.maior, y.menor, y.correcao, y.pre, y.build);
    };
    a.antes_de_sair = [this] { passos.push_back("limpou"); };
    a.fim = fim();
    return a;
  }
  Atualizador montar() {
    auto a = Atualizador::montar(ajustes());
    if (!a) {
      std::fprintf(stderr, "montar: %s\n", a.error().c_str());
      std::abort();
    }
    return std::move(*a);
  }
  // Publishes a release and checks for it; the release must be offered.
  casca::atualizador::Lancamento oferecida(const json& roteiro) {
    publicar(roteiro);
    auto r = montar().verificar();
    EXPECT_TRUE(r && *r) << (r ? "sem atualização" : r.error());
    return r && *r ? **r : casca::atualizador::Lancamento{};
  }
  std::vector<std::string> manifestos_pedidos() {
    std::vector<std::string> v;
    for (auto& p : rede.pedidos())
      if (p.value("caminho", "") == "/baixar/v2/latest.json") v.push_back(p.value("host", ""));
    return v;
  }
};

TEST_F(Plugin, MontagemRecusaAjustesInutilizaveis) {
  struct Caso {
    const char* nome;
    std::function<void(casca::atualizador::Ajustes&)> mexer;
    const char* erro;
  } casos[] = {
      {"sem endpoints", [](auto& a) { a.config.endpoints.clear(); }, "sem endereços"},
      {"endpoint http", [](auto& a) { a.config.endpoints[1] = "http://quorvel.test/x.json"; }, "fora de https"},
      {"chave vazia", [](auto& a) { a.config.chave_publica.clear(); }, "chave de atualização inválida"},
      {"chave cortada", [](auto& a) { a.config.chave_publica.resize(100); }, "chave de atualização inválida"},
      {"versão", [](auto& a) { a.versao_atual = "1.20"; }, "versão atual inválida"},
      {"sem comparador", [](auto& a) { a.comparador = nullptr; }, "comparador"},
      {"sem limpeza", [](auto& a) { a.antes_de_sair = nullptr; }, "limpeza"},
  };
  for (auto& c : casos) {
    auto a = ajustes();
    c.mexer(a);
    auto r = Atualizador::montar(std::move(a));
    ASSERT_FALSE(r) << c.nome;
    EXPECT_NE(r.error().find(c.erro), std::string::npos) << c.nome << ": " << r.error();
  }
}

TEST_F(Plugin, QualquerOutraVersaoEUmaAtualizacao) {
  struct Caso {
    const char* versao;
    bool oferecida;
  } casos[] = {
      {"1.20.0", false},  {"1.20.1", true}, {"1.19.9", true}, {"1.20.0-beta", true},
      {"1.20.0+7", true}, {"2.0.0", true},  {"0.1.0", true},
  };
  for (auto& c : casos) {
    publicar({{"versao", c.versao}, {"notas", nullptr}});
    auto r = montar().verificar();
    ASSERT_TRUE(r) << c.versao << ": " << r.error();
    ASSERT_EQ(r->has_value(), c.oferecida) << c.versao;
    if (!c.oferecida) continue;
    EXPECT_EQ((*r)->versao, c.versao);
    EXPECT_EQ((*r)->notas, std::nullopt);
    EXPECT_TRUE((*r)->url.starts_with("https://quorvel.test/baixar/v2/artefatos/")) << (*r)->url;
  }
}

TEST_F(Plugin, EndpointsNaOrdemEOSegundoSoQuandoOPrimeiroFalha) {
  publicar({{"versao", "1.20.1"}, {"notas", "Notas."}});
  auto r = montar().verificar();
  ASSERT_TRUE(r && *r);
  EXPECT_EQ((*r)->notas, "Notas.");
  EXPECT_EQ(manifestos_pedidos(), (std::vector<std::string>{"api.quorvel.test"}));

  ASSERT_TRUE(rede.controle("limpar"));
  publicar({{"versao", "1.20.1"}, {"fora", {"api"}}});
  r = montar().verificar();
  ASSERT_TRUE(r && *r) << (r ? "nada" : r.error());
  EXPECT_EQ(manifestos_pedidos(), (std::vector<std::string>{"api.quorvel.test", "quorvel.test"}));

  // Both down: one error that names each endpoint.
  publicar({{"versao", "1.20.1"}, {"fora", {"api", "site"}}});
  r = montar().verificar();
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find(API + ": "), std::string::npos) << r.error();
  EXPECT_NE(r.error().find("; " + SITE + ": "), std::string::npos) << r.error();
}

// A manifest host that accepts and never answers, or trickles the manifest, holds the check
// only as long as its bounds: each endpoint, then all of them together. Each outcome follows
// from the bounds alone (the trickled manifest never arrives inside them), not from how fast
// the machine is: the check's clock stands still, so only a request that ran to the check's
// end can leave the next endpoint no time.
TEST_F(Plugin, VerificacaoTemPrazoPorEnderecoEEmTudo) {
  using std::chrono::milliseconds;
  struct Caso {
    const char* nome;
    json roteiro;
    bool segurar_api;  // the API host accepts the manifest request and never answers
    casca::atualizador::PrazosDaVerificacao prazos;
    const char* erro_api;              // in the error after "<API>: ", nullptr: the release is offered
    const char* erro_site;             // after "<SITE>: "
    std::vector<std::string> pedidos;  // the hosts asked for the manifest
  } casos[] = {
      {"a API segura, o site responde",
       {{"versao", "1.20.1"}},
       true,
       {milliseconds(3000), milliseconds(60'000)},
       nullptr,
       nullptr,
       {"api.quorvel.test", "quorvel.test"}},
      {"os dois gotejam",
       {{"versao", "1.20.1"}, {"gotejar", {{"api", 100}, {"site", 100}}}},
       false,
       {milliseconds(1000), milliseconds(60'000)},
       "o servidor não respondeu em 1000 ms",
       "o servidor não respondeu em 1000 ms",
       {"api.quorvel.test", "quorvel.test"}},
      {"o total acaba no primeiro",
       {{"versao", "1.20.1"}, {"gotejar", {{"api", 100}, {"site", 100}}}},
       false,
       {milliseconds(60'000), milliseconds(1500)},
       "sem tempo: a verificação passou de 1500 ms",
       "sem tempo: a verificação passou de 1500 ms",
       {"api.quorvel.test"}},
  };
  for (auto& c : casos) {
    SCOPED_TRACE(c.nome);
    ASSERT_TRUE(rede.controle("limpar"));
    if (c.segurar_api) {
      ASSERT_TRUE(rede.controle(
          "falha",
          {{"caminho", "/baixar/v2/latest.json"}, {"host", "api.quorvel.test"}, {"travar", true}, {"vezes", 0}}));
    }
    publicar(c.roteiro);
    auto a = ajustes();
    a.prazos = c.prazos;
    a.relogio = [zero = std::chrono::steady_clock::now()] { return zero; };
    auto at = Atualizador::montar(std::move(a));
    ASSERT_TRUE(at) << at.error();
    auto r = at->verificar();
    EXPECT_EQ(manifestos_pedidos(), c.pedidos);
    if (!c.erro_api) {
      ASSERT_TRUE(r && *r) << (r ? "nada" : r.error());
      EXPECT_EQ((*r)->versao, "1.20.1");
      continue;
    }
    ASSERT_FALSE(r) << "a versão chegou inteira";
    EXPECT_EQ(r.error(), API + ": " + c.erro_api + "; " + SITE + ": " + c.erro_site);
  }
  ASSERT_TRUE(rede.controle("limpar"));
}

// No request starts with less than the floor of the check's total left; time moves on a
// clock of the test's once the first endpoint (down) was asked.
TEST_F(Plugin, VerificacaoSemOPisoDoTotalNaoComecaPedido) {
  using std::chrono::milliseconds;
  const std::string caiu = API + ": a conexão com o servidor caiu ou não abriu";
  struct Caso {
    milliseconds gasto;     // on the clock once the API was asked
    const char* erro_site;  // nullptr: the site is asked and the release offered
  } casos[] = {
      {milliseconds(0), nullptr},
      {milliseconds(30'000), nullptr},  // exactly the floor left
      {milliseconds(30'001), "sem tempo: restavam 29999 ms dos 60000 ms da verificação"},
      {milliseconds(60'000), "sem tempo: a verificação passou de 60000 ms"},
  };
  for (auto& c : casos) {
    SCOPED_TRACE(c.gasto.count());
    ASSERT_TRUE(rede.controle("limpar"));
    publicar({{"versao", "1.20.1"}, {"fora", {"api"}}});
    auto a = ajustes();
    a.prazos = {milliseconds(60'000), milliseconds(60'000), milliseconds(30'000)};
    const auto zero = std::chrono::steady_clock::now();
    a.relogio = [&] { return zero + (manifestos_pedidos().empty() ? milliseconds(0) : c.gasto); };
    auto at = Atualizador::montar(std::move(a));
    ASSERT_TRUE(at) << at.error();
    auto r = at->verificar();
    if (!c.erro_site) {
      ASSERT_TRUE(r && *r) << (r ? "nada" : r.error());
      EXPECT_EQ(manifestos_pedidos(), (std::vector<std::string>{"api.quorvel.test", "quorvel.test"}));
      continue;
    }
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), caiu + "; " + SITE + ": " + c.erro_site);
    EXPECT_EQ(manifestos_pedidos(), (std::vector<std::string>{"api.quorvel.test"}));
  }
  ASSERT_TRUE(rede.controle("limpar"));
}

// The check's bounds are not the download's: a release that arrives slowly but steadily is
// installed, and only a stall (the read time-out) ends the download.
TEST_F(Plugin, DownloadSoParaQuandoTrava) {
  using std::chrono::milliseconds;
  const std::string novo(800, 'd');
  auto l = oferecida({{"versao", "1.20.1"}, {"artefato", novo}, {"gotejarArtefato", 20}});
  auto a = ajustes();
  a.prazos = {milliseconds(300), milliseconds(300)};
  auto at = Atualizador::montar(std::move(a));
  ASSERT_TRUE(at) << at.error();
  auto r = at->instalar(l, {});
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(conteudo(exe), novo);

  passos.clear();
  ASSERT_TRUE(comum::gravar_arquivo(exe, ANTIGO));
  fs::permissions(exe, MODO_ANTIGO);
  l = oferecida({{"versao", "1.20.1"}, {"artefato", novo}});
  ASSERT_TRUE(rede.controle(
      "falha", {{"caminho", "/baixar/v2/artefatos/quorvel-1.20.1-linux-x86_64"}, {"travar", true}, {"corpo", "meio"}}));
  a = ajustes();
  a.http.tempo_leitura = std::chrono::seconds(1);
  at = Atualizador::montar(std::move(a));
  ASSERT_TRUE(at) << at.error();
  r = at->instalar(l, {});
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().starts_with("o download da atualização falhou: ")) << r.error();
  intacto();
}

// A host that trickles below the floor ends the download with the cause in Portuguese; the
// launcher stays as it was.
TEST_F(Plugin, DownloadAbaixoDoPisoFalha) {
  struct Caso {
    const char* nome;
    std::size_t tamanho;
    int gota_ms;  // 8 bytes each
    casca::atualizador::RitmoDoDownload ritmo;
    const char* erro;
  } casos[] = {
      // Small enough that a download without the rules ends (installed) in 20 s or less.
      {"2 bytes/s",
       40,
       4000,
       {.janela = std::chrono::seconds(1)},
       "o download da atualização falhou: o servidor não mandou a atualização a tempo"},
      {"16 bytes/s",
       160,
       500,
       {.janela = std::chrono::seconds(2)},
       "o download da atualização falhou: o servidor mandou menos de 1024 bytes/s por 2 s"},
  };
  for (auto& c : casos) {
    SCOPED_TRACE(c.nome);
    auto l =
        oferecida({{"versao", "1.20.1"}, {"artefato", std::string(c.tamanho, 't')}, {"gotejarArtefato", c.gota_ms}});
    auto a = ajustes();
    a.ritmo = c.ritmo;
    auto at = Atualizador::montar(std::move(a));
    ASSERT_TRUE(at) << at.error();
    auto r = at->instalar(l, {});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), c.erro);
    intacto();
  }
}

// The floor is all that bounds a transfer: one that keeps it runs to its end however long it
// takes. On the test's clock the trickle below comes at twice the floor, 8 KiB in 64 s: more
// than a bound of a minute plus the length at 16 KiB/s would have allowed.
TEST_F(Plugin, DownloadLentoNoPisoTermina) {
  using namespace std::chrono;
  const std::string novo(8 << 10, 'l');
  auto l = oferecida({{"versao", "1.20.1"}, {"artefato", novo}, {"gotejarArtefato", 1}});
  auto a = ajustes();
  a.ritmo = {.taxa_minima = 64, .janela = seconds(15)};
  std::uint64_t chegou = 0;
  const auto zero = steady_clock::now();
  a.relogio = [&] { return zero + milliseconds(chegou * 1000 / 128); };
  auto at = Atualizador::montar(std::move(a));
  ASSERT_TRUE(at) << at.error();
  auto r = at->instalar(l, [&](std::size_t n, std::optional<std::uint64_t>) { chegou += n; });
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(conteudo(exe), novo);
  EXPECT_EQ(chegou, novo.size());
}

// A host that sends the head and a few bytes, then nothing, is ended by the floor on a timer:
// no byte arrives to trigger the check, and on the test's clock each look after the first
// bytes takes 10 s.
TEST_F(Plugin, DownloadParadoAcabaPeloRelogio) {
  using namespace std::chrono;
  auto l = oferecida({{"versao", "1.20.1"}});
  ASSERT_TRUE(rede.controle(
      "falha", {{"caminho", "/baixar/v2/artefatos/quorvel-1.20.1-linux-x86_64"}, {"travar", true}, {"corpo", "meio"}}));
  auto a = ajustes();
  a.http.tempo_leitura = minutes(10);  // libcurl's own stall bound stays out of the way
  auto t = steady_clock::now();
  bool chegou = false;
  a.relogio = [&] { return chegou ? t += seconds(10) : t; };
  auto at = Atualizador::montar(std::move(a));
  ASSERT_TRUE(at) << at.error();
  auto r = at->instalar(l, [&](std::size_t, std::optional<std::uint64_t>) { chegou = true; });
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "o download da atualização falhou: o servidor mandou menos de 1024 bytes/s por 15 s");
  intacto();
  ASSERT_TRUE(rede.controle("limpar"));
}

TEST_F(Plugin, ManifestoRuimEFalhaDeVerificacaoNuncaInstalacao) {
  struct Caso {
    const char* nome;
    json roteiro;
    const char* erro;
  } casos[] = {
      {"não é JSON", {{"manifesto", "{\"versao\": \"1.20.1\""}}, "não é um objeto JSON"},
      {"lista", {{"manifesto", json::array()}}, "não é um objeto JSON"},
      {"sem a plataforma",
       {{"versao", "1.20.1"}, {"plataforma", "windows-x86_64"}},
       "não traz a plataforma linux-x86_64"},
      {"http", {{"versao", "1.20.1"}, {"url", "http://quorvel.test/baixar/v2/artefatos/x"}}, "fora de https: http://"},
      {"não é URL", {{"versao", "1.20.1"}, {"url", "quorvel"}}, "fora de https"},
      {"versão ruim", {{"versao", "1.20"}}, "versão válida"},
      {"sem versão", {{"manifesto", {{"plataformas", json::object()}}}}, "versão válida"},
      {"notas número", {{"versao", "1.20.1"}, {"notas", 3}}, "notas"},
      {"assinatura ruim",
       {{"manifesto",
         {{"versao", "1.20.1"},
          {"plataformas", {{"linux-x86_64", {{"url", "https://quorvel.test/a"}, {"assinatura", "x"}}}}}}}},
       "assinatura do minisign malformada"},
  };
  for (auto& c : casos) {
    ASSERT_TRUE(rede.controle("limpar"));
    publicar(c.roteiro);
    auto r = montar().verificar();
    ASSERT_FALSE(r) << c.nome;
    // Both endpoints served the same bad manifest, and each one is named.
    EXPECT_NE(r.error().find(API + ": "), std::string::npos) << c.nome << ": " << r.error();
    EXPECT_NE(r.error().find(c.erro), std::string::npos) << c.nome << ": " << r.error();
    EXPECT_EQ(downloads(), 0u) << c.nome;
  }
  intacto();
}

TEST_F(Plugin, InstalacaoTrocaOExecutavelEPassaAVez) {
  // The prehashed form is minisign's default; -l signs the file itself.
  for (bool legado : {false, true}) {
    SCOPED_TRACE(legado ? "legado" : "prehash");
    passos.clear();
    ASSERT_TRUE(comum::gravar_arquivo(exe, ANTIGO));
    std::string novo = "#!/bin/sh\necho versao nova\n" + std::string(300'000, '#') + "\n";
    auto l = oferecida({{"versao", "1.20.1"}, {"artefato", novo}, {"legado", legado}});
    std::vector<std::pair<std::size_t, std::optional<std::uint64_t>>> progresso;
    auto r = montar().instalar(l, [&](std::size_t n, std::optional<std::uint64_t> t) { progresso.emplace_back(n, t); });
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(conteudo(exe), novo);
    EXPECT_EQ(fs::status(exe).permissions(), MODO_ANTIGO);
    EXPECT_FALSE(fs::exists(fs::path(exe).concat(".novo")));
    // Started once this process ends: after the shell's clean-up, then the exit.
    EXPECT_EQ(passos, (std::vector<std::string>{"iniciou " + exe.string(), "limpou", "saiu"}));
    ASSERT_GT(progresso.size(), 1u);
    std::size_t soma = 0;
    for (auto& [n, t] : progresso) {
      soma += n;
      EXPECT_EQ(t, novo.size());
    }
    EXPECT_EQ(soma, novo.size());
  }
}

TEST_F(Plugin, DownloadSemTamanhoAnunciado) {
  auto l = oferecida({{"versao", "1.20.1"}, {"artefato", std::string(200'000, 'q')}, {"semTamanho", true}});
  std::size_t soma = 0;
  bool algum_total = false;
  auto r = montar().instalar(l, [&](std::size_t n, std::optional<std::uint64_t> t) {
    soma += n;
    algum_total |= t.has_value();
  });
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(soma, 200'000u);
  EXPECT_FALSE(algum_total);
  EXPECT_EQ(conteudo(exe), std::string(200'000, 'q'));
}

TEST_F(Plugin, DownloadRuimDeixaOLauncherComoEstava) {
  const std::string artefato(100'000, 'n');
  struct Caso {
    const char* nome;
    json roteiro;
    const char* erro;
  } casos[] = {
      {"adulterado", {{"adulterar", true}}, "assinatura não confere com o arquivo"},
      {"adulterado, legado", {{"adulterar", true}, {"legado", true}}, "assinatura não confere com o arquivo"},
      {"outra chave", {{"outraChave", true}}, "assinatura feita por outra chave"},
      {"comentário confiável trocado",
       {{"adulterarComentario", true}},
       "comentário confiável da assinatura adulterado"},
      {"cortado", {{"truncar", 40'000}}, "o download da atualização falhou: "},
      {"cortado sem tamanho", {{"truncar", 40'000}, {"semTamanho", true}}, "o download da atualização falhou: "},
      {"404", {{"statusArtefato", 404}}, "o download da atualização falhou: HTTP 404"},
      // A validly signed artifact of another release or platform, served under this label.
      {"outra versão",
       {{"comentario", "quorvel 1.19.0 linux-x86_64"}},
       "a assinatura não é desta versão: o comentário confiável diz \"quorvel 1.19.0 linux-x86_64\" e o manifesto "
       "pede \"quorvel 1.20.1 linux-x86_64\""},
      {"outra plataforma", {{"comentario", "quorvel 1.20.1 windows-x86_64"}}, "a assinatura não é desta versão"},
      {"comentário antigo", {{"comentario", "quorvel 1.20.1"}}, "a assinatura não é desta versão"},
  };
  for (auto& c : casos) {
    json roteiro = c.roteiro;
    roteiro["versao"] = "1.20.1";
    roteiro["artefato"] = artefato;
    auto l = oferecida(roteiro);
    auto r = montar().instalar(l, {});
    ASSERT_FALSE(r) << c.nome;
    EXPECT_NE(r.error().find(c.erro), std::string::npos) << c.nome << ": " << r.error();
    intacto();
  }
}

TEST_F(Plugin, DownloadAcimaDoLimiteParaNoLimite) {
  for (bool sem_tamanho : {false, true}) {
    SCOPED_TRACE(sem_tamanho ? "sem tamanho" : "com tamanho");
    auto l = oferecida({{"versao", "1.20.1"}, {"artefato", std::string(300'000, 'g')}, {"semTamanho", sem_tamanho}});
    auto a = ajustes();
    a.limite_do_artefato = 100'000;
    auto at = Atualizador::montar(std::move(a));
    ASSERT_TRUE(at);
    std::size_t recebido = 0;
    auto r = at->instalar(l, [&](std::size_t n, std::optional<std::uint64_t>) { recebido += n; });
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "o download da atualização falhou: maior que 100000 bytes");
    EXPECT_LE(recebido, 100'000u);
    intacto();
  }
}

TEST_F(Plugin, PastaSemEscritaRecusaAntesDeBaixar) {
  auto l = oferecida({{"versao", "1.20.1"}});
  fs::permissions(pasta, fs::perms(0555));
  casca::Resultado<void> r;
  {
    testes::SemSuperpoderes sem;
    // The folder really refuses this thread, even under root.
    int sonda = ::open((pasta / "sonda").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (sonda >= 0) ::close(sonda);
    ASSERT_LT(sonda, 0);
    r = montar().instalar(l, {});
  }
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "a pasta do launcher não aceita gravação (" + pasta.string() + "): sem permissão");
  EXPECT_EQ(downloads(), 0u);
  fs::permissions(pasta, fs::perms::owner_all);
  intacto();
}

}  // namespace
