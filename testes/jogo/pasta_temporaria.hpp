/*
 * Gives file-based tests a root folder of their own and small helpers that read and write beneath
 * it.
 */
#pragma once
// A private data root per test: a fresh temp folder, with XDG_DATA_HOME pointed at it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "comum/arquivos.hpp"
#include "sistema/pasta_raiz.hpp"
#include "testes/pasta_de_teste.hpp"

namespace testes {

class PastaTemporaria : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = pasta_.emplace("jogo").caminho();
    ::setenv("XDG_DATA_HOME", base_.c_str(), 1);
    // Read only after the variable is set, or the path could lead to the user's real data folder.
    raiz_ = sistema::pasta_raiz();
  }
  void TearDown() override { pasta_.reset(); }
  std::filesystem::path agente() const { return raiz_ / "quorvel"; }
  // The marker tells a missing file from an empty one, which reads as "".
  std::string ler(const std::filesystem::path& p) const { return comum::ler_arquivo(p).value_or("<ausente>"); }
  void gravar(const std::filesystem::path& p, std::string_view dados) const {
    std::filesystem::create_directories(p.parent_path());
    ASSERT_TRUE(comum::gravar_arquivo(p, dados));
  }

  std::optional<PastaDeTeste> pasta_;
  std::filesystem::path base_, raiz_;
};

}  // namespace testes
