#include "comum/caixa.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace comum {

namespace {

icu::UnicodeString unicode_de(std::string_view texto) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(texto.data(), static_cast<int32_t>(texto.size())));
}

std::string utf8_de(const icu::UnicodeString& u) {
  std::string saida;
  u.toUTF8String(saida);
  return saida;
}

}  // namespace

std::string minusculas_unicode(std::string_view texto) {
  return utf8_de(unicode_de(texto).toLower(icu::Locale::getRoot()));
}

std::string maiusculas_unicode(std::string_view texto) {
  return utf8_de(unicode_de(texto).toUpper(icu::Locale::getRoot()));
}

}  // namespace comum
