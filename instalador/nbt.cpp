/*
 * Reads and writes binary NBT, with big-endian numbers, between bytes and a tree of tags.
 * ler_arquivo_nbt moves one cursor through the data while ler_tag_nbt calls itself for list items
 * and compound members; escrever_arquivo_nbt walks the tree the same way. Failed reads return
 * nothing and are passed straight up, so no partial tree gets out. Lengths and counts are checked
 * against the remaining bytes before they are relied on.
 */
#include "instalador/nbt.hpp"

#include <algorithm>
#include <bit>

#include "comum/utf8.hpp"
#include "instalador/caminhos.hpp"

namespace instalador {

// Written out: clang 16 crashes on these two defaulted out of line (the types are recursive).
bool ListaNbt::operator==(const ListaNbt& o) const { return tipo == o.tipo && itens == o.itens; }
// Members are compared in sequence, so the same members in a different order are not equal.
bool CompoundNbt::operator==(const CompoundNbt& o) const { return membros == o.membros; }
CompoundNbt::~CompoundNbt() = default;

namespace {

// Builds the value in an unsigned type, high byte first, then converts: bytes 01 02 give 258, and
// FF FE read as int16 give -2. On short input the cursor does not move.
template <class T>
std::optional<T> ler_be(CursorNbt& c) {
  using U = std::make_unsigned_t<T>;
  // Relies on pos never passing the end; otherwise this unsigned subtraction would wrap to a huge
  // remainder.
  if (c.dados.size() - c.pos < sizeof(T)) return std::nullopt;
  U v = 0;
  for (size_t i = 0; i < sizeof(T); ++i) v = static_cast<U>((v << 8) | static_cast<unsigned char>(c.dados[c.pos + i]));
  c.pos += sizeof(T);
  return static_cast<T>(v);
}

template <class T>
void escrever_be(std::string& s, T valor) {
  using U = std::make_unsigned_t<T>;
  auto v = static_cast<U>(valor);
  // Counts i down from the highest byte to 0, testing before decrementing because size_t cannot go
  // negative; an int16 of 258 becomes 01 02.
  for (size_t i = sizeof(T); i-- > 0;) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::optional<std::string> ler_bytes(CursorNbt& c, size_t n) {
  if (c.dados.size() - c.pos < n) return std::nullopt;
  std::string s(c.dados.substr(c.pos, n));
  c.pos += n;
  return s;
}

// Lengths are unsigned 32-bit; anything above the bound fails (a negative one included).
std::optional<std::uint32_t> ler_comprimento(CursorNbt& c) {
  auto n = ler_be<std::uint32_t>(c);
  if (!n || *n > COMPRIMENTO_MAXIMO_NBT) return std::nullopt;
  return n;
}

// Fewest bytes one payload of the type takes; lets a count be refused before reading.
size_t tamanho_minimo(std::uint8_t tipo) {
  // These are lower bounds: one that is too small only postpones the refusal to the item reads,
  // while one that is too large would reject valid lists. A string needs at least its 2-byte
  // length, a compound its closing zero.
  switch (tipo) {
    case 1: return 1;
    case 2: return 2;
    case 3:
    case 5:
    case 7:
    case 9:
    case 11: return 4;
    case 4:
    case 6: return 8;
    case 8: return 2;
    case 10: return 1;
    default: return 1;
  }
}

}  // namespace

// The cursor may already be past the length when this fails, so it must not be reused after a
// failure.
std::optional<std::string> ler_texto_nbt(CursorNbt& c) {
  auto n = ler_be<std::uint16_t>(c);
  if (!n) return std::nullopt;
  auto s = ler_bytes(c, *n);
  if (!s || !comum::utf8_valido(*s, true)) return std::nullopt;
  return s;
}

// Reads only the payload; the caller has already consumed the type and any name. The depth bound
// keeps deeply nested input from exhausting the stack.
std::optional<TagNbt> ler_tag_nbt(CursorNbt& c, std::uint8_t tipo, int profundidade) {
  if (profundidade > PROFUNDIDADE_MAXIMA_NBT) return std::nullopt;
  auto embrulhar = [](auto v) -> std::optional<TagNbt> {
    if (!v) return std::nullopt;
    return TagNbt{*v};
  };
  switch (tipo) {
    case 1: return embrulhar(ler_be<std::int8_t>(c));
    case 2: return embrulhar(ler_be<std::int16_t>(c));
    case 3: return embrulhar(ler_be<std::int32_t>(c));
    case 4: return embrulhar(ler_be<std::int64_t>(c));
    // Floats and doubles stay as raw bits, so NaN payloads and negative zero are written back
    // exactly.
    case 5: {
      auto v = ler_be<std::uint32_t>(c);
      if (!v) return std::nullopt;
      return TagNbt{FloatNbt{*v}};
    }
    case 6: {
      auto v = ler_be<std::uint64_t>(c);
      if (!v) return std::nullopt;
      return TagNbt{DoubleNbt{*v}};
    }
    case 7: {
      auto n = ler_comprimento(c);
      if (!n) return std::nullopt;
      auto b = ler_bytes(c, *n);
      if (!b) return std::nullopt;
      return TagNbt{ByteArrayNbt{std::move(*b)}};
    }
    case 8: {
      auto s = ler_texto_nbt(c);
      if (!s) return std::nullopt;
      return TagNbt{StringNbt{std::move(*s)}};
    }
    case 9: {
      auto elemento = ler_be<std::uint8_t>(c);
      if (!elemento) return std::nullopt;
      auto n = ler_comprimento(c);
      if (!n) return std::nullopt;
      ListaNbt lista{*elemento, {}};
      // Accepted before the element type is checked, so an empty list may carry type 0, and that
      // type is kept for writing.
      if (*n == 0) return TagNbt{std::move(lista)};
      if (*elemento < 1 || *elemento > 11) return std::nullopt;
      // Refuses impossible counts early: 1,000,000 longs with 20 bytes left would need 8,000,000.
      if (static_cast<size_t>(*n) * tamanho_minimo(*elemento) > c.dados.size() - c.pos) return std::nullopt;
      // Items take more memory than their bytes in the input, so the reservation is capped and
      // longer lists grow as items really arrive.
      lista.itens.reserve(std::min<std::uint32_t>(*n, 1024));
      for (std::uint32_t i = 0; i < *n; ++i) {
        auto item = ler_tag_nbt(c, *elemento, profundidade + 1);
        if (!item) return std::nullopt;
        lista.itens.push_back(std::move(*item));
      }
      return TagNbt{std::move(lista)};
    }
    case 10: {
      CompoundNbt comp;
      while (true) {
        auto t = ler_be<std::uint8_t>(c);
        if (!t) return std::nullopt;
        // The closing zero has no name or payload, so it must be tested before a name is read.
        if (*t == 0) break;
        auto nome = ler_texto_nbt(c);
        if (!nome) return std::nullopt;
        auto v = ler_tag_nbt(c, *t, profundidade + 1);
        if (!v) return std::nullopt;
        // Members are appended as they come, so order and repeated names are preserved.
        comp.membros.emplace_back(std::move(*nome), std::move(*v));
      }
      return TagNbt{std::move(comp)};
    }
    case 11: {
      auto n = ler_comprimento(c);
      if (!n || static_cast<size_t>(*n) * 4 > c.dados.size() - c.pos) return std::nullopt;
      IntArrayNbt arr;
      arr.valores.reserve(std::min<std::uint32_t>(*n, 1024));
      // The dereference needs no test, since the check above guarantees four bytes for each value.
      for (std::uint32_t i = 0; i < *n; ++i) arr.valores.push_back(*ler_be<std::int32_t>(c));
      return TagNbt{std::move(arr)};
    }
    default: return std::nullopt;
  }
}

// The length prefix has 16 bits, so texto may hold at most 65535 bytes.
void escrever_texto_nbt(std::string& s, std::string_view texto) {
  escrever_be(s, static_cast<std::uint16_t>(texto.size()));
  s.append(texto);
}

// Writes only the payload, mirroring ler_tag_nbt: type bytes and names come from the enclosing
// compound or from escrever_arquivo_nbt.
void escrever_tag_nbt(std::string& s, const TagNbt& tag) {
  std::visit(
      [&s](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        // The width of the stored integer type decides how many bytes are written, so an int8 must
        // not be widened on the way.
        if constexpr (std::is_integral_v<T>) {
          escrever_be(s, v);
        } else if constexpr (std::is_same_v<T, FloatNbt> || std::is_same_v<T, DoubleNbt>) {
          escrever_be(s, v.bits);
        } else if constexpr (std::is_same_v<T, ByteArrayNbt>) {
          escrever_be(s, static_cast<std::uint32_t>(v.bytes.size()));
          s.append(v.bytes);
        } else if constexpr (std::is_same_v<T, StringNbt>) {
          escrever_texto_nbt(s, v.bytes);
        } else if constexpr (std::is_same_v<T, ListaNbt>) {
          // The element type is written once for the whole list, so every item must be of that
          // type or the reader will misread the rest.
          s.push_back(static_cast<char>(v.tipo));
          escrever_be(s, static_cast<std::uint32_t>(v.itens.size()));
          for (auto& item : v.itens) escrever_tag_nbt(s, item);
        } else if constexpr (std::is_same_v<T, CompoundNbt>) {
          for (auto& [nome, membro] : v.membros) {
            s.push_back(static_cast<char>(membro.tipo()));
            escrever_texto_nbt(s, nome);
            escrever_tag_nbt(s, membro);
          }
          s.push_back('\0');
        } else {
          // The remaining alternative is the int array: a count, then each value.
          escrever_be(s, static_cast<std::uint32_t>(v.valores.size()));
          for (auto x : v.valores) escrever_be(s, x);
        }
      },
      tag.valor);
}

std::optional<RaizNbt> ler_arquivo_nbt(std::string_view dados) {
  CursorNbt c{dados, 0};
  auto tipo = ler_be<std::uint8_t>(c);
  if (!tipo || *tipo != 10) return std::nullopt;
  auto nome = ler_texto_nbt(c);
  if (!nome) return std::nullopt;
  auto raiz = ler_tag_nbt(c, 10, 0);
  // Bytes left after the root compound make the whole file invalid. Type 10 yields a CompoundNbt,
  // so the std::get below finds the right alternative.
  if (!raiz || c.pos != dados.size()) return std::nullopt;
  return RaizNbt{std::move(*nome), std::get<CompoundNbt>(std::move(raiz->valor))};
}

std::string escrever_arquivo_nbt(const RaizNbt& raiz) {
  std::string s;
  // 0x0a is 10, the compound type that ler_arquivo_nbt demands as the first byte.
  s.push_back('\x0a');
  escrever_texto_nbt(s, raiz.nome);
  escrever_tag_nbt(s, TagNbt{raiz.conteudo});
  return s;
}

}  // namespace instalador
