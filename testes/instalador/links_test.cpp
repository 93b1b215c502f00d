// The private runtime's links and downloads never reach outside its folder, whatever the
// links on disk (from this install or an earlier one) point at.
#include <gtest/gtest.h>

#include <set>

#include "auxiliares.hpp"
#include "comum/arquivos.hpp"
#include "comum/cripto.hpp"
#include "instalador/instalador.hpp"

namespace instalador {
namespace {

namespace fs = std::filesystem;

class LinksDoRuntime : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(pasta_.p.empty());
    java_ = pasta_.p / "java";
    fora_ = pasta_.p / "fora";
    fs::create_directories(java_);
    fs::create_directories(fora_);
  }
  // The links left under java after the plan's links are made, each with its target text.
  std::set<std::string> links_restantes(const std::vector<std::pair<std::string, std::string>>& links) {
    PlanoRuntime p;
    for (auto& [caminho, alvo] : links) p.links.push_back({java_ / caminho, alvo});
    criar_pastas_e_links(p, java_);
    std::set<std::string> v;
    for (auto& l : p.links)
      if (fs::is_symlink(fs::symlink_status(l.caminho))) v.insert(l.caminho.lexically_relative(java_).string());
    return v;
  }
  testes::PastaTemporaria pasta_;
  fs::path java_, fora_;
};

TEST_F(LinksDoRuntime, UmLinkQueOutroLevaParaForaESaiNasDuasOrdens) {
  struct Caso {
    const char* nome;
    std::vector<std::pair<std::string, std::string>> links;
    std::set<std::string> ficam;
  } casos[] = {
      {"cadeia", {{"d/y", ".."}, {"a", "d/y/.."}}, {"d/y"}},
      {"cadeia ao contrário", {{"a", "d/y/.."}, {"d/y", ".."}}, {"d/y"}},
      {"dentro", {{"bin/java", "../lib/java"}, {"lib/atalho", "."}}, {"bin/java", "lib/atalho"}},
  };
  for (auto& c : casos) {
    fs::remove_all(java_);
    fs::create_directories(java_);
    EXPECT_EQ(links_restantes(c.links), c.ficam) << c.nome;
  }
}

TEST_F(LinksDoRuntime, DownloadNaoPassaPorLinkNemEscrevePorEle) {
  (void)testes::rede_falsa();
  auto& c = configuracao::atual();
  const std::string dados = "https://" + c.hosts_fornecedor[1];
  auto arquivo = [&](const std::string& nome, const fs::path& destino) {
    auto corpo = testes::corpo_certo(nome);
    ArquivoCliente a{dados + "/falhas/ok/" + nome, comum::sha1_hex(corpo), destino, corpo.size(), false, false, java_};
    return a;
  };
  // An earlier install left lib -> ../fora, a link at a temporary name and one at a target.
  fs::create_directory_symlink("../fora", java_ / "lib");
  fs::create_directories(java_ / "bin");
  ASSERT_TRUE(comum::gravar_arquivo(fora_ / "alvo", "de fora"));
  fs::create_symlink(fora_ / "alvo", java_ / "bin" / "um.bin.parcial");
  fs::create_symlink(fora_ / "alvo", java_ / "bin" / "dois.bin");

  std::vector<ArquivoCliente> lista{arquivo("tres.bin", java_ / "lib" / "sub" / "tres.bin"),
                                    arquivo("um.bin", java_ / "bin" / "um.bin"),
                                    arquivo("dois.bin", java_ / "bin" / "dois.bin")};
  ClienteHttp cliente(opcoes_do_produto(c), prefixos_permitidos(c));
  testes::Eventos ev;
  EstadoDownloads e(lista, cliente, ev.aviso());
  baixar_em_paralelo(e, 1);

  ASSERT_EQ(e.falhas.size(), 1u);
  EXPECT_NE(e.falhas[0].find("um link leva para fora de"), std::string::npos) << e.falhas[0];
  EXPECT_EQ(e.baixados.load(), 2u);
  // Nothing was made or written outside the runtime folder.
  EXPECT_EQ(comum::ler_arquivo(fora_ / "alvo").value_or(""), "de fora");
  EXPECT_FALSE(fs::exists(fora_ / "sub"));
  for (const char* nome : {"um.bin", "dois.bin"}) {
    auto destino = java_ / "bin" / nome;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(destino))) << nome;
    EXPECT_EQ(comum::ler_arquivo(destino).value_or(""), testes::corpo_certo(nome)) << nome;
  }
  EXPECT_FALSE(fs::exists(fs::symlink_status(java_ / "bin" / "um.bin.parcial")));
}

}  // namespace
}  // namespace instalador
