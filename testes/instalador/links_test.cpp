// The private runtime's links and downloads never reach outside its folder, whatever the
// links on disk (from this install or an earlier one) point at.
#include <gtest/gtest.h>

#include <map>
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
      // a dangles, so b -> a/.. looks like java itself; once x is a folder, b is the data root.
      {"por um link pendente", {{"a", "x/.."}, {"b", "a/.."}}, {}},
      {"por um link pendente ao contrário", {{"b", "a/.."}, {"a", "x/.."}}, {}},
      {"pendente no último nome", {{"a", "x"}, {"b", "a"}}, {"a", "b"}},
  };
  for (auto& c : casos) {
    fs::remove_all(java_);
    fs::create_directories(java_);
    const auto ficam = links_restantes(c.links);
    EXPECT_EQ(ficam, c.ficam) << c.nome;
    // Whatever is made later where a link dangles, none leads out of java.
    fs::create_directories(java_ / "x");
    const auto java_real = fs::canonical(java_);
    for (auto& l : ficam) {
      std::error_code ec;
      auto real = fs::canonical(java_ / l, ec);
      if (ec) continue;
      auto rel = real.lexically_relative(java_real);
      EXPECT_TRUE(!rel.empty() && *rel.begin() != "..") << c.nome << ": " << l << " -> " << real;
    }
  }
}

// Everything under the fixture's folder except `java`: each path with its kind, and a file's
// bytes or a link's target, so any change outside the runtime shows.
std::map<std::string, std::string> fora_do_java(const fs::path& raiz) {
  std::map<std::string, std::string> v;
  for (auto it = fs::recursive_directory_iterator(raiz); it != fs::recursive_directory_iterator(); ++it) {
    auto rel = it->path().lexically_relative(raiz);
    if (rel == "java") {
      it.disable_recursion_pending();
      continue;
    }
    auto st = it->symlink_status();
    if (fs::is_symlink(st)) v[rel.string()] = "link " + fs::read_symlink(it->path()).string();
    else if (fs::is_directory(st)) v[rel.string()] = "pasta";
    else v[rel.string()] = "arquivo " + comum::ler_arquivo(it->path()).value_or("?");
  }
  return v;
}

// The runtime manifest's entries in its (sorted) order, through the real planner: links
// that each stay inside by their text but, one through another, reach the data root, and
// entries placed under them.
TEST_F(LinksDoRuntime, CadeiasDeLinksNaoFazemNadaForaDoJava) {
  using Entradas = std::vector<std::pair<std::string, std::string>>;  // path, link target
  struct Caso {
    const char* nome;
    Entradas entradas;
    std::set<std::string> ficam;
  } casos[] = {
      {"dois links", {{"0/y", ".."}, {"a", "0/y/.."}, {"a/config.properties", "x"}, {"a/novo/z", "x"}}, {"0/y"}},
      {"três links",
       {{"k/l1", ".."},
        {"m/l2", "../k/l1/k"},
        {"n/l3", "../m/l2/l1/.."},
        {"n/l3/config.properties", "x"},
        {"n/l3/novo/z", "x"}},
       {"k/l1", "m/l2"}},
      {"quatro links",
       {{"a1/l", ".."},
        {"a2/l", "../a1/l/a1"},
        {"a3/l", "../a2/l/l/a2"},
        {"a4/l", "../a3/l/l/l/.."},
        {"a4/l/config.properties", "x"},
        {"a4/l/novo/z", "x"}},
       {"a1/l", "a2/l", "a3/l"}},
  };
  for (auto& c : casos) {
    SCOPED_TRACE(c.nome);
    fs::remove_all(pasta_.p);
    fs::create_directories(java_);
    fs::create_directories(fora_);
    ASSERT_TRUE(comum::gravar_arquivo(pasta_.p / "config.properties", "do jogador"));
    const auto antes = fora_do_java(pasta_.p);

    comum::json arquivos = comum::json::object();
    for (auto& [caminho, alvo] : c.entradas) arquivos[caminho] = comum::json{{"type", "link"}, {"target", alvo}};
    auto plano = planejar_runtime(comum::json{{"files", arquivos}}, pasta_.p);
    ASSERT_EQ(plano.links.size(), c.entradas.size());
    criar_pastas_e_links(plano, java_);

    EXPECT_EQ(fora_do_java(pasta_.p), antes);
    std::set<std::string> ficam;
    for (auto it = fs::recursive_directory_iterator(java_); it != fs::recursive_directory_iterator(); ++it)
      if (it->is_symlink()) ficam.insert(it->path().lexically_relative(java_).string());
    EXPECT_EQ(ficam, c.ficam);
  }
}

// Links an earlier install left that the new plan does not list go before anything is made:
// a planned folder under `lib` is made in `java`, not where the old link led.
TEST_F(LinksDoRuntime, LinksQueOPlanoNaoListaSaemAntes) {
  fs::create_directory_symlink("../fora", java_ / "lib");
  fs::create_directories(java_ / "bin");
  fs::create_symlink("../lib", java_ / "bin" / "velho");
  fs::create_symlink("../../fora", java_ / "bin" / "java");  // a planned link with another target
  PlanoRuntime p;
  p.pastas = {java_ / "lib" / "sub"};
  p.links = {{java_ / "lib" / "sub" / "atalho", "."}, {java_ / "bin" / "java", "../lib/sub"}};
  criar_pastas_e_links(p, java_);

  EXPECT_TRUE(fs::is_empty(fora_));
  EXPECT_TRUE(fs::is_directory(fs::symlink_status(java_ / "lib" / "sub")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(java_ / "bin" / "velho")));
  EXPECT_EQ(fs::read_symlink(java_ / "lib" / "sub" / "atalho"), ".");
  EXPECT_EQ(fs::read_symlink(java_ / "bin" / "java"), "../lib/sub");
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
