#include "jogo/propriedades.hpp"

#include <gtest/gtest.h>

#include "comum/utf8.hpp"

namespace {

using Mapa = jogo::MapaDePropriedades;

TEST(LerProperties, SeparadoresEscapesEComentarios) {
  struct Caso {
    const char* texto;
    Mapa esperado;
  } casos[] = {
      {"", {}},
      {"a\\:b=c", {{"a:b", "c"}}},  // escaped colon stays in the key
      {"a\\\\:b", {{"a\\", "b"}}},  // an even run does not escape
      {"palavra", {{"palavra", ""}}},
      {"  # nota\n\t! outra\nx=1", {{"x", "1"}}},
      {"  chave  =  valor  ", {{"chave", "valor  "}}},       // trailing blanks of a value stay
      {"k=1\r\nk=2\r\n", {{"k", "2"}}},                      // later line wins, CR before LF dropped
      {"k=fim\\\nsegue=1", {{"k", "fim"}, {"segue", "1"}}},  // no continuation lines
      {"a b=c", {{"a b", "c"}}},                             // a blank is not a separator
      {"k:v=w", {{"k", "v=w"}}},
      {"\xC2\xA0k\xE3\x80\x80=\xE2\x80\x83v", {{"k", "v"}}},  // Unicode white space trimmed
      {"tra\\ =v", {{"tra ", "v"}}},                          // an escaped trailing blank is kept
      {"=sem chave", {{"", "sem chave"}}},
      {"r=a\r", {{"r", "a\r"}}},  // a final CR without LF stays
  };
  for (auto& c : casos) EXPECT_EQ(jogo::ler_properties(c.texto), c.esperado) << c.texto;
}

TEST(Desescapar, Tabela) {
  struct Caso {
    const char* texto;
    const char* esperado;
  } casos[] = {
      {"\\u0041", "A"},
      {"\\U0041", "U0041"},  // other letters stand for themselves
      {"\\q\\:\\=\\#\\!\\ \\\\", "q:=#! \\"},
      {"\\t\\n\\r\\f", "\t\n\r\f"},
      {"a\\uzzzzb", "ab"},  // not hex: nothing, the four characters consumed
      {"fim\\", "fim"},
      {"\\ud83d\\ude00", "\xF0\x9F\x98\x80"},
      {"\\uD83D\\uDE00", "\xF0\x9F\x98\x80"},
      {"a\\ud83db", "ab"},      // lone high surrogate
      {"\\ude00x", "x"},        // lone low surrogate
      {"\\ud83d\\u0041", "A"},  // the escape after a lone high one is read alone
      {"\\u+041", "A"},
      {"\\u00e", "\x0e"},  // fewer than four characters at the end
      {"\\u", ""},
      {"\\u00E9", "\xC3\xA9"},
  };
  for (auto& c : casos) EXPECT_EQ(jogo::desescapar_properties(c.texto), c.esperado) << c.texto;
}

TEST(Escapar, TabelaEIdaEVolta) {
  struct Caso {
    const char* texto;
    jogo::Parte parte;
    const char* esperado;
  } casos[] = {
      {"C:\\Jogos\\mc", jogo::Parte::valor, "C\\:\\\\Jogos\\\\mc"},
      {"\xC3\xA9", jogo::Parte::valor, "\\u00e9"},
      {"\t", jogo::Parte::valor, "\\u0009"},
      {"\xF0\x9F\x98\x80", jogo::Parte::valor, "\\ud83d\\ude00"},
      {"#!=:", jogo::Parte::valor, "\\#\\!\\=\\:"},
      {" a b ", jogo::Parte::valor, "\\ a b "},
      {" a b ", jogo::Parte::chave, "\\ a\\ b\\ "},
      {"\x7F~", jogo::Parte::valor, "\\u007f~"},
      {"a\xFF"
       "b",
       jogo::Parte::valor, "a\\ufffdb"},                // invalid UTF-8 becomes U+FFFD
      {"a\xE2\x82z", jogo::Parte::valor, "a\\ufffdz"},  // one per maximal ill-formed run
  };
  for (auto& c : casos) {
    std::string e = jogo::escapar_properties(c.texto, c.parte);
    EXPECT_EQ(e, c.esperado) << c.texto;
    if (comum::utf8_valido(c.texto)) {
      EXPECT_EQ(jogo::desescapar_properties(e), c.texto);
    }
  }
  // A whole line of escaped key and value reads back through the reader.
  for (std::string k : {" k ", "#k", "!k", "a=b:c", "", "\xE2\x80\x83"}) {
    for (std::string v : {" v ", "", "=", "\\", "#x", "\t"}) {
      std::string linha = jogo::escapar_properties(k, jogo::Parte::chave) + "=" + jogo::escapar_properties(v);
      EXPECT_EQ(jogo::ler_properties(linha), (Mapa{{k, v}})) << linha;
    }
  }
}

TEST(EspacoUnicode, ConjuntoCompleto) {
  for (char32_t c :
       {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x20, 0x85, 0xA0, 0x1680, 0x2000, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000})
    EXPECT_TRUE(jogo::espaco_unicode(c)) << std::hex << static_cast<unsigned>(c);
  for (char32_t c : {0x08, 0x0E, 0x1F, 0x21, 0x84, 0x200B, 0x180E, 0xFEFF, 0x3001})
    EXPECT_FALSE(jogo::espaco_unicode(c)) << std::hex << static_cast<unsigned>(c);
  EXPECT_EQ(jogo::aparar("\xE2\x80\x8A x \xC2\x85"), "x");
}

TEST(MesclarLinhas, Tabela) {
  using M = std::map<std::string, std::string>;
  struct Caso {
    const char* texto;
    char sep;
    M novos;
    const char* esperado;
  } casos[] = {
      {"fancyGraphics:true\r\nao:1\r\n",
       ':',
       {{"ao", "0"}, {"clouds", "false"}},
       "fancyGraphics:true\nao:0\nclouds:false\n"},
      {"#ao=1\n  ao  =  2\nsem separador\n", '=', {{"ao", "9"}}, "#ao=1\nao=9\nsem separador\n"},
      {"", ':', {{"b", "2"}, {"a", "1"}}, "a:1\nb:2\n"},
      {"x:1\r\ny:2", ':', {}, "x:1\ny:2\n"},
      {"", ':', {}, ""},
      {"k:1\nk:2\n", ':', {{"k", "3"}}, "k:3\nk:3\n"},  // every line of the key
      {"  #k=1\n", '=', {{"#k", "2"}}, "#k=2\n"},       // an indented '#' is not a comment
      {"Ao:1\n", ':', {{"ao", "0"}}, "Ao:1\nao:0\n"},   // case-sensitive
      {"\n\n", ':', {}, "\n\n"},
      {"k=a=b\n", '=', {{"k", "v=w"}}, "k=v=w\n"},  // values written as given
  };
  for (auto& c : casos) EXPECT_EQ(jogo::mesclar_linhas(c.texto, c.sep, c.novos), c.esperado) << c.texto;
}

TEST(OpcoesPendentes, SoAsLinhasValidas) {
  jogo::LeitorDeOpcoesPendentes leitor(
      "ao:true\r\n"
      "clouds:\n"
      "ao : false\n"
      "desconhecida:1\n"
      "fpsLimit:12345678901234567\n"
      "sem dois pontos\n"
      "fpsLimit:1234567890123456\n"
      "particles:1:2\n"
      "viewDistance:-1.5\n"
      "FancyGraphics:true\n"
      "enableVsync:false");
  std::vector<std::pair<std::string, std::string>> lidos;
  while (auto par = leitor.ler_opcoes_pendentes()) lidos.push_back(*par);
  EXPECT_EQ(lidos, (std::vector<std::pair<std::string, std::string>>{{"ao", "true"},
                                                                     {"clouds", ""},
                                                                     {"fpsLimit", "1234567890123456"},
                                                                     {"viewDistance", "-1.5"},
                                                                     {"enableVsync", "false"}}));
  EXPECT_FALSE(leitor.ler_opcoes_pendentes());
}

}  // namespace
