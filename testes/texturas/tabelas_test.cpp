/*
 * Checks the texture naming tables against fixed totals, sample rows, the lists in transcricao and
 * the converter itself. conferir_tabela tests order, uniqueness and allowed characters, then has
 * contar reduce the table to a Contagens that is compared with an Esperado. The other tests look
 * rows up by their old name, compare whole columns, or build a small pack in memory, convert it
 * and search the resulting ZIP. The tables are only read and no state passes between the tests, so
 * they can run in any order.
 */
#include "texturas/tabelas.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "gerador.hpp"
#include "transcricao.hpp"

namespace {

using texturas::LinhaDeNomes;

// Totals of one table. The two sets hold the old names of the rows whose second or third cell is
// empty, so a failed comparison shows which rows changed and not just how many.
struct Contagens {
  size_t col2_igual_col1, col3_igual_col2, tres_iguais;
  std::set<std::string> sem_col2, sem_col3;
};

// The counts are over each cell's first name, the table's own.
Contagens contar(std::span<const LinhaDeNomes> t) {
  // The braces matter: the size_t members have no initialisers of their own and would otherwise
  // start with indeterminate values.
  Contagens c{};
  for (auto& l : t) {
    auto col2 = l.intermediaria.primeiro(), col3 = l.nova.primeiro();
    // A comparison adds 0 or 1 to the total.
    c.col2_igual_col1 += col2 == l.antiga;
    // Without the emptiness test a row with neither name, such as "quiver", would count as a match
    // of two empty strings. The next total needs no such guard, because the old name it also
    // compares is required to be non-empty.
    c.col3_igual_col2 += !col3.empty() && col3 == col2;
    c.tres_iguais += l.antiga == col2 && col2 == col3;
    if (l.intermediaria.empty()) c.sem_col2.emplace(l.antiga);
    if (l.nova.empty()) c.sem_col3.emplace(l.antiga);
  }
  return c;
}

// Checks the rules that hold for a whole table: rows sorted by old name, no name twice within a
// column, and names that can be used as path segments. The failures are non-fatal, so one run
// reports every bad row.
void conferir_ordem_e_unicidade(std::span<const LinhaDeNomes> t, const char* nome) {
  // Strictly less, so equal neighbours fail too. Starting at 1 keeps i - 1 in range and makes an
  // empty or one-row table pass.
  for (size_t i = 1; i < t.size(); ++i) EXPECT_LT(t[i - 1].antiga, t[i].antiga) << nome << " linha " << i;
  // One accessor per column, each giving the names of a cell as a span. The lambdas capture
  // nothing, so they convert to plain function pointers. The first wraps the single old name in a
  // span of length 1 that points into the row, which is why the row is taken by reference.
  std::span<const std::string_view> (*colunas[])(const LinhaDeNomes&) = {
      [](const LinhaDeNomes& l) { return std::span<const std::string_view>(&l.antiga, 1); },
      [](const LinhaDeNomes& l) { return l.intermediaria.todos(); },
      [](const LinhaDeNomes& l) { return l.nova.todos(); }};
  for (auto col : colunas) {
    // A new set for each column: "stone" may stand in all three columns of its row, but within one
    // column a name, alternatives included, may appear only once.
    std::set<std::string_view> vistos;
    for (auto& l : t) {
      for (auto v : col(l)) {
        EXPECT_TRUE(vistos.insert(v).second) << nome << ": " << v << " repetido";
        // Names go straight into paths: lower-case-ish identifiers only, or a path of them below
        // textures/ (no empty, "." or ".." segment, nothing absolute).
        EXPECT_EQ(v.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_/"),
                  std::string_view::npos)
            << v;
        // Dots are already refused by the character list above, so what remains is an absolute
        // path, a trailing slash or an empty segment as in "a//b".
        EXPECT_FALSE(v.starts_with('/') || v.ends_with('/') || v.contains("//")) << v;
      }
    }
  }
  // An empty name has no forbidden character and could sort first, so the checks above would let
  // one through.
  for (auto& l : t) EXPECT_FALSE(l.antiga.empty());
}

// The wanted totals. The tests fill it by position, so the order of the members must stay as it
// is.
struct Esperado {
  size_t col2_igual_col1, col3_igual_col2, tres_iguais;
  std::set<std::string> sem_col2, sem_col3;
};

// The order check comes first but does not stop the run, so the totals are still compared after a
// failure there.
void conferir_tabela(std::span<const LinhaDeNomes> t, const char* nome, const Esperado& e) {
  conferir_ordem_e_unicidade(t, nome);
  auto c = contar(t);
  EXPECT_EQ(c.col2_igual_col1, e.col2_igual_col1) << nome;
  EXPECT_EQ(c.col3_igual_col2, e.col3_igual_col2) << nome;
  EXPECT_EQ(c.tres_iguais, e.tres_iguais) << nome;
  EXPECT_EQ(c.sem_col2, e.sem_col2) << nome;
  EXPECT_EQ(c.sem_col3, e.sem_col3) << nome;
}

// Adding, removing or renaming a row shifts these totals and they must be updated with it.
// "quiver" is listed in both sets of the items because it has neither a second nor a third name.
TEST(Tabelas, EmOrdemUnicasEComAsContagensEVaziosCertos) {
  conferir_tabela(texturas::TABELA_BLOCOS, "blocos",
                  {85,
                   106,
                   49,
                   {},
                   {"bed_feet_end", "bed_feet_side", "bed_feet_top", "bed_head_end", "bed_head_side", "bed_head_top",
                    "leaves_jungle_opaque", "leaves_opaque", "leaves_spruce_opaque", "redstoneDust_cross_overlay"}});
  conferir_tabela(
      texturas::TABELA_ITENS, "itens",
      {56,
       101,
       28,
       {"quiver"},
       {"bed", "quiver", "ruby", "skull_char", "skull_creeper", "skull_skeleton", "skull_wither", "skull_zombie"}});
}

TEST(Tabelas, LinhasDadasPorInteiro) {
  // Finds a row by its old name. A missing row gives an empty LinhaDeNomes instead of
  // dereferencing the end iterator, and the comparison of antiga in the loop then fails for that
  // case.
  auto achar = [](const auto& t, std::string_view n) {
    auto it = std::ranges::find(t, n, &LinhaDeNomes::antiga);
    return it == t.end() ? LinhaDeNomes{} : *it;
  };
  struct Caso {
    bool bloco;
    // An empty string in a cell states that the texture has no name in that column.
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
    // The flag picks the table to search.
    auto l = c.bloco ? achar(texturas::TABELA_BLOCOS, c.linha.antiga) : achar(texturas::TABELA_ITENS, c.linha.antiga);
    EXPECT_EQ(l.antiga, c.linha.antiga);
    // Only the first name of each cell is compared, so an alternative added to a cell does not
    // break these rows.
    EXPECT_EQ(l.intermediaria.primeiro(), c.linha.intermediaria.primeiro()) << c.linha.antiga;
    EXPECT_EQ(l.nova.primeiro(), c.linha.nova.primeiro()) << c.linha.antiga;
  }
}

TEST(Tabelas, ColunaUmEOutrosComoRegistrados) {
  // Copies out the old names in table order, so the comparison below covers order and length as
  // well as spelling.
  auto coluna_1 = [](const auto& t) {
    std::vector<std::string_view> r;
    for (auto& l : t) r.push_back(l.antiga);
    return r;
  };
  EXPECT_EQ(coluna_1(texturas::TABELA_BLOCOS), transcricao::COLUNA_1_BLOCOS);
  EXPECT_EQ(coluna_1(texturas::TABELA_ITENS), transcricao::COLUNA_1_ITENS);
  // Fatal, because the loop indexes both lists by the length of the second one.
  ASSERT_EQ(texturas::TABELA_OUTROS.size(), transcricao::OUTROS.size());
  for (size_t i = 0; i < transcricao::OUTROS.size(); ++i) {
    auto& linha = texturas::TABELA_OUTROS[i];
    // The candidates sit in a fixed-size array padded with empty strings. The padding is dropped
    // before comparing with the transcribed list.
    std::vector<std::string_view> candidatos;
    for (auto c : linha.candidatos)
      if (!c.empty()) candidatos.push_back(c);
    EXPECT_EQ(linha.alvo, transcricao::OUTROS[i].alvo) << "linha " << i;
    EXPECT_EQ(candidatos, transcricao::OUTROS[i].candidatos) << linha.alvo;
  }
}

// A pack made from a version's own textures holds that version's names; a cell that misses
// one leaves the texture out of every pack of that version.
TEST(Tabelas, NomesDeCadaVersaoDoIntervalo) {
  using texturas::Nomenclatura;
  // One source texture and the path it must get in the converted pack. Several sources may share
  // an output: "command_block.png" and "command_block_side.png" both have to become
  // "commandBlock.png".
  struct Caso {
    Nomenclatura nomenclatura;
    const char* fonte;  // below assets/minecraft/textures/
    const char* saida;
  } casos[] = {
      {Nomenclatura::Intermediaria, "blocks/command_block.png", "textures/blocks/commandBlock.png"},       // 1.6
      {Nomenclatura::Intermediaria, "blocks/command_block_side.png", "textures/blocks/commandBlock.png"},  // 1.9
      {Nomenclatura::Intermediaria, "blocks/redstone_dust_cross.png", "textures/blocks/redstoneDust_cross.png"},
      {Nomenclatura::Intermediaria, "blocks/redstone_dust_dot.png", "textures/blocks/redstoneDust_cross.png"},
      {Nomenclatura::Intermediaria, "blocks/redstone_dust_line0.png", "textures/blocks/redstoneDust_line.png"},
      {Nomenclatura::Intermediaria, "blocks/redstone_dust_overlay.png",
       "textures/blocks/redstoneDust_line_overlay.png"},
      {Nomenclatura::Intermediaria, "items/boat.png", "textures/items/boat.png"},
      {Nomenclatura::Intermediaria, "items/oak_boat.png", "textures/items/boat.png"},
      {Nomenclatura::Intermediaria, "items/fish_raw.png", "textures/items/fishRaw.png"},
      {Nomenclatura::Intermediaria, "items/fish_cod_raw.png", "textures/items/fishRaw.png"},
      {Nomenclatura::Intermediaria, "items/fish_cod_cooked.png", "textures/items/fishCooked.png"},
      {Nomenclatura::Nova, "block/grass.png", "textures/blocks/tallgrass.png"},  // 1.13 to 1.20.2
      {Nomenclatura::Nova, "block/short_grass.png", "textures/blocks/tallgrass.png"},
      {Nomenclatura::Nova, "item/cactus_green.png", "textures/items/dyePowder_green.png"},  // 1.13
      {Nomenclatura::Nova, "item/green_dye.png", "textures/items/dyePowder_green.png"},     // 1.14
      {Nomenclatura::Nova, "item/rose_red.png", "textures/items/dyePowder_red.png"},
      {Nomenclatura::Nova, "item/dandelion_yellow.png", "textures/items/dyePowder_yellow.png"},
      {Nomenclatura::Nova, "item/sign.png", "textures/items/sign.png"},
      {Nomenclatura::Nova, "item/oak_sign.png", "textures/items/sign.png"},
      {Nomenclatura::Nova, "block/stone_slab_top.png", "textures/blocks/stoneslab_top.png"},
      {Nomenclatura::Nova, "block/smooth_stone.png", "textures/blocks/stoneslab_top.png"},
      {Nomenclatura::Nova, "block/stone_slab_side.png", "textures/blocks/stoneslab_side.png"},
      {Nomenclatura::Nova, "item/empty_armor_slot_helmet.png", "textures/items/slot_empty_helmet.png"},  // to 1.21.1
      {Nomenclatura::Nova, "gui/sprites/container/slot/helmet.png", "textures/items/slot_empty_helmet.png"},  // 1.21.2
      {Nomenclatura::Nova, "gui/sprites/container/slot/chestplate.png", "textures/items/slot_empty_chestplate.png"},
      {Nomenclatura::Nova, "gui/sprites/container/slot/leggings.png", "textures/items/slot_empty_leggings.png"},
      {Nomenclatura::Nova, "gui/sprites/container/slot/boots.png", "textures/items/slot_empty_boots.png"},
  };
  // Each case gets its own pack holding the one source under test, so the output cannot come from
  // another alternative of the same cell.
  for (auto& c : casos) {
    // A proof file fixes the naming for the packs of column 2, a block one for those of column 3.
    gerador::Entradas e = {{std::string("assets/minecraft/textures/") + c.fonte, gerador::png(2, 2, {1, 2, 3, 255})}};
    if (c.nomenclatura == Nomenclatura::Intermediaria)
      e.emplace_back("assets/minecraft/textures/blocks/cobblestone.png", gerador::png(2, 2, {4, 5, 6, 255}));
    if (c.nomenclatura == Nomenclatura::Nova)
      e.emplace_back("assets/minecraft/textures/block/cobblestone.png", gerador::png(2, 2, {4, 5, 6, 255}));
    auto r = texturas::converter_pacote(gerador::zip(e), "v.zip");
    // Fatal, since the result is dereferenced next. It ends the test, so the cases after a failed
    // conversion are not tried.
    ASSERT_TRUE(r) << c.fonte << ": " << r.error();
    auto z = comum::zip::Leitor::abrir_bytes(r->bytes);
    ASSERT_TRUE(z);
    bool achou = false;
    // Looks for the output name among all the entries. Only its presence is tested, not its
    // pixels.
    for (std::uint64_t i = 0; i < z->quantidade(); ++i) achou |= z->nome(i) == c.saida;
    EXPECT_TRUE(achou) << c.fonte << " -> " << c.saida;
  }
}

TEST(Tabelas, OutrosEmOrdemComCandidatosEPrefixosDeSoAntigos) {
  auto& t = texturas::TABELA_OUTROS;
  size_t so_antigos = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    // The first row has no predecessor, and i - 1 would wrap around for an unsigned 0.
    if (i) {
      EXPECT_LT(t[i - 1].alvo, t[i].alvo);
    }
    EXPECT_TRUE(t[i].alvo.ends_with(".png"));
    EXPECT_FALSE(t[i].candidatos[0].empty()) << t[i].alvo;
    // Set at the first empty slot. A filled slot after it fails, so the candidates must be packed
    // at the front: {"a.png", "", "b.png"} is refused.
    bool fim = false;
    for (auto c : t[i].candidatos) {
      if (c.empty()) {
        fim = true;
        continue;
      }
      EXPECT_FALSE(fim) << t[i].alvo << ": candidato depois de um vazio";
      EXPECT_TRUE(c.ends_with(".png")) << c;
      // A leading '!' is part of the stored string, so the marked entries still have to end in
      // ".png".
      so_antigos += c.starts_with('!');
    }
  }
  EXPECT_EQ(so_antigos, 18u);  // 17 rows, one of them with two
  // Returns a copy of the row with this target. The search result is dereferenced directly, so the
  // target asked for must exist in the table.
  auto linha = [&](std::string_view alvo) { return *std::ranges::find(t, alvo, &texturas::LinhaOutros::alvo); };
  EXPECT_EQ(linha("item/boat.png").candidatos,
            (std::array<std::string_view, 3>{"entity/boat.png", "entity/boat/boat_oak.png", "entity/boat/oak.png"}));
  EXPECT_EQ(linha("mob/zombie_villager.png").candidatos[1], "!entity/zombie_villager/zombie_villager.png");
  // The two particle targets must share their first source, so a change to one has to be made to
  // the other.
  EXPECT_EQ(linha("gui/particles.png").candidatos[0], linha("particles.png").candidatos[0]);
}

}  // namespace
