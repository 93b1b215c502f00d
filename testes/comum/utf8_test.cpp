#include "comum/utf8.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8, ValidacaoESubstituicao) {
  const std::string R = "\xEF\xBF\xBD";
  struct Caso {
    std::string entrada;
    bool valido;
    std::string substituido;
  };
  const Caso casos[] = {
      {"", true, ""},
      {"ol\xC3\xA1 \xE2\x82\xAC \xF0\x9F\x98\x80", true, "ol\xC3\xA1 \xE2\x82\xAC \xF0\x9F\x98\x80"},
      {R, true, R},  // a literal U+FFFD is valid text
      {"a\xFF"
       "b",
       false, "a" + R + "b"},
      {"\xC0\xAF", false, R + R},                  // overlong '/'
      {"\xE0\x80\xAF", false, R + R + R},          // overlong, three bytes
      {"\xED\xA0\x80", false, R + R + R},          // surrogate
      {"\xF4\x90\x80\x80", false, R + R + R + R},  // above U+10FFFF
      {"\xE2\x82"
       "a",
       false, R + "a"},                   // truncated sequence: one replacement
      {"\xF0\x9F\x98", false, R},         // cut at the end
      {"\x80\x80", false, R + R},         // stray continuation bytes
      {"\xE9t\xE9", false, R + "t" + R},  // Latin-1 bytes
      {"a\xE2\x82", false, "a" + R},      // cut short at the end: one replacement
      {"a\xE2\x82z", false, "a" + R + "z"},
      {"\xED\xA0\xBD", false, R + R + R},  // encoded surrogate
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.entrada);
    EXPECT_EQ(comum::utf8_valido(c.entrada), c.valido);
    EXPECT_EQ(comum::utf8_com_substituicao(c.entrada), c.substituido);
    // Stepping over the code points meets the same replacements.
    std::string passos;
    for (std::size_t pos = 0; pos < c.entrada.size();)
      comum::anexar_utf8(passos, comum::proximo_codigo(c.entrada, pos));
    EXPECT_EQ(passos, c.substituido);
    // Each replacement counts as one code point, as the steps above meet it.
    EXPECT_EQ(comum::contar_codigos(c.entrada), comum::contar_codigos(c.substituido));
  }
}

TEST(Utf8, ContaCortaEConverteDeUtf16) {
  EXPECT_EQ(comum::contar_codigos("\xE2\x82"), 1u);  // one maximal subpart, not two bytes
  EXPECT_EQ(comum::contar_codigos("a\xE2\x82\xAC\xFF"), 3u);
  const std::string euro = "\xE2\x82\xAC!";
  for (std::size_t pos : {0u, 1u, 2u, 3u, 4u})
    EXPECT_EQ(comum::dentro_de_caractere(euro, pos), pos == 1 || pos == 2) << pos;
  std::string texto;
  comum::anexar_utf8(texto, 0xD800);  // not a scalar value
  comum::anexar_utf8(texto, 0x110000);
  EXPECT_EQ(texto, "\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(comum::utf8_de_utf16(u"a\U0001F600\u00E9"), "a\xF0\x9F\x98\x80\xC3\xA9");
  const char16_t soltas[] = {u'x', 0xD83D, u'y', 0xDE00};
  EXPECT_EQ(comum::utf8_de_utf16({soltas, 4}), "x\xEF\xBF\xBDy\xEF\xBF\xBD");
}

TEST(Utf8, AparaEspacosUnicode) {
  struct Caso {
    std::string entrada, inteiro, inicio, fim;
  } casos[] = {
      {"", "", "", ""},
      {" \t\r\n ", "", "", ""},
      {"\xE2\x80\x8A x \xC2\x85", "x", "x \xC2\x85", "\xE2\x80\x8A x"},
      {"\xE3\x80\x80"
       "a b\xC2\xA0",
       "a b", "a b\xC2\xA0",
       "\xE3\x80\x80"
       "a b"},
      {" \xE2\x82 ", "\xE2\x82", "\xE2\x82 ", " \xE2\x82"},              // ill-formed bytes are not white space
      {"\xE2\x80\x8B", "\xE2\x80\x8B", "\xE2\x80\x8B", "\xE2\x80\x8B"},  // U+200B is not white space
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.entrada);
    EXPECT_EQ(comum::aparar(c.entrada), c.inteiro);
    EXPECT_EQ(comum::aparar_inicio(c.entrada), c.inicio);
    EXPECT_EQ(comum::aparar_fim(c.entrada), c.fim);
  }
}

TEST(Utf8, FormaModificadaSoQuandoPedida) {
  const std::string nul_do_jogo =
      "a\xc0\x80"
      "b";
  const std::string metade = "\xed\xa0\xbd\xed\xb8\x80";  // a supplementary character as two halves
  EXPECT_FALSE(comum::utf8_valido(nul_do_jogo));
  EXPECT_TRUE(comum::utf8_valido(nul_do_jogo, true));
  EXPECT_FALSE(comum::utf8_valido(metade));
  EXPECT_TRUE(comum::utf8_valido(metade, true));
  EXPECT_TRUE(comum::utf8_valido("ação \xf0\x9f\x98\x80"));
  for (const char* ruim : {"\xff", "\xc3", "\xe0\x80\x80", "\xf4\x90\x80\x80", "\xc1\xbf"}) {
    EXPECT_FALSE(comum::utf8_valido(ruim)) << ruim;
    EXPECT_FALSE(comum::utf8_valido(ruim, true)) << ruim;
  }
}

}  // namespace
