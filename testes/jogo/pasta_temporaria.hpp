#pragma once
// A private data root per test: a fresh temp folder, with XDG_DATA_HOME pointed at it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "comum/arquivos.hpp"
#include "sistema/pasta_raiz.hpp"

namespace testes {

class PastaTemporaria : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> contador{0};
    base_ = std::filesystem::temp_directory_path() /
            ("q-jogo-" + std::to_string(::getpid()) + "-" + std::to_string(contador++));
    std::filesystem::remove_all(base_);
    std::filesystem::create_directories(base_);
    ::setenv("XDG_DATA_HOME", base_.c_str(), 1);
    raiz_ = sistema::pasta_raiz();
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::permissions(base_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(base_, ec);
  }
  std::filesystem::path agente() const { return raiz_ / "quorvel"; }
  std::string ler(const std::filesystem::path& p) const { return comum::ler_arquivo(p).value_or("<ausente>"); }
  void gravar(const std::filesystem::path& p, std::string_view dados) const {
    std::filesystem::create_directories(p.parent_path());
    ASSERT_TRUE(comum::gravar_arquivo(p, dados));
  }

  std::filesystem::path base_, raiz_;
};

}  // namespace testes
