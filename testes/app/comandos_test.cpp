// The account and settings rows reach their areas through the real table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/despachante.hpp"
#include "testes/app/resolvedor.hpp"

namespace {

app::Resposta chamar(const std::string& comando, const std::string& corpo) {
  app::ContextoDeComandos ctx;
  return teste::chamar(ctx, comando, corpo);
}

TEST(ComandosDasAreas, ChegamAoSeuTratador) {
  auto dir = std::filesystem::temp_directory_path() / ("q-cmd-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  ::setenv("XDG_DATA_HOME", dir.c_str(), 1);
  using T = app::Resposta::Tipo;
  struct Caso {
    const char* comando;
    const char* corpo;
    T tipo;
    const char* contem;
  } casos[] = {
      {"sessao_ativa", "{}", T::json, "false"},
      {"jogo_aberto", "{}", T::json, "false"},
      {"esquecer_desafio", "{}", T::json, "null"},
      {"ler_preferencias", "{}", T::json, "\"memoria_mb\""},
      {"salvar_preferencias", R"({"mudanca":"x"})", T::rejeicao, "mudanca"},
      {"salvar_config_jogo", "{}", T::rejeicao, "config"},
      {"entrar_codigo", R"({"codigo":"12"})", T::json, "\"ok\":false"},
      {"entrar", R"({"email":"a@b.c"})", T::rejeicao, "senha"},
  };
  for (auto& c : casos) {
    auto r = chamar(c.comando, c.corpo);
    EXPECT_EQ(r.tipo, c.tipo) << c.comando << ": " << r.conteudo;
    EXPECT_NE(r.conteudo.find(c.contem), std::string::npos) << c.comando << ": " << r.conteudo;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
