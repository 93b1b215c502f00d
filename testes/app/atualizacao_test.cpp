// The update commands through the real command table, against the fake network's releases.
#include <gtest/gtest.h>

#include <mutex>

#include "app/atualizacao.hpp"
#include "app/despachante.hpp"
#include "casca/minisign.hpp"
#include "configuracao/valores.hpp"
#include "testes/aplicacao_na_hora.hpp"
#include "testes/app/resolvedor.hpp"
#include "testes/casca/atualizacao_teste.hpp"

namespace {

using comum::json;
using T = app::Resposta::Tipo;

// Records each event as one string, name and payload joined by a space, so a test can compare
// whole entries. The rest of the interface keeps the inherited behaviour, with posted work running
// inside the call that posts it.
class Eventos final : public testes::AplicacaoNaHora {
 public:
  bool emitir(const std::string& evento, const std::string& payload) override {
    // The lock keeps emitters on different threads from corrupting the vector. The tests read
    // lista without it, after the command has returned.
    std::lock_guard l(m);
    lista.push_back(evento + " " + payload);
    return true;
  }
  std::mutex m;
  std::vector<std::string> lista;
};

// Any difference in the version counts as an update, not just a higher one: 1.19.9 is offered to a
// 1.20.0 launcher, and a changed build suffix (+1 to +2) is enough, although semantic versioning
// ignores it when ordering.
TEST(CompararVersoes, SoAMesmaVersaoInteiraNaoEAtualizacao) {
  struct Caso {
    const char* atual;
    const char* publicada;
    bool atualiza;
  } casos[] = {
      {"1.20.0", "1.20.0", false},     {"1.20.0-beta.2+b7", "1.20.0-beta.2+b7", false},
      {"1.20.0", "1.20.1", true},      {"1.20.0", "1.19.9", true},
      {"1.20.0", "1.21.0", true},      {"1.20.0", "2.20.0", true},
      {"1.20.0", "1.20.0-beta", true}, {"1.20.0-beta", "1.20.0", true},
      {"1.20.0", "1.20.0+1", true},    {"1.20.0+1", "1.20.0+2", true},
  };
  for (auto& c : casos) {
    auto a = casca::atualizador::ler_versao(c.atual);
    auto p = casca::atualizador::ler_versao(c.publicada);
    // Both values are dereferenced on the next line, so a version that does not parse has to end
    // the test here.
    ASSERT_TRUE(a && p) << c.atual << " " << c.publicada;
    EXPECT_EQ(app::comparar_versoes(*a, *p), c.atualiza) << c.atual << " -> " << c.publicada;
  }
}

TEST(ChaveDeProducao, ArquivoDeChaveDoMinisignEmBase64) {
  const std::string chave = configuracao::valores::chave_atualizacao;
  EXPECT_EQ(chave.size(), 152u);
  EXPECT_TRUE(casca::minisign::ler_chave_publica_base64(chave));
}

// Joins the command context to the fake network's fixture. ctx keeps a pointer to eventos and a
// lambda over this, so it must not outlive the fixture. The cleanup hook and the steps given by
// fim() write to the same passos list, which is how a test sees their order.
class ComandosDeAtualizacao : public testes::ComAtualizacao {
 protected:
  Eventos eventos;
  app::ContextoDeComandos ctx;

  void SetUp() override {
    // GoogleTest calls just the most derived SetUp, so the base one has to be run by hand.
    testes::ComAtualizacao::SetUp();
    ctx.aplicacao = &eventos;
    ctx.limpar_antes_de_sair = [this] { passos.push_back("limpou"); };
    ctx.fim_da_atualizacao = fim();
  }

  app::Resposta chamar(const std::string& comando, const std::string& corpo = "{}") {
    return teste::chamar(ctx, comando, corpo);
  }
};

// A published release, the call's body and the expected answer.
struct CasoDeVerificacao {
  // Handed to publicar as it is. A key left out takes a default: a row without notas still expects
  // "Correções e melhorias." in the answer.
  json roteiro;
  const char* corpo;
  app::Resposta esperada;
};

// An equal version answers null whether or not the check is manual. Otherwise the answer carries
// both versions and the notes, with null notes kept as null and markup passed through unescaped. A
// null manual is accepted, while a string is rejected with the key's name.
TEST_F(ComandosDeAtualizacao, VerificarDizQualVersaoSaiu) {
  CasoDeVerificacao casos[] = {
      {{{"versao", "1.20.0"}}, "{}", app::Resposta::nulo()},
      {{{"versao", "1.20.0"}}, R"({"manual":true})", app::Resposta::nulo()},
      {{{"versao", "1.20.1"}},
       "{}",
       {T::json, R"({"versao":"1.20.1","atual":"1.20.0","notas":"Correções e melhorias."})"}},
      {{{"versao", "1.19.9"}, {"notas", nullptr}},
       R"({"manual":null})",
       {T::json, R"({"versao":"1.19.9","atual":"1.20.0","notas":null})"}},
      {{{"versao", "1.20.0-beta"}, {"notas", "Teste <b>"}},
       R"({"manual":false})",
       {T::json, R"({"versao":"1.20.0-beta","atual":"1.20.0","notas":"Teste <b>"})"}},
      {{{"versao", "1.20.1"}},
       R"({"manual":"sim"})",
       {T::rejeicao, "argumento inválido para o comando verificar_atualizacao: chave manual"}},
  };
  for (auto& c : casos) {
    publicar(c.roteiro);
    EXPECT_EQ(chamar("verificar_atualizacao", c.corpo), c.esperada) << c.roteiro.dump() << " " << c.corpo;
  }
  intacto();
}

// An automatic check that fails gives the same null as having no update, so the reply alone cannot
// tell them apart, but the error line is written in both modes. A manifest that is not JSON is
// treated like a site that does not answer.
TEST_F(ComandosDeAtualizacao, SemRespostaDoSiteSoRejeitaNaVerificacaoManual) {
  CasoDeVerificacao casos[] = {
      {{{"versao", "1.20.1"}, {"fora", {"api", "site"}}}, "{}", app::Resposta::nulo()},
      {{{"versao", "1.20.1"}, {"fora", {"api", "site"}}}, R"({"manual":true})", app::Resposta::erro("sem_resposta")},
      {{{"manifesto", "não é json"}}, R"({"manual":true})", app::Resposta::erro("sem_resposta")},
      {{{"manifesto", "não é json"}}, "{}", app::Resposta::nulo()},
  };
  for (auto& c : casos) {
    publicar(c.roteiro);
    // Capture starts after publicar, so the line count below covers the command alone. GoogleTest
    // allows one stderr capture at a time, so it is closed before the next row.
    testing::internal::CaptureStderr();
    auto r = chamar("verificar_atualizacao", c.corpo);
    std::string saida = testing::internal::GetCapturedStderr();
    EXPECT_EQ(r, c.esperada) << c.corpo;
    EXPECT_TRUE(
        saida.starts_with("[atualizacao] sem resposta do site: https://api.quorvel.test/baixar/v2/latest.json: "))
        << saida;
    EXPECT_TRUE(saida.ends_with("\n")) << saida;
    EXPECT_EQ(std::count(saida.begin(), saida.end(), '\n'), 1) << saida;
  }
}

// A manifest host that holds the request open, or trickles the manifest, keeps the start's
// check only a few seconds: then the start goes on as when no site answers.
TEST_F(ComandosDeAtualizacao, SiteQueNaoTerminaDeResponderNaoSeguraOInicio) {
  for (bool gotejando : {false, true}) {
    SCOPED_TRACE(gotejando ? "gotejando" : "segurando");
    // Clears the hold set by the first round, which would otherwise still apply while the second
    // one trickles.
    ASSERT_TRUE(rede.controle("limpar"));
    if (gotejando) {
      publicar({{"versao", "1.20.1"}, {"gotejar", {{"api", 500}, {"site", 500}}}});
    } else {
      publicar({{"versao", "1.20.1"}});
      ASSERT_TRUE(rede.controle("falha", {{"caminho", "/baixar/v2/latest.json"}, {"travar", true}, {"vezes", 0}}));
    }
    testing::internal::CaptureStderr();
    auto r = chamar("verificar_atualizacao");
    std::string saida = testing::internal::GetCapturedStderr();
    EXPECT_EQ(r, app::Resposta::nulo());
    EXPECT_TRUE(
        saida.starts_with("[atualizacao] sem resposta do site: https://api.quorvel.test/baixar/v2/latest.json: "))
        << saida;
    // Both hosts must appear in the one line, the api address first and the site after "; ", which
    // shows that the second was tried too.
    EXPECT_NE(saida.find("; https://quorvel.test/baixar/v2/latest.json: "), std::string::npos) << saida;
    EXPECT_EQ(std::count(saida.begin(), saida.end(), '\n'), 1) << saida;
  }
  ASSERT_TRUE(rede.controle("limpar"));
}

// Every failed install rejects with the plug-in's text and writes it once to standard error,
// so a player's log tells a failed release apart.
TEST_F(ComandosDeAtualizacao, InstalarRecusaComOTextoDoPluginEDizPorQue) {
  // Longer than the 20,000 bytes at which the truncar row cuts it, so that download really ends
  // early.
  const std::string artefato(60'000, 'a');
  // The line's beginning tells the stage that failed. An unreachable manifest or a non-https
  // download address stops at the site's answer, while signature, download and HTTP status errors
  // belong to the install. The contem text must be in both the reply and the line.
  struct Caso {
    json roteiro;
    const char* contem;
    const char* linha;  // how the one standard-error line begins
  } casos[] = {
      {{{"versao", "1.20.0"}}, "sem_atualizacao", "[atualizacao] a instalação falhou: sem_atualizacao"},
      {{{"versao", "1.20.1"}, {"fora", {"api", "site"}}},
       "https://quorvel.test/baixar/v2/latest.json: ",
       "[atualizacao] sem resposta do site: "},
      {{{"versao", "1.20.1"}, {"url", "http://quorvel.test/baixar/v2/artefatos/x"}},
       "endereço de download fora de https",
       "[atualizacao] sem resposta do site: "},
      {{{"versao", "1.20.1"}, {"outraChave", true}},
       "assinatura feita por outra chave",
       "[atualizacao] a instalação falhou: "},
      {{{"versao", "1.20.1"}, {"adulterarComentario", true}},
       "comentário confiável da assinatura adulterado",
       "[atualizacao] a instalação falhou: "},
      {{{"versao", "1.20.1"}, {"comentario", "quorvel 1.19.0 linux-x86_64"}},
       "a assinatura não é desta versão",
       "[atualizacao] a instalação falhou: "},
      {{{"versao", "1.20.1"}, {"truncar", 20'000}},
       "o download da atualização falhou: ",
       "[atualizacao] a instalação falhou: "},
      {{{"versao", "1.20.1"}, {"adulterar", true}},
       "assinatura não confere com o arquivo",
       "[atualizacao] a instalação falhou: "},
      {{{"versao", "1.20.1"}, {"statusArtefato", 500}}, "HTTP 500", "[atualizacao] a instalação falhou: "},
      {{{"versao", "1.20.1"}, {"statusArtefato", 503}}, "HTTP 503", "[atualizacao] a instalação falhou: "},
  };
  for (auto& c : casos) {
    json roteiro = c.roteiro;
    // Added to a copy, so the failure messages that dump c.roteiro do not print the 60,000 bytes.
    roteiro["artefato"] = artefato;
    publicar(roteiro);
    testing::internal::CaptureStderr();
    auto r = chamar("instalar_atualizacao");
    const std::string saida = testing::internal::GetCapturedStderr();
    EXPECT_EQ(r.tipo, T::rejeicao) << c.roteiro.dump();
    EXPECT_NE(r.conteudo.find(c.contem), std::string::npos) << r.conteudo;
    EXPECT_TRUE(saida.starts_with(c.linha)) << c.roteiro.dump() << ": " << saida;
    EXPECT_NE(saida.find(c.contem), std::string::npos) << saida;
    EXPECT_EQ(std::count(saida.begin(), saida.end(), '\n'), 1) << saida;
    EXPECT_TRUE(saida.ends_with("\n")) << saida;
    intacto();
  }
}

TEST_F(ComandosDeAtualizacao, InstalarMostraOProgressoETrocaOLauncher) {
  for (bool sem_tamanho : {false, true}) {
    SCOPED_TRACE(sem_tamanho ? "sem tamanho" : "com tamanho");
    // Both rounds share one fixture, so events and steps left from the first would break the exact
    // comparisons of the second.
    eventos.lista.clear();
    passos.clear();
    // The rounds use different sizes, 250,011 bytes and then 150,011 with the first line and last
    // newline, so a launcher left over from the first cannot pass for the second.
    const std::string novo = "#!/bin/sh\n" + std::string(sem_tamanho ? 150'000 : 250'000, '#') + "\n";
    publicar({{"versao", "1.20.1"}, {"artefato", novo}, {"semTamanho", sem_tamanho}});
    EXPECT_EQ(chamar("instalar_atualizacao"), app::Resposta::nulo());
    EXPECT_EQ(conteudo(exe), novo);
    // The new launcher is started before the cleanup runs, and the exit comes last.
    EXPECT_EQ(passos, (std::vector<std::string>{"iniciou " + exe.string(), "limpou", "saiu"}));

    ASSERT_GT(eventos.lista.size(), 1u);
    std::uint64_t anterior = 0;
    const std::string total = sem_tamanho ? "null" : std::to_string(novo.size());
    for (auto& e : eventos.lista) {
      ASSERT_TRUE(e.starts_with("atualizacao-progresso {\"baixado\":")) << e;
      ASSERT_TRUE(e.ends_with(",\"total\":" + total + "}")) << e;
      // The event name has no colon, so the first one found is the one after "baixado", and stoull
      // stops at the comma that follows the number.
      auto baixado = std::stoull(e.substr(e.find(':') + 1));
      // Strictly greater, starting from 0: an empty first report or a repeated count fails.
      EXPECT_GT(baixado, anterior) << e;
      anterior = baixado;
    }
    // The last report must reach the full size even when the total was sent as null.
    EXPECT_EQ(anterior, novo.size());
  }
}

// Without the cleanup hook both commands are refused, the check included, so no update is offered
// that could not be installed. A newer version is published so that the refusal cannot come from
// having nothing to update.
TEST_F(ComandosDeAtualizacao, SemALimpezaDaCascaNadaSeInstala) {
  ctx.limpar_antes_de_sair = nullptr;
  publicar({{"versao", "1.20.1"}});
  for (const char* c : {"verificar_atualizacao", "instalar_atualizacao"}) {
    auto r = chamar(c);
    EXPECT_EQ(r, app::Resposta::erro("atualizador sem a limpeza antes de sair")) << c;
  }
  // The refusal has to come before the artefact is requested, not after a download.
  EXPECT_EQ(downloads(), 0u);
  intacto();
}

}  // namespace
