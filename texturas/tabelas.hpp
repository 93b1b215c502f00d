#pragma once
// The name tables that map later packs' texture files onto the names 1.5.2 reads.
#include <array>
#include <string_view>

namespace texturas {

// One texture in the three naming generations, without folder and without ".png".
struct LinhaDeNomes {
  std::string_view antiga;         // 1.5.2 name, also the output name
  std::string_view intermediaria;  // 1.6 to 1.12, under "blocks/" and "items/"
  std::string_view nova;           // 1.13 and later, under "block/" and "item/"
};

// A 1.5.2 path and its candidates; unused candidate cells are empty.
struct LinhaOutros {
  std::string_view alvo;
  std::array<std::string_view, 3> candidatos;
};

// Rows in ascending byte order of the 1.5.2 name (of the target for TABELA_OUTROS).
extern const std::array<LinhaDeNomes, 250> TABELA_BLOCOS;
extern const std::array<LinhaDeNomes, 201> TABELA_ITENS;
extern const std::array<LinhaOutros, 123> TABELA_OUTROS;

}  // namespace texturas
