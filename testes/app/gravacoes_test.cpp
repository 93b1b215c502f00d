// The player's files under a full disk and a kill in the middle of a save: each stays the old
// file (or the whole new one), the refusal is in Portuguese, and what a killed save left is
// gone at the next start.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "app/temporarios.hpp"
#include "comum/arquivos.hpp"
#include "comum/json.hpp"
#include "jogo/config_jogo.hpp"
#include "jogo/lancamento.hpp"
#include "jogo/perfis.hpp"
#include "sistema/raiz.hpp"
#include "testes/comum/filho.hpp"
#include "testes/pasta_de_teste.hpp"
#include "texturas/biblioteca.hpp"

namespace {

namespace fs = std::filesystem;

// One save: the file it must never leave broken, the file it rewrites before that one (its
// size lets a kill land in the right write), and the save itself ("" or its refusal).
struct Gravacao {
  const char* nome;
  const char* alvo;
  const char* anterior;
  std::function<std::string(const sistema::Raiz&)> salvar;
};

std::string erro_de(const auto& r) { return r ? std::string() : r.error(); }

const Gravacao GRAVACOES[] = {
    {"salvar_perfis", "quorvel/perfis.json", nullptr,
     [](const sistema::Raiz& r) {
       return erro_de(jogo::salvar_perfis(r, {{"Novo", {{"zoom", "1"}}, {{"fov", "1.0"}}}, {"Outro", {}, {}}}));
     }},
    {"aplicar_perfil", "options.txt", "quorvel/config.properties",
     [](const sistema::Raiz& r) {
       return erro_de(jogo::aplicar_perfil(r, {"Leve", {}, {{"particles", "2"}}}, false));
     }},
    {"aplicar_perfil com o jogo aberto", "quorvel/opcoes-pendentes.txt", "quorvel/config.properties",
     [](const sistema::Raiz& r) {
       return erro_de(jogo::aplicar_perfil(r, {"Leve", {}, {{"particles", "2"}}}, true));
     }},
    {"salvar_config_jogo", "quorvel/launcher.json", "quorvel/config.properties",
     [](const sistema::Raiz& r) {
       jogo::ConfigJogo c;
       for (int i = 0; i < 40; ++i) c.macros.push_back({.tecla = "F1", .comando = "/home " + std::to_string(i)});
       return erro_de(jogo::salvar_config_jogo(r, c, "jogo.teste:25603"));
     }},
    {"opcoes pendentes do lancamento", "options.txt", nullptr,
     [](const sistema::Raiz& r) {
       jogo::aplicar_opcoes_pendentes(r);
       return std::string();
     }},
    {"usar_textura", "options.txt", "quorvel/textura.properties",
     [](const sistema::Raiz& r) { return erro_de(texturas::aplicar_pacote(r, "", false)); }},
};

// The files as a player's data root holds them before the save.
void preparar(const fs::path& raiz) {
  const std::pair<const char*, const char*> arquivos[] = {
      {"quorvel/perfis.json", R"([{"nome":"A","valores":{},"opcoes":{}},{"nome":"B","valores":{},"opcoes":{}}])"},
      {"options.txt",
       "ao:1\nfov:0.5\nguiScale:2\nrenderDistance:1\nparticles:0\nbobView:true\nmaxFps:120\n"
       "lang:pt_BR\nsoundVolume:0.8\nmouseSensitivity:0.5\nskin:Velho.zip\n"},
      {"quorvel/config.properties", "a=1\n"},
      {"quorvel/launcher.json", "{\"velho\": true}\n"},
      {"quorvel/opcoes-pendentes.txt", "gamma:0.4\n"},
      {"quorvel/textura.properties", "pacote=Velho.zip\n"},
  };
  fs::create_directories(raiz / "quorvel");
  for (auto [nome, texto] : arquivos) ASSERT_TRUE(comum::gravar_arquivo(raiz / nome, texto)) << nome;
}

std::string ler(const fs::path& p) { return comum::ler_arquivo(p).value_or("<ausente>"); }

std::set<std::string> nomes(const fs::path& raiz) {
  std::set<std::string> r;
  for (const auto& e : fs::recursive_directory_iterator(raiz)) r.insert(fs::relative(e.path(), raiz).string());
  return r;
}

class Gravacoes : public testing::Test {
 protected:
  testes::PastaDeTeste pasta_{"gravacoes"};
  const fs::path base_ = pasta_.caminho();
};

// A data root on a tmpfs filled to its last byte: every save is refused in the player's words
// and leaves the old file as it was, with no temporary behind.
TEST_F(Gravacoes, DiscoCheioMantemOArquivoAntigo) {
  for (const auto& g : GRAVACOES) {
    const fs::path raiz = base_ / "cheio";
    fs::create_directories(raiz);
    auto filho = testes::no_filho([&]() -> std::string {
      if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
          ::mount("tmpfs", raiz.c_str(), "tmpfs", 0, "size=256k") != 0)
        return "<sem tmpfs>";
      preparar(raiz);
      const std::string velho = ler(raiz / g.alvo);
      const auto antes = nomes(raiz);
      // Filled to the last byte: a new file can still be made, not a byte written into it.
      const int fd = ::open((raiz / "enchimento").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
      const std::string bloco(4096, 'x');
      while (::write(fd, bloco.data(), bloco.size()) > 0) {}
      const int e = errno;
      ::close(fd);
      if (e != ENOSPC) return "<enchimento sem ENOSPC>";
      const std::string erro = g.salvar(raiz);
      auto depois = nomes(raiz);
      depois.erase("enchimento");
      return comum::escrever_json(
          comum::json{{"erro", erro}, {"intacto", ler(raiz / g.alvo) == velho}, {"sobras", depois == antes}});
    });
    if (filho.saida == "<sem tmpfs>") GTEST_SKIP() << "sem permissão para montar um tmpfs";
    auto j = comum::ler_json(filho.saida);
    ASSERT_TRUE(j && j->is_object()) << g.nome << ": " << filho.saida;
    EXPECT_TRUE((*j)["intacto"].get<bool>()) << g.nome << ": " << g.alvo << " mudou";
    EXPECT_TRUE((*j)["sobras"].get<bool>()) << g.nome << ": ficou um temporário";
    const auto erro = (*j)["erro"].get<std::string>();
    if (std::string_view(g.nome) != "opcoes pendentes do lancamento") {
      EXPECT_TRUE(erro.ends_with(": sem espaço no disco")) << g.nome << ": " << erro;
      // The player's file, never the temporary it was written through.
      const fs::path primeiro = raiz / (g.anterior ? g.anterior : g.alvo);
      EXPECT_EQ(erro, "não foi possível gravar " + primeiro.string() + ": sem espaço no disco") << g.nome;
      EXPECT_EQ(erro.find(std::strerror(ENOSPC)), std::string::npos) << g.nome << ": " << erro;
    }
    fs::remove_all(raiz);
  }
}

// The temporary each save writes its target through.
fs::path temporario_de(const sistema::Raiz& r, std::string_view alvo) {
  if (alvo == "quorvel/perfis.json") return r.perfis_json_temporario();
  if (alvo == "options.txt") return r.options_txt_temporario();
  if (alvo == "quorvel/opcoes-pendentes.txt") return r.opcoes_pendentes_temporario();
  if (alvo == "quorvel/launcher.json") return r.launcher_json_temporario();
  ADD_FAILURE() << "sem temporário conhecido para " << alvo;
  return {};
}

// What a player's folder holds beyond the contents: each save keeps the file's mode, writes
// through a link to the file it names (the link stays, nothing is left beside either), takes
// an empty folder away from its temporary's name, and refuses a folder with something in it
// naming the player's file, with the file and that folder as they were.
TEST_F(Gravacoes, ModoEnlaceEPastaNoLugarDoTemporario) {
  for (const auto& g : GRAVACOES) {
    SCOPED_TRACE(g.nome);
    const fs::path ensaio = base_ / "ensaio";
    preparar(ensaio);
    ASSERT_EQ(g.salvar(ensaio), "");
    const std::string novo = ler(ensaio / g.alvo);
    const bool recusa = std::string_view(g.nome) != "opcoes pendentes do lancamento";

    const fs::path raiz = base_ / "raiz";
    const fs::path alvo = raiz / g.alvo;
    const fs::path temporario = temporario_de(raiz, g.alvo);
    preparar(raiz);
    fs::permissions(alvo, fs::perms(0600));
    ASSERT_EQ(g.salvar(raiz), "");
    EXPECT_EQ(ler(alvo), novo);
    EXPECT_EQ(fs::status(alvo).permissions() & fs::perms::all, fs::perms(0600));
    fs::remove_all(raiz);

    // The file another install shares, named by a link in this one.
    preparar(raiz);
    const fs::path outra = base_ / "outra";
    fs::create_directories(outra);
    const fs::path compartilhado = outra / alvo.filename();
    fs::rename(alvo, compartilhado);
    fs::create_symlink(compartilhado, alvo);
    ASSERT_EQ(g.salvar(raiz), "");
    EXPECT_TRUE(fs::is_symlink(alvo));
    EXPECT_EQ(ler(compartilhado), novo);
    EXPECT_EQ(nomes(outra), std::set<std::string>{alvo.filename().string()});
    EXPECT_FALSE(fs::exists(fs::symlink_status(temporario)));
    fs::remove_all(raiz);
    fs::remove_all(outra);

    preparar(raiz);
    fs::create_directories(temporario);
    ASSERT_EQ(g.salvar(raiz), "");
    EXPECT_EQ(ler(alvo), novo);
    EXPECT_FALSE(fs::exists(temporario));
    fs::remove_all(raiz);

    preparar(raiz);
    const std::string velho = ler(alvo);
    fs::create_directories(temporario);
    ASSERT_TRUE(comum::gravar_arquivo(temporario / "do jogador", "fica"));
    const std::string erro = g.salvar(raiz);
    if (recusa) {
      EXPECT_TRUE(erro.starts_with("não foi possível gravar " + alvo.string() + ": ")) << erro;
      EXPECT_NE(erro.find(temporario.string()), std::string::npos) << erro;
    }
    EXPECT_EQ(ler(alvo), velho);
    EXPECT_EQ(ler(temporario / "do jogador"), "fica");
    fs::remove_all(raiz);
    fs::remove_all(ensaio);
  }
}

// A save killed in the middle of its write (past a file-size limit the process dies of
// SIGXFSZ at that write): the file is still the old one, and the next start removes what the
// save left.
TEST_F(Gravacoes, MortaNoMeioDaGravacaoDeixaOArquivoAntigo) {
  for (const auto& g : GRAVACOES) {
    // The same save run to its end tells the new text and where the kill must land.
    const fs::path ensaio = base_ / "ensaio";
    preparar(ensaio);
    ASSERT_EQ(g.salvar(ensaio), "") << g.nome;
    const std::string novo = ler(ensaio / g.alvo);
    const std::uintmax_t limite = g.anterior ? fs::file_size(ensaio / g.anterior) : 1;
    ASSERT_GT(novo.size(), limite) << g.nome;

    const fs::path raiz = base_ / "morta";
    preparar(raiz);
    const std::string velho = ler(raiz / g.alvo);
    const auto antes = nomes(raiz);
    auto filho = testes::no_filho([&] {
      const rlimit r{limite, limite}, sem_core{0, 0};
      ::signal(SIGXFSZ, SIG_DFL);
      if (::setrlimit(RLIMIT_CORE, &sem_core) != 0 || ::setrlimit(RLIMIT_FSIZE, &r) != 0)
        return std::string("<sem limite>");
      return g.salvar(raiz);
    });
    ASSERT_TRUE(WIFSIGNALED(filho.estado) && WTERMSIG(filho.estado) == SIGXFSZ)
        << g.nome << ": a gravação terminou sem ser morta: " << filho.saida;
    const std::string agora = ler(raiz / g.alvo);
    EXPECT_TRUE(agora == velho || agora == novo) << g.nome << ": " << g.alvo << " ficou com \"" << agora << "\"";

    // Nothing new is left (a profile drops the pending options it replaces before its write).
    app::limpar_temporarios(raiz);
    const auto depois = nomes(raiz);
    EXPECT_TRUE(std::ranges::includes(antes, depois)) << g.nome << ": ficou " << *depois.rbegin();
    fs::remove_all(ensaio);
    fs::remove_all(raiz);
  }
}

}  // namespace
