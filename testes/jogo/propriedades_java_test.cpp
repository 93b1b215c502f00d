// The properties text against Java's own reader and writer, as the agent uses them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "comum/arquivos.hpp"
#include "jogo/config_jogo.hpp"
#include "jogo/propriedades.hpp"
#include "pasta_temporaria.hpp"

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
// clang-format off
const std::u16string HOSTIS[] = {
    u"a:b", u"x=y", u"C:\\Jogos\\caf\u00e9", u"\\\\servidor\\pasta\\", u"tab\there", u"\U0001F600",
    u"s\xD83Dz", u"\xDE00" u"baixo", u" lidera", u"final ", u"no meio", u"#cerquilha", u"!exclama",
    u"", u"\u00e9=:#!", u"\\u0041 literal", u"linha\nnova", u"cr\r", u"ff\f", u"\u00a0nbsp\u00a0",
    u"\u3000ideo", u"  ", u"fim\\", u"\u0001\u007f\u0085", u"=", u":x", u"\\ u"};
// clang-format on

class PropriedadesJava : public testes::PastaTemporaria {
 protected:
  void java(const char* modo, const std::filesystem::path& de, const std::filesystem::path& para) {
    std::string cmd = std::string("'") + QUORVEL_JAVA + "' -cp '" + QUORVEL_CLASSES_PAR + "' PropriedadesPar " + modo +
                      " '" + de.string() + "' '" + para.string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  }
  // The pairs Java's load finds in the file, in the peer's hex form.
  std::map<std::string, std::string> lido_pelo_java(const std::filesystem::path& arquivo) {
    java("ler", arquivo, base_ / "visto.txt");
    std::map<std::string, std::string> visto;
    for (auto& l : comum::linhas_de_texto(ler(base_ / "visto.txt"))) {
      auto tab = l.find('\t');
      EXPECT_NE(tab, std::string::npos) << l;
      if (tab != std::string::npos) visto[l.substr(0, tab)] = l.substr(tab + 1);
    }
    return visto;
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
  texto += jogo::escapar_properties(
               "ru\xE9"
               "do",
               jogo::Parte::chave) +
           "=" + jogo::escapar_properties("\xFF") + "\n";
  esperado[hex16(
      u"ru\xFFFD"
      u"do")] = hex16(u"\xFFFD");
  for (unsigned char c : texto) ASSERT_LT(c, 0x80) << "the written text is pure ASCII";

  gravar(base_ / "lancador.properties", texto);
  EXPECT_EQ(lido_pelo_java(base_ / "lancador.properties"), esperado);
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

// The agent writes its file with Java's store; a launcher save keeps every key the launcher
// does not manage exactly, and Java reads the launcher's own keys back as written.
TEST_F(PropriedadesJava, SalvarConfigJogoMantemAsChavesDoAgente) {
  const std::map<std::u16string, std::u16string> do_agente = {
      {u"modulo.fps", u"1"},
      {u"modulo.cps", u"true"},
      {u"modulo.capas", u"1"},
      {u"hud.info", u"0.01,0.5,1.25"},
      {u"hud.placar", u"0.9,0.1,2.5"},
      {u"freelook.tecla", u"R"},
      {u"video.antialias", u"4"},
      {u"padroes", u"4"},
      {u"servidor", u"velho.exemplo:25603"},
      {u"macro.1.tecla", u"F"},
      {u"macro.1.comando", u"/g Ol\u00e1: #1 = ok \\o/"},
      {u"autoclick.intervalo", u"+5"},
      {u"chave com espa\u00e7o", u" valor: com # e ! "},
  };
  std::string entrada;
  for (auto& [k, v] : do_agente) entrada += hex16(k) + "\t" + hex16(v) + "\n";
  gravar(base_ / "agente.txt", entrada);
  std::filesystem::create_directories(agente());
  java("gravar", base_ / "agente.txt", agente() / "config.properties");

  jogo::ConfigJogo c = jogo::ler_config_jogo(raiz_);
  ASSERT_EQ(c.macros.size(), 1u);
  EXPECT_EQ(c.macros[0].comando, "/g Ol\xC3\xA1: #1 = ok \\o/");
  EXPECT_EQ(c.autoclick.intervalo, 5u);
  c.modulos["ping"] = false;
  ASSERT_TRUE(jogo::salvar_config_jogo(raiz_, c, "jogar.quorvel.test:25603"));

  auto visto = lido_pelo_java(agente() / "config.properties");
  auto valor = [&](std::u16string_view k) { return visto.count(hex16(k)) ? visto[hex16(k)] : "<ausente>"; };
  for (auto k :
       {u"hud.info", u"hud.placar", u"freelook.tecla", u"video.antialias", u"padroes", u"chave com espa\u00e7o"})
    EXPECT_EQ(valor(k), hex16(do_agente.at(k))) << utf8(k);
  EXPECT_EQ(valor(u"macro.1.comando"), hex16(do_agente.at(u"macro.1.comando")));
  EXPECT_EQ(valor(u"servidor"), hex16(u"jogar.quorvel.test:25603"));
  EXPECT_EQ(valor(u"modulo.capas"), "<ausente>");
  EXPECT_EQ(valor(u"modulo.cps"), hex16(u"1"));
  EXPECT_EQ(valor(u"modulo.ping"), hex16(u"0"));
  EXPECT_EQ(valor(u"autoclick.intervalo"), hex16(u"5"));
}

}  // namespace
