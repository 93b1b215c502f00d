#include "comum/texto.hpp"

#include <gtest/gtest.h>

namespace {

// Only ASCII letters change: UTF-8 bytes of a name like "Évora" stay as they are.
TEST(TextoAscii, CaixaEAparaSoNoAscii) {
  struct Caso {
    const char* entrada;
    const char* aparado;
    const char* minusculas;
    const char* maiusculas;
  } casos[] = {
      {" \t\r\n\f\vAbC-9 \n", "AbC-9", " \t\r\n\f\vabc-9 \n", " \t\r\n\f\vABC-9 \n"},
      {"\xC3\x89vora", "\xC3\x89vora", "\xC3\x89vora", "\xC3\x89VORA"},
      {"\xC2\xA0x\xC2\xA0", "\xC2\xA0x\xC2\xA0", "\xC2\xA0x\xC2\xA0", "\xC2\xA0X\xC2\xA0"},  // NBSP is not ASCII blank
      {"   ", "", "   ", "   "},
      {"", "", "", ""},
  };
  for (auto& c : casos) {
    SCOPED_TRACE(c.entrada);
    EXPECT_EQ(comum::aparar_ascii(c.entrada), c.aparado);
    EXPECT_EQ(comum::minusculas_ascii(c.entrada), c.minusculas);
    EXPECT_EQ(comum::maiusculas_ascii(c.entrada), c.maiusculas);
  }
  EXPECT_TRUE(comum::iguais_sem_caixa_ascii("Authorization", "aUTHORIZATION"));
  EXPECT_FALSE(comum::iguais_sem_caixa_ascii("ab", "abc"));
  EXPECT_FALSE(comum::iguais_sem_caixa_ascii("\xC3\xA9", "\xC3\x89"));  // é and É differ outside ASCII
}

}  // namespace
