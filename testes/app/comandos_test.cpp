// The account and settings rows reach their areas through the real table.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>

#include "app/despachante.hpp"

namespace {

class Resolvedor : public casca::Resolvedor {
 public:
  void json(std::string t) override { guardar({app::Resposta::Tipo::json, std::move(t)}); }
  void bytes(std::string d) override { guardar({app::Resposta::Tipo::bytes, std::move(d)}); }
  void rejeitar(std::string t) override { guardar({app::Resposta::Tipo::rejeicao, std::move(t)}); }
  app::Resposta esperar() {
    std::unique_lock l(m_);
    cv_.wait(l, [&] { return r_.has_value(); });
    return *r_;
  }

 private:
  void guardar(app::Resposta r) {
    std::lock_guard l(m_);
    if (!r_) r_ = std::move(r);
    cv_.notify_all();
  }
  std::mutex m_;
  std::condition_variable cv_;
  std::optional<app::Resposta> r_;
};

app::Resposta chamar(const std::string& comando, const std::string& corpo) {
  app::ContextoDeComandos ctx;
  auto r = std::make_shared<Resolvedor>();
  EXPECT_TRUE(app::despachar_comando({.comando = comando, .janela = "principal", .corpo = corpo, .cabecalhos = {}}, r, ctx));
  return r->esperar();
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
