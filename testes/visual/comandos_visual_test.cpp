// The wardrobe's rows of the real command table.
#include <gtest/gtest.h>

#include "app/despachante.hpp"
#include "comum/arquivos.hpp"
#include "testes/app/resolvedor.hpp"
#include "testes/jogo/pasta_temporaria.hpp"
#include "testes/visual/png_de_teste.hpp"
#include "visual/guarda_roupa.hpp"
#include "visual/skins.hpp"

namespace {

using app::Resposta;
namespace fs = std::filesystem;

std::string bytes_json(const std::string& b) {
  comum::json a = comum::json::array();
  for (unsigned char c : b) a.push_back(c);
  return a.dump();
}

class ComandosVisual : public testes::PastaTemporaria {
 protected:
  Resposta chamar(const std::string& comando, const std::string& corpo = "{}") {
    app::ContextoDeComandos ctx;
    return teste::chamar(ctx, comando, corpo);
  }
};

TEST_F(ComandosVisual, SkinsPelaTabela) {
  using T = Resposta::Tipo;
  const std::string skin = testes::png(64, 64, 1);
  const std::string id = visual::id_da_skin(skin);
  EXPECT_EQ(chamar("skin_atual"), Resposta::dados(""));
  EXPECT_EQ(chamar("listar_skins"), Resposta::valor(comum::json::array()));
  EXPECT_EQ(chamar("salvar_skin", R"({"png": [1, 2, 3]})"), Resposta::erro("Isso não é um PNG."));
  EXPECT_EQ(chamar("salvar_skin", R"({"png": [256]})").tipo, T::rejeicao);
  EXPECT_EQ(chamar("salvar_skin", "{\"png\": " + bytes_json(skin) + "}"), Resposta::nulo());
  EXPECT_EQ(chamar("skin_atual"), Resposta::dados(skin));
  EXPECT_EQ(chamar("importar_skin", "{\"png\": " + bytes_json(skin) + ", \"nome\": \"Minha\"}").conteudo,
            "{\"skin\":{\"id\":\"" + id + "\",\"nome\":\"Minha\"},\"ja_existia\":false}");
  EXPECT_EQ(chamar("importar_skin", "{\"png\": " + bytes_json(skin) + "}").tipo, T::rejeicao);
  EXPECT_EQ(chamar("listar_skins").conteudo, "[{\"id\":\"" + id + "\",\"nome\":\"Minha\"}]");
  EXPECT_EQ(chamar("skin_importada", "{\"id\": \"" + id + "\"}"), Resposta::dados(skin));
  EXPECT_EQ(chamar("skin_importada", R"({"id": "../skin"})"), Resposta::dados(""));
  EXPECT_EQ(chamar("renomear_skin", "{\"id\": \"" + id + "\", \"nome\": \"Outra\"}").conteudo,
            "{\"id\":\"" + id + "\",\"nome\":\"Outra\"}");
  EXPECT_EQ(chamar("renomear_skin", R"({"id": "x", "nome": "Outra"})"), Resposta::erro("Essa skin não existe mais."));
  EXPECT_EQ(chamar("excluir_skin", "{\"id\": \"" + id + "\"}"), Resposta::valor(comum::json(true)));
  EXPECT_EQ(chamar("excluir_skin", "{\"id\": \"" + id + "\"}"), Resposta::erro("Essa skin não existe mais."));
}

TEST_F(ComandosVisual, GuardaRoupaEVisuaisPelaTabela) {
  using T = Resposta::Tipo;
  EXPECT_EQ(chamar("ler_guarda_roupa").conteudo, R"({"capa":"","asas":"","atualizado":0,"itens":[]})");
  EXPECT_EQ(chamar("imagem_item", R"({"id": "c1"})"), Resposta::dados(""));
  EXPECT_EQ(chamar("vestir"), Resposta::nulo());
  EXPECT_EQ(chamar("vestir", R"({"capa": "c1", "asas": null})"), Resposta::nulo());
  EXPECT_EQ(chamar("vestir", R"({"asas": "a.b"})"), Resposta::erro("Item inválido."));
  EXPECT_EQ(chamar("vestir", R"({"capa": 1})").tipo, T::rejeicao);
  EXPECT_EQ(chamar("ler_guarda_roupa").conteudo, R"({"capa":"c1","asas":"","atualizado":0,"itens":[]})");
  EXPECT_EQ(chamar("ler_visuais"), Resposta::valor(comum::json::array()));
  EXPECT_EQ(chamar("salvar_visuais", R"({"visuais": [{"nome": " V ", "capa": "c1"}, {"nome": "v"}]})").conteudo,
            R"([{"nome":"V","skin":"","capa":"c1","asas":""}])");
  EXPECT_EQ(chamar("salvar_visuais", R"({"visuais": [{"nome": "ok"}, {"capa": "c1"}]})"),
            Resposta::erro(app::erro_de_argumento("salvar_visuais", "visuais")));
  EXPECT_EQ(chamar("ler_visuais").conteudo, R"([{"nome":"V","skin":"","capa":"c1","asas":""}])");
}

}  // namespace
