// config.properties from the launcher through the agent's own settings store and back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "jogo/config_jogo.hpp"
#include "jogo/propriedades.hpp"
#include "pasta_temporaria.hpp"

#ifdef QUORVEL_CP_AGENTE_PAR

namespace {

class ConfigComOAgente : public testes::PastaTemporaria {
 protected:
  std::filesystem::path props() const { return agente() / "config.properties"; }
  // The agent reads the file of the game folder (the data root) and saves it.
  void agente_le_e_grava() {
    std::string cmd = std::string("'") + QUORVEL_JAVA + "' -Djava.awt.headless=true -cp '" + QUORVEL_CP_AGENTE_PAR +
                      "' ConfigAgentePar '" + raiz_.string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  }
};

TEST_F(ConfigComOAgente, IdaEVoltaGuardaAsChavesDeCadaLado) {
  // Keys only the agent writes, there before the launcher saves.
  gravar(props(), "padroes=4\nhud.info=0.1,0.2,1.0\nfreelook.tecla=R\nchave\\ do\\ agente=v\\:1\n");
  jogo::ConfigJogo c;
  c.modulos = {{"ping", false}, {"armadura", false}, {"coords", true}, {"sem_nevoa", true}, {"fps", true}};
  c.macros = {{"F", "/g caf\xC3\xA9: #1 = ok"}, {"NUMPAD3", "/spawn"}, {"Z", "  /lobby  "}};
  c.autoclick = {"MOUSE5", "dir", 75};
  c.zoom_tecla = "X";
  c.andar_tecla = "F12";
  auto salvo = jogo::salvar_config_jogo(raiz_, c, "jogar.quorvel.test:25603");
  ASSERT_TRUE(salvo) << salvo.error();
  auto do_launcher = jogo::ler_properties(ler(props()));

  agente_le_e_grava();
  auto do_agente = jogo::ler_properties(ler(props()));
  EXPECT_TRUE(ler(props()).starts_with("#QuorvelCliente (gravado pelo jogo)")) << ler(props());
  for (auto& [k, v] : do_launcher) {
    auto it = do_agente.find(k);
    EXPECT_TRUE(it != do_agente.end() && it->second == v)
        << k << "=" << v << " virou " << (it == do_agente.end() ? "<ausente>" : it->second);
  }
  EXPECT_EQ(do_agente["chave do agente"], "v:1");
  EXPECT_EQ(do_agente["hud.info"], "0.1,0.2,1.0");
  EXPECT_EQ(do_agente["modulo.capas"], "1");  // the agent writes all of its modules

  // The launcher reads the agent's file as the settings it saved.
  auto lido = jogo::ler_config_jogo(raiz_);
  EXPECT_EQ(lido.macros, salvo->macros);
  EXPECT_EQ(lido.autoclick, salvo->autoclick);
  EXPECT_EQ(lido.zoom_tecla, "X");
  EXPECT_EQ(lido.andar_tecla, "F12");
  for (auto& [m, ligado] : salvo->modulos) EXPECT_EQ(lido.modulos[m], ligado) << m;

  // And a second launcher save over it keeps the agent's keys.
  ASSERT_TRUE(jogo::salvar_config_jogo(raiz_, lido, "jogar.quorvel.test:25603"));
  auto de_novo = jogo::ler_properties(ler(props()));
  for (auto k : {"chave do agente", "hud.info", "padroes", "freelook.tecla", "entidades.distancia"})
    EXPECT_EQ(de_novo[k], do_agente[k]) << k;
}

}  // namespace

#endif
