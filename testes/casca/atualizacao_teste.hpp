#pragma once
// Fixture of the self-update tests: the fake network's release routes, a stand-in for the
// running launcher in a temporary folder, and a record of how an install hands over.
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "casca/atualizador.hpp"
#include "comum/arquivos.hpp"
#include "comum/json.hpp"
#include "testes/rede-falsa/rede_falsa.hpp"

namespace testes {

namespace fs = std::filesystem;

class ComAtualizacao : public ::testing::Test {
 protected:
  static constexpr std::string_view ANTIGO = "#!/bin/sh\necho versao antiga\n";
  static constexpr fs::perms MODO_ANTIGO = fs::perms(0750);

  RedeFalsa& rede = rede_falsa();
  fs::path pasta, exe;
  std::vector<std::string> passos;  // "iniciou <caminho>", "limpou", "saiu", in order

  void SetUp() override {
    ASSERT_TRUE(rede.controle("limpar"));
    std::string modelo = (fs::temp_directory_path() / "q-atual-XXXXXX").string();
    ASSERT_NE(::mkdtemp(modelo.data()), nullptr);
    pasta = modelo;
    exe = pasta / "quorvel";
    ASSERT_TRUE(comum::gravar_arquivo(exe, ANTIGO));
    fs::permissions(exe, MODO_ANTIGO);
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(pasta, fs::perms::owner_all, ec);
    fs::remove_all(pasta, ec);
  }

  void publicar(const comum::json& roteiro) { ASSERT_TRUE(rede.controle("atualizacao", roteiro)); }

  // The release-signing key the fake network gave the launcher's test settings.
  std::string chave() const {
    auto t = comum::ler_arquivo(rede.config);
    auto j = comum::ler_json(t.value_or("{}"));
    return j && j->contains("chave_atualizacao") ? (*j)["chave_atualizacao"].get<std::string>() : "";
  }

  // Hand-over hooks that only record: the test process neither starts anything nor exits.
  casca::atualizador::FimDaInstalacao fim() {
    casca::atualizador::FimDaInstalacao f;
    f.executavel = exe;
    f.iniciar = [this](const fs::path& p) -> casca::Resultado<void> {
      passos.push_back("iniciou " + p.string());
      return {};
    };
    f.sair = [this] { passos.push_back("saiu"); };
    return f;
  }

  std::string conteudo(const fs::path& p) const { return comum::ler_arquivo(p).value_or("<ausente>"); }

  // The running launcher is exactly as it was and nothing was left beside it.
  void intacto() const {
    EXPECT_EQ(conteudo(exe), ANTIGO);
    EXPECT_EQ(fs::status(exe).permissions(), MODO_ANTIGO);
    std::vector<std::string> na_pasta;
    for (auto& e : fs::directory_iterator(pasta)) na_pasta.push_back(e.path().filename().string());
    EXPECT_EQ(na_pasta, std::vector<std::string>{"quorvel"});
    EXPECT_TRUE(passos.empty());
  }

  std::size_t downloads() const {
    std::size_t n = 0;
    for (auto& p : rede.pedidos())
      if (p.value("caminho", "").starts_with("/baixar/v2/artefatos/")) ++n;
    return n;
  }
};

// Takes the calling thread's file-permission overrides away while it lives, so a root test
// run meets folder permissions as a user does. Capabilities are per thread on Linux.
class SemSuperpoderes {
 public:
  SemSuperpoderes() {
    __user_cap_header_struct h{_LINUX_CAPABILITY_VERSION_3, 0};
    if (::syscall(SYS_capget, &h, dados_) != 0) return;
    __user_cap_data_struct novo[2] = {dados_[0], dados_[1]};
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) novo[cap / 32].effective &= ~(1u << (cap % 32));
    ok_ = ::syscall(SYS_capset, &h, novo) == 0;
  }
  ~SemSuperpoderes() {
    if (!ok_) return;
    __user_cap_header_struct h{_LINUX_CAPABILITY_VERSION_3, 0};
    ::syscall(SYS_capset, &h, dados_);
  }
  SemSuperpoderes(const SemSuperpoderes&) = delete;
  SemSuperpoderes& operator=(const SemSuperpoderes&) = delete;

 private:
  __user_cap_data_struct dados_[2]{};
  bool ok_ = false;
};

}  // namespace testes
