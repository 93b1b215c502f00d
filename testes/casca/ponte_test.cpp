// The shell under a real display: a test page walks the bridge, events, the capability list
// and its own blob: addresses and files, and reports through the command "fim".
#include <gtest/gtest.h>

#include <limits>
#include <thread>

#include "casca/casca.hpp"
#include "comum/json.hpp"

namespace testes_casca {
const casca::TabelaDeAtivos& ativos_de_teste();
}

namespace {

TEST(PonteDaCasca, PaginaAlcancaComandosEventosECapacidades) {
  casca::Contexto ctx;
  ctx.nome_produto = "Teste";
  ctx.versao = "9.8.7";
  casca::ConfigJanela j;
  j.rotulo = "principal";
  j.titulo = "Teste";
  j.largura = 320;
  j.altura = 200;
  j.redimensionavel = false;
  ctx.janelas.push_back(j);
  // The page may reach its own scheme and the bridge, and run no eval.
  ctx.csp = "default-src 'self'; img-src 'self' blob:; script-src 'self'; connect-src 'self' blob: " +
            std::string(casca::ESQUEMA_IPC) + ":; object-src 'none'";
  // Only what the page's accepted cases use; its refused ones stay outside.
  ctx.capacidade = {"app:version",     "evento:listen",         "evento:unlisten",   "abridor:open",
                    "janela:minimize", "janela:start_dragging", "janela:is_visible", "janela:set_size"};
  ctx.padrao_abrir = R"(https://(?:site\.teste|api\.teste)(?:/[^\s"'<>\\]*)?)";
  ctx.site = "https://site.teste";
  ctx.ativos = &testes_casca::ativos_de_teste();

  std::string resultados;
  casca::Casca* casca_ptr = nullptr;
  casca::Montagem m;
  m.tratador = [&](const casca::Invocacao& inv, casca::ResolvedorPtr r) {
    if (inv.comando == "eco") {
      r->json(inv.corpo);
    } else if (inv.comando == "bytes") {
      r->bytes(std::string("\x00\x01\x02\xff", 4));
    } else if (inv.comando == "bruto") {
      comum::json v{{"nome", inv.cabecalho("x-nome").value_or("")}, {"tamanho", inv.corpo.size()}};
      r->json(inv.corpo == "\x01\x02\x03" ? comum::escrever_json(v) : "null");
    } else if (inv.comando == "limitado") {
      r->json(comum::escrever_json(comum::json{{"excedido", inv.corpo_excedido}, {"tamanho", inv.corpo.size()}}));
    } else if (inv.comando == "duas_vezes") {
      r->json("1");
      r->json("2");
      r->rejeitar("tarde demais");
    } else if (inv.comando == "recusar") {
      r->rejeitar("não pode");
    } else if (inv.comando == "largar") {
      // Dropped from another thread without an answer.
      std::thread([r = std::move(r)]() mutable { r.reset(); }).detach();
    } else if (inv.comando == "emitir") {
      std::thread([r, casca_ptr] {
        casca_ptr->emitir("teste-evento", R"({"n":7})");
        r->json("null");
      }).detach();
    } else if (inv.comando == "fim") {
      resultados = inv.corpo;
      r->json("null");
      casca_ptr->sair(0);
    } else {
      return false;
    }
    return true;
  };

  m.maximo_do_corpo = [](const casca::Invocacao& inv) {
    return inv.comando == "limitado" ? 1000 : std::numeric_limits<std::size_t>::max();
  };

  auto c = casca::Casca::criar(std::move(m), std::move(ctx));
  ASSERT_TRUE(c.has_value()) << c.error();
  casca_ptr = c->get();
  EXPECT_EQ((*c)->executar(), 0);

  auto r = comum::ler_json(resultados);
  ASSERT_TRUE(r && r->is_object()) << resultados;
  for (const char* caso : {"eco",           "bytes",        "corpo_bruto",    "uma_resposta",  "recusa",
                           "desconhecido",  "largado",      "chave_errada",   "evento",        "janela_recusada",
                           "janela_aceita", "tamanho_fixo", "abrir_recusado", "versao",        "site",
                           "ativo_ausente", "politica",     "imagem_de_blob", "fetch_de_blob", "arquivo_lido",
                           "api_congelada"})
    EXPECT_EQ((*r)[caso], true) << caso << ": " << (*r)[caso].dump();
  // A body up to the command's maximum arrives whole; past it nothing of it is kept.
  EXPECT_EQ((*r)["corpo_limitado"],
            R"([{"excedido":false,"tamanho":1000},{"excedido":true,"tamanho":0},{"excedido":true,"tamanho":0}])");
}

}  // namespace
