#pragma once
// The game's uncompressed tagged binary format (big-endian), read strictly and with bounds.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace instalador {

struct TagNbt;

struct FloatNbt {
  std::uint32_t bits = 0;
  bool operator==(const FloatNbt&) const = default;
};
struct DoubleNbt {
  std::uint64_t bits = 0;
  bool operator==(const DoubleNbt&) const = default;
};
struct ByteArrayNbt {
  std::string bytes;
  bool operator==(const ByteArrayNbt&) const = default;
};
// Text payload kept as the bytes read, so a rewrite never re-encodes the game's text.
struct StringNbt {
  std::string bytes;
  bool operator==(const StringNbt&) const = default;
};
struct ListaNbt {
  std::uint8_t tipo = 0;
  std::vector<TagNbt> itens;
  bool operator==(const ListaNbt&) const;
};
struct CompoundNbt {
  std::vector<std::pair<std::string, TagNbt>> membros;  // file order, repeats kept
  bool operator==(const CompoundNbt&) const;
  // Defined where TagNbt is complete: clang cannot instantiate the pair's checks before.
  ~CompoundNbt();
};
struct IntArrayNbt {
  std::vector<std::int32_t> valores;
  bool operator==(const IntArrayNbt&) const = default;
};

// The alternative's index plus one is the type identifier (1 Byte ... 11 IntArray).
struct TagNbt {
  std::variant<std::int8_t, std::int16_t, std::int32_t, std::int64_t, FloatNbt, DoubleNbt, ByteArrayNbt, StringNbt,
               ListaNbt, CompoundNbt, IntArrayNbt>
      valor;
  std::uint8_t tipo() const { return static_cast<std::uint8_t>(valor.index() + 1); }
  bool operator==(const TagNbt&) const = default;
};

inline constexpr int PROFUNDIDADE_MAXIMA_NBT = 32;
inline constexpr std::uint32_t COMPRIMENTO_MAXIMO_NBT = 1'000'000;

struct CursorNbt {
  std::string_view dados;
  size_t pos = 0;
};

// Text of a String payload (valid UTF-8, the game's modified form included), or nothing.
std::optional<std::string> ler_texto_nbt(CursorNbt& c);
// A payload of the given type read at the given depth, or nothing.
std::optional<TagNbt> ler_tag_nbt(CursorNbt& c, std::uint8_t tipo, int profundidade);
// Appends the tag's payload.
void escrever_tag_nbt(std::string& saida, const TagNbt& tag);
void escrever_texto_nbt(std::string& saida, std::string_view texto);

// A whole file: byte 10, root name, root Compound, and nothing after it.
struct RaizNbt {
  std::string nome;
  CompoundNbt conteudo;
};
std::optional<RaizNbt> ler_arquivo_nbt(std::string_view dados);
std::string escrever_arquivo_nbt(const RaizNbt& raiz);

}  // namespace instalador
