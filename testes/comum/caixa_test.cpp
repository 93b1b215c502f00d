#include "comum/caixa.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

TEST(Caixa, MapeamentoUnicodeEmQualquerLocale) {
  struct Caso {
    std::string texto, minusculas, maiusculas;
  };
  const Caso casos[] = {
      {"", "", ""},
      {"eVento de Inverno", "evento de inverno", "EVENTO DE INVERNO"},
      {"Atualização ÉPICA", "atualização épica", "ATUALIZAÇÃO ÉPICA"},
      {"Ωμέγα", "ωμέγα", "ΩΜΈΓΑ"},
      {"straße", "straße", "STRASSE"},  // full mapping
      {"a\xFF"
       "b",
       "a\xEF\xBF\xBD"
       "b",
       "A\xEF\xBF\xBD"
       "B"},  // ill-formed byte
  };
  // The process locale is never read: the plain C locale maps the same as any other.
  const std::string antes = std::setlocale(LC_ALL, nullptr);
  std::setlocale(LC_ALL, "C");
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    EXPECT_EQ(comum::minusculas_unicode(c.texto), c.minusculas);
    EXPECT_EQ(comum::maiusculas_unicode(c.texto), c.maiusculas);
  }
  std::setlocale(LC_ALL, antes.c_str());
}

}  // namespace
