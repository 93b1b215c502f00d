// Start-up clean-up over a data root that a killed launcher left: each module's temporary
// names go, in its own folders only; everything else stays, links and what they point at too.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/temporarios.hpp"
#include "casca/atualizador.hpp"
#include "comum/arquivos.hpp"
#include "testes/jogo/pasta_temporaria.hpp"

namespace {

namespace fs = std::filesystem;

class Temporarios : public testes::PastaTemporaria {};

TEST_F(Temporarios, SoOsNomesDoLauncherNasSuasPastas) {
  const char* saem[] = {
      "texturepacks/.Moderno.zip.4242-1.parcial",
      "quorvel/skins/lista.json.tmp",
      "quorvel/skins/0123456789abcdef.png.tmp",
      "quorvel/.visuais.json.tmp",
      "quorvel/.visual.properties.tmp",
      "quorvel/.skin.png.tmp",
      "quorvel/.texturas.json.tmp",
      "quorvel/.textura.properties.tmp",
      "quorvel/config.properties.novo",
      "quorvel/perfis.json.tmp",
      "quorvel/launcher.json.tmp",
      "quorvel/opcoes-pendentes.txt.tmp",
      "options.txt.quorvel",
      "preferencias.json.tmp",
      "korrin-cliente.jar.novo",
      "servers.dat.quorvel",
      "bibliotecas.txt.novo",
      "nativos.json.novo",
      "cliente.jar.parcial",
      "libraries/lwjgl.jar.parcial",
      "libraries/nativos/lwjgl-natives.jar.parcial",
      "natives/liblwjgl.so.novo",
      "resources/sound/step/grass1.ogg.parcial",
      "java/lib/modules.parcial",
  };
  const char* ficam[] = {
      "texturepacks/Moderno.zip",
      "texturepacks/.parcial",
      "texturepacks/.escondido.zip",
      // Hidden ".parcial" names of the player's own: not "." + name + "." + pid-counter.
      "texturepacks/.meu-backup.parcial",
      "texturepacks/.Pacote.zip.parcial",
      "texturepacks/.Pacote.zip.2024.parcial",
      "texturepacks/.Pacote.zip.1-.parcial",
      "texturepacks/.4242-1.parcial",
      "texturepacks/originais/.X.zip.1-1.parcial",
      "texturepacks/Pasta/.a.parcial",
      "quorvel/skins/lista.json",
      "quorvel/skins/0123456789abcdef.png",
      "quorvel/lista.json.tmp",
      "quorvel/perfis.json",
      "quorvel/visuais.json",
      "screenshots/a.png.parcial",
      "options.txt.tmp",
      "libraries/.parcial",
  };
  for (auto n : saem) gravar(raiz_ / n, "resto");
  for (auto n : ficam) gravar(raiz_ / n, "fica");
  // A link under an own name is not a file the launcher wrote; its target stays too.
  gravar(base_ / "fora.txt", "fora");
  fs::remove(raiz_ / "quorvel" / ".visual.properties.tmp");
  fs::create_symlink(base_ / "fora.txt", raiz_ / "quorvel" / ".visual.properties.tmp");
  fs::create_directories(raiz_ / "texturepacks" / ".Pasta.zip.1-2.parcial");

  app::limpar_temporarios(raiz_);

  for (auto n : saem) {
    if (std::string(n) == "quorvel/.visual.properties.tmp") continue;
    EXPECT_FALSE(fs::exists(fs::symlink_status(raiz_ / n))) << n;
  }
  for (auto n : ficam) EXPECT_EQ(ler(raiz_ / n), "fica") << n;
  EXPECT_TRUE(fs::is_symlink(raiz_ / "quorvel" / ".visual.properties.tmp"));
  EXPECT_TRUE(fs::is_directory(raiz_ / "texturepacks" / ".Pasta.zip.1-2.parcial"));
  EXPECT_EQ(ler(base_ / "fora.txt"), "fora");
}

// A self-update killed during its download or before its rename left <executable>.novo;
// the next start removes that name only.
TEST_F(Temporarios, ONovoDeUmaAtualizacaoInterrompida) {
  const fs::path pasta = base_ / "bin";
  const fs::path exe = pasta / "quorvel";
  gravar(exe, "fica");
  gravar(pasta / "quorvel.novo", std::string(23, 'x'));
  casca::atualizador::limpar_instalacao_interrompida(exe);
  EXPECT_FALSE(fs::exists(fs::symlink_status(pasta / "quorvel.novo")));

  const char* ficam[] = {"quorvel.novo.1", "quorvel.nov", "outro.novo", ".quorvel.novo", "quorvel.parcial"};
  for (auto n : ficam) gravar(pasta / n, "fica");
  // A link or a folder under that name is not what the install wrote; a link's target stays.
  gravar(base_ / "alvo", "fora");
  fs::create_symlink(base_ / "alvo", pasta / "quorvel.novo");
  casca::atualizador::limpar_instalacao_interrompida(exe);
  EXPECT_TRUE(fs::is_symlink(pasta / "quorvel.novo"));
  fs::remove(pasta / "quorvel.novo");
  fs::create_directories(pasta / "quorvel.novo");
  casca::atualizador::limpar_instalacao_interrompida(exe);
  EXPECT_TRUE(fs::is_directory(pasta / "quorvel.novo"));
  for (auto n : ficam) EXPECT_EQ(ler(pasta / n), "fica") << n;
  EXPECT_EQ(ler(exe), "fica");
  EXPECT_EQ(ler(base_ / "alvo"), "fora");

  // The start's clean-up looks beside the running executable.
  auto proprio = comum::caminho_do_executavel();
  ASSERT_TRUE(proprio) << proprio.error();
  const fs::path novo = casca::atualizador::temporario_do_executavel(*proprio);
  ASSERT_EQ(novo, fs::path(proprio->string() + ".novo"));
  gravar(novo, "resto");
  app::limpar_temporarios(raiz_);
  EXPECT_FALSE(fs::exists(fs::symlink_status(novo)));
  EXPECT_TRUE(fs::exists(*proprio));
}

}  // namespace
