// The wardrobe's rows of the real command table, and the files a game session leaves behind
// (written by the agent's own classes at build time).
#include <gtest/gtest.h>

#include "app/despachante.hpp"
#include "comum/arquivos.hpp"
#include "comum/json.hpp"
#include "testes/app/resolvedor.hpp"
#include "testes/jogo/pasta_temporaria.hpp"
#include "testes/visual/png_de_teste.hpp"
#include "visual/guarda_roupa.hpp"
#include "visual/skins.hpp"

namespace {

using app::Resposta;
namespace fs = std::filesystem;

// Writes raw bytes as the JSON array of numbers that the commands take. Iterating as unsigned char
// matters: the first byte of a PNG, 0x89, has to come out as 137 and would be negative through a
// signed char.
std::string bytes_json(const std::string& b) {
  comum::json a = comum::json::array();
  for (unsigned char c : b) a.push_back(c);
  return a.dump();
}

class ComandosVisual : public testes::PastaTemporaria {
 protected:
  // Runs one command with a new context, so nothing stored in the context reaches the next call.
  // The default body is an object without arguments.
  Resposta chamar(const std::string& comando, const std::string& corpo = "{}") {
    app::ContextoDeComandos ctx;
    return teste::chamar(ctx, comando, corpo);
  }
};

// The calls form one sequence in which each step relies on what the earlier ones left behind, so
// they cannot be reordered freely.
TEST_F(ComandosVisual, SkinsPelaTabela) {
  using T = Resposta::Tipo;
  const std::string skin = testes::png(64, 64, 1);
  // The id is computed from the image bytes, which lets the expected replies be written before
  // anything is imported.
  const std::string id = visual::id_da_skin(skin);
  EXPECT_EQ(chamar("skin_atual"), Resposta::dados(""));
  EXPECT_EQ(chamar("listar_skins"), Resposta::valor(comum::json::array()));
  // Valid bytes that are not a PNG give an error with a message. In the next call 256 does not fit
  // a byte, so the argument itself is rejected.
  EXPECT_EQ(chamar("salvar_skin", R"({"png": [1, 2, 3]})"), Resposta::erro("Isso não é um PNG."));
  EXPECT_EQ(chamar("salvar_skin", R"({"png": [256]})").tipo, T::rejeicao);
  EXPECT_EQ(chamar("salvar_skin", "{\"png\": " + bytes_json(skin) + "}"), Resposta::nulo());
  EXPECT_EQ(chamar("skin_atual"), Resposta::dados(skin));
  // ja_existia is false although the same bytes were just saved: storing the current skin does not
  // put it among the imported ones.
  EXPECT_EQ(chamar("importar_skin", "{\"png\": " + bytes_json(skin) + ", \"nome\": \"Minha\"}").conteudo,
            "{\"skin\":{\"id\":\"" + id + "\",\"nome\":\"Minha\"},\"ja_existia\":false}");
  // A missing name rejects the call, and the listing that follows still has a single entry.
  EXPECT_EQ(chamar("importar_skin", "{\"png\": " + bytes_json(skin) + "}").tipo, T::rejeicao);
  EXPECT_EQ(chamar("listar_skins").conteudo, "[{\"id\":\"" + id + "\",\"nome\":\"Minha\"}]");
  EXPECT_EQ(chamar("skin_importada", "{\"id\": \"" + id + "\"}"), Resposta::dados(skin));
  // An id that is a path gives empty data, the same reply as for no image, and not an error.
  EXPECT_EQ(chamar("skin_importada", R"({"id": "../skin"})"), Resposta::dados(""));
  EXPECT_EQ(chamar("renomear_skin", "{\"id\": \"" + id + "\", \"nome\": \"Outra\"}").conteudo,
            "{\"id\":\"" + id + "\",\"nome\":\"Outra\"}");
  EXPECT_EQ(chamar("renomear_skin", R"({"id": "x", "nome": "Outra"})"), Resposta::erro("Essa skin não existe mais."));
  EXPECT_EQ(chamar("excluir_skin", "{\"id\": \"" + id + "\"}"), Resposta::valor(comum::json(true)));
  // The second removal of the same id fails, which shows that the first one took effect.
  EXPECT_EQ(chamar("excluir_skin", "{\"id\": \"" + id + "\"}"), Resposta::erro("Essa skin não existe mais."));
}

TEST_F(ComandosVisual, GuardaRoupaEVisuaisPelaTabela) {
  using T = Resposta::Tipo;
  EXPECT_EQ(chamar("ler_guarda_roupa").conteudo, R"({"capa":"","asas":"","atualizado":0,"itens":[]})");
  EXPECT_EQ(chamar("imagem_item", R"({"id": "c1"})"), Resposta::dados(""));
  EXPECT_EQ(chamar("vestir"), Resposta::nulo());
  // A null argument counts as absent, unlike the number two calls below, which is rejected.
  EXPECT_EQ(chamar("vestir", R"({"capa": "c1", "asas": null})"), Resposta::nulo());
  EXPECT_EQ(chamar("vestir", R"({"asas": "a.b"})"), Resposta::erro("Item inválido."));
  EXPECT_EQ(chamar("vestir", R"({"capa": 1})").tipo, T::rejeicao);
  // The two failed calls changed nothing: "c1" from the accepted one is still worn. The items stay
  // empty because wearing something does not create a catalogue.
  EXPECT_EQ(chamar("ler_guarda_roupa").conteudo, R"({"capa":"c1","asas":"","atualizado":0,"itens":[]})");
  EXPECT_EQ(chamar("ler_visuais"), Resposta::valor(comum::json::array()));
  // " V " is trimmed, and "v" is then dropped as the same name in another case. Members left out
  // come back as empty strings.
  EXPECT_EQ(chamar("salvar_visuais", R"({"visuais": [{"nome": " V ", "capa": "c1"}, {"nome": "v"}]})").conteudo,
            R"([{"nome":"V","skin":"","capa":"c1","asas":""}])");
  // One element without a name refuses the whole argument, and the list saved before stays, as the
  // next read shows.
  EXPECT_EQ(chamar("salvar_visuais", R"({"visuais": [{"nome": "ok"}, {"capa": "c1"}]})"),
            Resposta::erro(app::erro_de_argumento("salvar_visuais", "visuais")));
  EXPECT_EQ(chamar("ler_visuais").conteudo, R"([{"nome":"V","skin":"","capa":"c1","asas":""}])");
}

// guarda-roupa.json, cache-capas and skin.png as the agent's classes wrote them.
TEST_F(ComandosVisual, ArquivosDoAgenteChegamAPagina) {
  // The root must exist first: fs::copy creates the target directory but not missing parents above
  // it.
  fs::create_directories(raiz_);
  fs::copy(QUORVEL_GUARDA_ROUPA_DO_AGENTE "/quorvel", agente(), fs::copy_options::recursive);
  const std::string texto = ler(agente() / "guarda-roupa.json");
  // The compared prefix stops just before the number, whose value is not fixed here.
  ASSERT_TRUE(texto.starts_with("{\n  \"capa\": \"capa_aurora\",\n  \"asas\": \"\",\n  \"atualizado\": ")) << texto;
  // The agent writes the type as a string and escapes non-ASCII letters. The reader must turn
  // these into TipoItem::asas and "Fênix" below.
  EXPECT_NE(texto.find("    {\"id\": \"asas_fenix\", \"nome\": \"Asas de F\\u00eanix\", \"tipo\": \"1\"},\n"),
            std::string::npos)
      << texto;
  visual::GuardaRoupa g = visual::ler_guarda_roupa(raiz_);
  EXPECT_GT(g.atualizado, 1600000000000u);
  EXPECT_EQ(g.capa, "capa_aurora");
  // Order counts, since whole vectors are compared.
  std::vector<visual::Item> esperados = {
      {"capa_aurora", "Capa Aurora", visual::TipoItem::capa, true},
      {"capa_cometa", "Capa Cometa", visual::TipoItem::capa, true},
      {"capa_fantasma", "Capa Fantasma", visual::TipoItem::capa, false},
      {"asas_fenix", "Asas de Fênix", visual::TipoItem::asas, true},
      {"asas_corvo", "Asas do Corvo", visual::TipoItem::asas, true},
      {"skin_guardiao-inverno", "Guardião do Inverno", visual::TipoItem::skin, false},
  };
  EXPECT_EQ(g.itens, esperados);
  for (auto& i : esperados) {
    if (!i.imagem) continue;
    std::string png = chamar("imagem_item", "{\"id\": \"" + i.id + "\"}").conteudo;
    // The command must hand over the cached file byte for byte.
    EXPECT_EQ(png, ler(agente() / "cache-capas" / (i.id + ".png"))) << i.id;
    EXPECT_TRUE(visual::imagem_de_item_aceitavel(png)) << i.id;
  }
  EXPECT_TRUE(visual::conferir_png_de_skin(visual::ler_skin_atual(raiz_)));
  std::vector<std::string> nomes;
  for (auto& e : fs::directory_iterator(agente())) nomes.push_back(e.path().filename().string());
  // Directory iteration has no defined order, so the names are sorted. The exact list also fails
  // on a leftover temporary file.
  std::ranges::sort(nomes);
  EXPECT_EQ(nomes, (std::vector<std::string>{"cache-capas", "guarda-roupa.json", "skin.png"}));
}

}  // namespace
