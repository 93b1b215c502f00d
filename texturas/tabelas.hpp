#pragma once
// The name tables that map later packs' texture files onto the names 1.5.2 reads.
#include <array>
#include <span>
#include <string_view>

namespace texturas {

// The names of one texture in one naming generation: the table's name, then the one that
// other versions of the generation's range used, tried in that order. Empty when the
// generation has no such texture. A name is looked up in the generation's folder ("items/",
// "item/", ...) unless it holds a '/': then it is a path below "textures/" (a texture that
// later versions moved out of that folder).
class Celula {
 public:
  constexpr Celula() = default;
  constexpr Celula(const char* nome) : nomes_{nome, {}} {}  // NOLINT(google-explicit-constructor)
  constexpr Celula(const char* nome, const char* outro) : nomes_{nome, outro} {}

  constexpr std::string_view primeiro() const { return nomes_[0]; }
  constexpr bool empty() const { return nomes_[0].empty(); }
  // The names in the order they are tried.
  constexpr std::span<const std::string_view> todos() const {
    return {nomes_.data(), nomes_[0].empty() ? 0u : nomes_[1].empty() ? 1u : 2u};
  }

 private:
  std::array<std::string_view, 2> nomes_{};
};

// One texture in the three naming generations, without folder and without ".png".
struct LinhaDeNomes {
  std::string_view antiga;  // 1.5.2 name, also the output name
  Celula intermediaria;     // 1.6 to 1.12, under "blocks/" and "items/"
  Celula nova;              // 1.13 and later, under "block/" and "item/"
};

// A 1.5.2 path and its candidates; unused candidate cells are empty.
struct LinhaOutros {
  std::string_view alvo;
  std::array<std::string_view, 3> candidatos;
};

// Rows in ascending byte order of the 1.5.2 name (of the target for TABELA_OUTROS); their sizes
// follow the rows in tabelas.cpp.
extern const std::span<const LinhaDeNomes> TABELA_BLOCOS;
extern const std::span<const LinhaDeNomes> TABELA_ITENS;
extern const std::span<const LinhaOutros> TABELA_OUTROS;

}  // namespace texturas
