#include "comum/execucao.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "testes/espera.hpp"

namespace {

// The signals are shared with the jobs, so one still running after a failed wait frees nothing.
TEST(Execucao, MuitosTrabalhosBloqueantesProgridemJuntos) {
  // More than any small fixed pool: each job waits for all the others to start.
  constexpr int N = 64;
  auto todos = std::make_shared<teste::Sinal>(N), fim = std::make_shared<teste::Sinal>(N);
  for (int i = 0; i < N; ++i)
    comum::executar_bloqueante([todos, fim] {
      if (todos->chegar_e_esperar()) fim->contar();
    });
  EXPECT_TRUE(fim->esperar()) << "os " << N << " trabalhos não chegaram a rodar juntos";

  // Blocking work handed over from another blocking job.
  auto de_dentro = std::make_shared<teste::Sinal>();
  comum::executar_bloqueante([de_dentro] { comum::executar_bloqueante([de_dentro] { de_dentro->contar(); }); });
  EXPECT_TRUE(de_dentro->esperar()) << "o trabalho enviado de dentro do pool não rodou";
}

TEST(Execucao, ExcecaoDeUmTrabalhoNaoDerrubaOPool) {
  constexpr int N = 8;
  for (int i = 0; i < N; ++i) comum::executar_bloqueante([] { throw std::runtime_error("falha"); });
  auto depois = std::make_shared<teste::Sinal>(N);
  for (int i = 0; i < N; ++i) comum::executar_bloqueante([depois] { depois->contar(); });
  EXPECT_TRUE(depois->esperar()) << "o pool parou depois das exceções";
}

}  // namespace
