#pragma once
// Fixture of the tests that talk to the fake network through the launcher's settings.
#include <gtest/gtest.h>

#include "api/sessao.hpp"
#include "testes/rede-falsa/rede_falsa.hpp"

namespace testes {

class ComRedeFalsa : public ::testing::Test {
 protected:
  RedeFalsa& rede = rede_falsa();

  void SetUp() override {
    ASSERT_TRUE(rede.controle("limpar"));
    for (auto* c : {&api::sessao().token, &api::sessao().nick, &api::sessao().desafio}) c->limpar();
  }
  void falha(const comum::json& f) { ASSERT_TRUE(rede.controle("falha", f)); }
  // The requests the launcher made, control routes left out.
  std::vector<comum::json> pedidos() const { return rede.pedidos(); }
};

}  // namespace testes
