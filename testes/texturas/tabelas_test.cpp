#include "texturas/tabelas.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

using texturas::LinhaDeNomes;

struct Contagens {
  size_t col2_igual_col1, col3_igual_col2, tres_iguais;
  std::set<std::string> sem_col2, sem_col3;
};

template <size_t N>
Contagens contar(const std::array<LinhaDeNomes, N>& t) {
  Contagens c{};
  for (auto& l : t) {
    c.col2_igual_col1 += l.intermediaria == l.antiga;
    c.col3_igual_col2 += !l.nova.empty() && l.nova == l.intermediaria;
    c.tres_iguais += l.antiga == l.intermediaria && l.intermediaria == l.nova;
    if (l.intermediaria.empty()) c.sem_col2.emplace(l.antiga);
    if (l.nova.empty()) c.sem_col3.emplace(l.antiga);
  }
  return c;
}

template <size_t N>
void conferir_ordem_e_unicidade(const std::array<LinhaDeNomes, N>& t, const char* nome) {
  for (size_t i = 1; i < N; ++i) EXPECT_LT(t[i - 1].antiga, t[i].antiga) << nome << " linha " << i;
  std::string_view LinhaDeNomes::*colunas[] = {&LinhaDeNomes::antiga, &LinhaDeNomes::intermediaria,
                                               &LinhaDeNomes::nova};
  for (auto col : colunas) {
    std::set<std::string_view> vistos;
    for (auto& l : t) {
      auto v = l.*col;
      if (v.empty()) continue;
      EXPECT_TRUE(vistos.insert(v).second) << nome << ": " << v << " repetido";
      // Names go straight into paths: lower-case-ish identifiers only.
      EXPECT_EQ(v.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_"),
                std::string_view::npos)
          << v;
    }
  }
  for (auto& l : t) EXPECT_FALSE(l.antiga.empty());
}

struct Esperado {
  size_t col2_igual_col1, col3_igual_col2, tres_iguais;
  std::set<std::string> sem_col2, sem_col3;
};

template <size_t N>
void conferir_tabela(const std::array<LinhaDeNomes, N>& t, const char* nome, const Esperado& e) {
  conferir_ordem_e_unicidade(t, nome);
  auto c = contar(t);
  EXPECT_EQ(c.col2_igual_col1, e.col2_igual_col1) << nome;
  EXPECT_EQ(c.col3_igual_col2, e.col3_igual_col2) << nome;
  EXPECT_EQ(c.tres_iguais, e.tres_iguais) << nome;
  EXPECT_EQ(c.sem_col2, e.sem_col2) << nome;
  EXPECT_EQ(c.sem_col3, e.sem_col3) << nome;
}

TEST(Tabelas, EmOrdemUnicasEComAsContagensEVaziosCertos) {
  conferir_tabela(texturas::TABELA_BLOCOS, "blocos",
                  {85, 106, 49, {},
                   {"bed_feet_end", "bed_feet_side", "bed_feet_top", "bed_head_end", "bed_head_side", "bed_head_top",
                    "leaves_jungle_opaque", "leaves_opaque", "leaves_spruce_opaque", "redstoneDust_cross_overlay"}});
  conferir_tabela(texturas::TABELA_ITENS, "itens",
                  {56, 101, 28, {"quiver"},
                   {"bed", "quiver", "ruby", "skull_char", "skull_creeper", "skull_skeleton", "skull_wither",
                    "skull_zombie"}});
}

TEST(Tabelas, LinhasDadasPorInteiro) {
  auto achar = [](const auto& t, std::string_view n) {
    auto it = std::ranges::find(t, n, &LinhaDeNomes::antiga);
    return it == t.end() ? LinhaDeNomes{} : *it;
  };
  struct Caso {
    bool bloco;
    LinhaDeNomes linha;
  } casos[] = {
      {true, {"activatorRail", "rail_activator", "activator_rail"}},
      {true, {"activatorRail_powered", "rail_activator_powered", "activator_rail_on"}},
      {true, {"anvil_base", "anvil_base", "anvil"}},
      {true, {"anvil_top", "anvil_top_damaged_0", "anvil_top"}},
      {true, {"anvil_top_damaged_1", "anvil_top_damaged_1", "chipped_anvil_top"}},
      {true, {"bed_head_top", "bed_head_top", ""}},
      {true, {"fire_0", "fire_layer_0", "fire_0"}},
      {true, {"grass_top", "grass_top", "grass_block_top"}},
      {true, {"lava", "lava_still", "lava_still"}},
      {true, {"lava_flow", "lava_flow", "lava_flow"}},
      {true, {"leaves", "leaves_oak", "oak_leaves"}},
      {true, {"leaves_jungle", "leaves_jungle", "jungle_leaves"}},
      {true, {"leaves_jungle_opaque", "leaves_jungle_opaque", ""}},
      {true, {"leaves_opaque", "leaves_oak_opaque", ""}},
      {true, {"leaves_spruce", "leaves_spruce", "spruce_leaves"}},
      {true, {"leaves_spruce_opaque", "leaves_spruce_opaque", ""}},
      {true, {"portal", "portal", "nether_portal"}},
      {true, {"redstoneDust_cross_overlay", "redstone_dust_cross_overlay", ""}},
      {true, {"stone", "stone", "stone"}},
      {true, {"stonebrick", "cobblestone", "cobblestone"}},
      {true, {"stoneslab_top", "stone_slab_top", "smooth_stone"}},
      {true, {"tree_side", "log_oak", "oak_log"}},
      {true, {"water", "water_still", "water_still"}},
      {true, {"water_flow", "water_flow", "water_flow"}},
      {true, {"wood", "planks_oak", "oak_planks"}},
      {false, {"apple", "apple", "apple"}},
      {false, {"appleGold", "apple_golden", "golden_apple"}},
      {false, {"bed", "bed", ""}},
      {false, {"quiver", "", ""}},
      {false, {"ruby", "ruby", ""}},
      {false, {"skull_char", "skull_steve", ""}},
      {false, {"skull_wither", "skull_wither", ""}},
      {false, {"swordWood", "wood_sword", "wooden_sword"}},
  };
  for (auto& c : casos) {
    auto l = c.bloco ? achar(texturas::TABELA_BLOCOS, c.linha.antiga) : achar(texturas::TABELA_ITENS, c.linha.antiga);
    EXPECT_EQ(l.antiga, c.linha.antiga);
    EXPECT_EQ(l.intermediaria, c.linha.intermediaria) << c.linha.antiga;
    EXPECT_EQ(l.nova, c.linha.nova) << c.linha.antiga;
  }
}

TEST(Tabelas, OutrosEmOrdemComCandidatosEPrefixosDeSoAntigos) {
  auto& t = texturas::TABELA_OUTROS;
  size_t so_antigos = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    if (i) {
      EXPECT_LT(t[i - 1].alvo, t[i].alvo);
    }
    EXPECT_TRUE(t[i].alvo.ends_with(".png"));
    EXPECT_FALSE(t[i].candidatos[0].empty()) << t[i].alvo;
    bool fim = false;
    for (auto c : t[i].candidatos) {
      if (c.empty()) {
        fim = true;
        continue;
      }
      EXPECT_FALSE(fim) << t[i].alvo << ": candidato depois de um vazio";
      EXPECT_TRUE(c.ends_with(".png")) << c;
      so_antigos += c.starts_with('!');
    }
  }
  EXPECT_EQ(so_antigos, 18u);  // 17 rows, one of them with two
  auto linha = [&](std::string_view alvo) { return *std::ranges::find(t, alvo, &texturas::LinhaOutros::alvo); };
  EXPECT_EQ(linha("item/boat.png").candidatos,
            (std::array<std::string_view, 3>{"entity/boat.png", "entity/boat/boat_oak.png", "entity/boat/oak.png"}));
  EXPECT_EQ(linha("mob/zombie_villager.png").candidatos[1], "!entity/zombie_villager/zombie_villager.png");
  EXPECT_EQ(linha("gui/particles.png").candidatos[0], linha("particles.png").candidatos[0]);
}

}  // namespace
