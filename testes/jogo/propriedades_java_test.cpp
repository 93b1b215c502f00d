// The properties text against Java's own reader and writer, as the agent uses them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "comum/arquivos.hpp"
#include "jogo/propriedades.hpp"
#include "pasta_temporaria.hpp"

#ifdef QUORVEL_JAVA

namespace {

// UTF-16 code units as four hex digits each: the peer's wire form.
std::string hex16(std::u16string_view s) {
  static constexpr char HEX[] = "0123456789abcdef";
  std::string h;
  for (char16_t u : s)
    for (int d = 3; d >= 0; --d) h += HEX[(u >> (4 * d)) & 0xF];
  return h;
}

// UTF-8 of a UTF-16 text, lone surrogates left out (UTF-8 cannot hold them).
std::string utf8(std::u16string_view s) {
  std::string r;
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      continue;
    }
    jogo::anexar_utf8(r, c);
  }
  return r;
}

std::u16string utf16(std::string_view s) {
  std::u16string r;
  size_t pos = 0;
  while (pos < s.size()) {
    char32_t c = jogo::proximo_codigo(s, pos);
    if (c > 0xFFFF) {
      r += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      r += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      r += static_cast<char16_t>(c);
    }
  }
  return r;
}

// Hostile keys and values: separators, escapes, comments, blanks, Latin and astral letters,
// control characters and lone surrogates.
const std::u16string HOSTIS[] = {
    u"a:b", u"x=y", u"C:\\Jogos\\caf\u00e9", u"\\\\servidor\\pasta\\", u"tab\there", u"\U0001F600",
    u"s\xD83Dz", u"\xDE00" u"baixo", u" lidera", u"final ", u"no meio", u"#cerquilha", u"!exclama",
    u"", u"\u00e9=:#!", u"\\u0041 literal", u"linha\nnova", u"cr\r", u"ff\f", u"\u00a0nbsp\u00a0",
    u"\u3000ideo", u"  ", u"fim\\", u"\u0001\u007f\u0085", u"=", u":x", u"\\ u"};

class PropriedadesJava : public testes::PastaTemporaria {
 protected:
  void java(const char* modo, const std::filesystem::path& de, const std::filesystem::path& para) {
    std::string cmd = std::string("'") + QUORVEL_JAVA + "' -cp '" + QUORVEL_CLASSES_PAR + "' PropriedadesPar " +
                      modo + " '" + de.string() + "' '" + para.string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  }
  // Key and value pairs: each hostile text as a key with a value, and as a value.
  std::map<std::u16string, std::u16string> pares() const {
    std::map<std::u16string, std::u16string> p;
    size_t n = std::size(HOSTIS);
    for (size_t i = 0; i < n; ++i) {
      p[HOSTIS[i]] = HOSTIS[(i + 1) % n];
      p[u"valor." + std::u16string(1, static_cast<char16_t>(u'a' + i))] = HOSTIS[i];
    }
    return p;
  }
};

TEST_F(PropriedadesJava, OQueOLauncherEscreveOJavaLeIgual) {
  std::string texto = "# comentario\n";
  std::map<std::string, std::string> esperado;  // as Java should see it, in hex
  for (auto& [k, v] : pares()) {
    std::string k8 = utf8(k), v8 = utf8(v);
    texto += jogo::escapar_properties(k8, jogo::Parte::chave) + "=" + jogo::escapar_properties(v8) + "\n";
    esperado[hex16(utf16(k8))] = hex16(utf16(v8));
  }
  // Invalid UTF-8 reaches Java as U+FFFD.
  texto += jogo::escapar_properties("ru\xE9" "do", jogo::Parte::chave) + "=" + jogo::escapar_properties("\xFF") + "\n";
  esperado[hex16(u"ru\xFFFD" u"do")] = hex16(u"\xFFFD");
  for (unsigned char c : texto) ASSERT_LT(c, 0x80) << "the written text is pure ASCII";

  gravar(base_ / "lancador.properties", texto);
  java("ler", base_ / "lancador.properties", base_ / "visto.txt");
  std::map<std::string, std::string> visto;
  for (auto& l : comum::linhas_de_texto(ler(base_ / "visto.txt"))) {
    auto tab = l.find('\t');
    ASSERT_NE(tab, std::string::npos) << l;
    visto[l.substr(0, tab)] = l.substr(tab + 1);
  }
  EXPECT_EQ(visto, esperado);
}

TEST_F(PropriedadesJava, OQueOJavaGravaOLauncherLeIgual) {
  std::string entrada;
  jogo::MapaDePropriedades esperado;
  for (auto& [k, v] : pares()) {
    entrada += hex16(k) + "\t" + hex16(v) + "\n";
    esperado[utf8(k)] = utf8(v);  // a lone surrogate reads as nothing
  }
  gravar(base_ / "pares.txt", entrada);
  java("gravar", base_ / "pares.txt", base_ / "jogo.properties");
  EXPECT_EQ(jogo::ler_properties(ler(base_ / "jogo.properties")), esperado);
}

}  // namespace

#endif
