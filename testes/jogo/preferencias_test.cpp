/*
 * Checks how preferencias.json is read, how a change from the page is merged into it, and which
 * e-mail texts pass. Reading reports no error: a bad file or value leads back to defaults. A
 * change is stricter, since one bad member refuses all of it before anything is written. The file
 * is rewritten whole by way of a temporary one. para_json builds the page's view, where
 * config_jogo comes out empty even when the file holds entries.
 */
#include "jogo/preferencias.hpp"

#include <gtest/gtest.h>

#include "comum/json.hpp"
#include "pasta_temporaria.hpp"

namespace {

using comum::json;
using jogo::Preferencias;

class Prefs : public testes::PastaTemporaria {
 protected:
  std::filesystem::path arquivo() const { return raiz_ / "preferencias.json"; }
  // What the page gets back from reading and from saving a change.
  std::string ler_preferencias() const {
    return comum::escrever_json(jogo::para_json(jogo::ler_arquivo_preferencias(raiz_)));
  }
  std::expected<std::string, std::string> salvar_preferencias(const json& mudanca) const {
    auto p = jogo::aplicar_mudanca_preferencias(raiz_, mudanca);
    if (!p) return std::unexpected(p.error());
    return comum::escrever_json(jogo::para_json(*p));
  }
};

// A config_jogo member of n entries "kNNN": "v".
std::string backup(int n) {
  std::string s = "{";
  for (int i = 0; i < n; ++i) s += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":\"v\"";
  return s + "}";
}

TEST_F(Prefs, LeituraDoArquivo) {
  Preferencias padrao;
  Preferencias com_email;
  com_email.email = "  ana@x.br ";
  Preferencias sem_memoria;
  sem_memoria.migrado_do_navegador = true;
  Preferencias cheio;
  for (int i = 0; i < 400; ++i) cheio.config_jogo["k" + std::to_string(i)] = "v";
  // A value out of range, such as 5000, is dropped alone and the migration flag survives; a broken
  // document gives all defaults. At 401 entries the whole config_jogo is dropped, not just the
  // last one. Within the limit only bad entries go: an empty key, a key of 81 or a value of 401
  // characters. A stored e-mail keeps its spaces.
  struct Caso {
    std::string texto;
    Preferencias esperado;
  } casos[] = {
      {"{\"memoria_mb\":2048,\"memoria_mb\":2048}", padrao},  // duplicate member
      {"{\"memoria_mb\":2048.0}", padrao},
      {"{\"memoria_mb\":-1}", padrao},
      {"{\"memoria_mb\":5000,\"migrado_do_navegador\":true}", sem_memoria},
      {"{\"memoria_mb\":4294967296}", padrao},
      {"{\"migrado_do_navegador\":null}", padrao},
      {"{\"lembrar_email\":1}", padrao},
      {"{\"email\":\"  ana@x.br \",\"outro\":[1,{}],\"versao\":7}", com_email},
      {"{\"email\":\"sem-arroba\"}", padrao},
      {"{\"skin_escolhida\":\"a/b\"}", padrao},
      {"{} x", padrao},
      {"[]", padrao},
      {" \n{\"config_jogo\":" + backup(400) + "}\t", cheio},
      {"{\"config_jogo\":" + backup(401) + "}", padrao},
      {"{\"config_jogo\":{\"a\":1}}", padrao},
      {"{\"config_jogo\":{\"\":\"v\",\"ok\":\"v\",\"" + std::string(81, 'k') + "\":\"v\",\"longo\":\"" +
           std::string(401, 'v') + "\",\"" + std::string(80, 'k') + "\":\"" + std::string(400, 'v') + "\"}}",
       [] {
         Preferencias p;
         p.config_jogo = {{"ok", "v"}, {std::string(80, 'k'), std::string(400, 'v')}};
         return p;
       }()},
  };
  for (auto& c : casos) {
    gravar(arquivo(), c.texto);
    EXPECT_EQ(jogo::ler_arquivo_preferencias(raiz_), c.esperado) << c.texto.substr(0, 120);
  }
}

TEST_F(Prefs, SemArquivoRespondeOPadraoENaoCriaNada) {
  // Unset fields come out as null rather than being left out.
  EXPECT_EQ(ler_preferencias(), R"({"versao":1,"migrado_do_navegador":false,"memoria_mb":null,"trilho_recolhido":null,)"
                                R"("lembrar_email":null,"email":null,"skin_escolhida":null,"config_jogo":{}})");
  EXPECT_FALSE(std::filesystem::exists(raiz_));
}

TEST_F(Prefs, MudancaRejeitadaNaoGravaNada) {
  // Written on one line, unlike the indented form a save produces, so even a rewrite of the same
  // values would show.
  const std::string antes = "{\"memoria_mb\":2048,\"email\":\"a@b\"}";
  // Members are checked in byte order, so email is reported before memoria_mb although it comes
  // second in the text. Null is refused for memoria_mb and lembrar_email. config_jogo cannot be
  // changed this way and counts as unknown. In the last case the valid lembrar_email is not saved
  // either.
  struct Caso {
    const char* mudanca;
    const char* erro;
  } casos[] = {
      {"[]", "preferências: esperava um objeto"},
      {"null", "preferências: esperava um objeto"},
      {"{\"versao\":2}", "preferências: chave desconhecida (versao)"},
      {"{\"config_jogo\":{}}", "preferências: chave desconhecida (config_jogo)"},
      {"{\"memoria_mb\":null}", "memoria_mb: de 1024 a 4096"},
      {"{\"memoria_mb\":1023}", "memoria_mb: de 1024 a 4096"},
      {"{\"memoria_mb\":4097}", "memoria_mb: de 1024 a 4096"},
      {"{\"memoria_mb\":2048.0}", "memoria_mb: de 1024 a 4096"},
      {"{\"memoria_mb\":1,\"email\":\"sem arroba\"}", "email: inválido"},  // first in byte order
      {"{\"email\":\"a b@c\"}", "email: inválido"},
      {"{\"email\":3}", "email: inválido"},
      {"{\"lembrar_email\":null}", "lembrar_email: true ou false"},
      {"{\"trilho_recolhido\":\"sim\"}", "trilho_recolhido: true ou false"},
      {"{\"migrado_do_navegador\":0}", "migrado_do_navegador: true ou false"},
      {"{\"skin_escolhida\":\"x y\"}", "skin_escolhida: inválida"},
      {"{\"lembrar_email\":true,\"zz\":1}", "preferências: chave desconhecida (zz)"},
  };
  for (auto& c : casos) {
    gravar(arquivo(), antes);
    auto r = salvar_preferencias(json::parse(c.mudanca));
    ASSERT_FALSE(r) << c.mudanca;
    EXPECT_EQ(r.error(), c.erro) << c.mudanca;
    EXPECT_EQ(ler(arquivo()), antes) << c.mudanca;
  }
}

TEST_F(Prefs, MudancaAceitaGravaOArquivoInteiroEEscondeOBackup) {
  // Holds an unknown member, an escaped character and keys out of order, which the rewritten file
  // below drops, writes as plain UTF-8 and sorts.
  gravar(arquivo(), "{\"config_jogo\":{\"modulo.fps\":\"1\",\"b\":\"\\u00e9\"},\"velho\":true,\"memoria_mb\":1024}");
  auto r = salvar_preferencias(
      json::parse(R"({"email":"  ana@x.br  ","lembrar_email":true,"memoria_mb":4096,"skin_escolhida":"s_1.a-b"})"));
  ASSERT_TRUE(r) << r.error();
  // config_jogo is empty here but must still be complete in the file.
  EXPECT_EQ(*r, R"({"versao":1,"migrado_do_navegador":false,"memoria_mb":4096,"trilho_recolhido":null,)"
                R"("lembrar_email":true,"email":"ana@x.br","skin_escolhida":"s_1.a-b","config_jogo":{}})");
  EXPECT_EQ(ler(arquivo()),
            "{\n"
            "  \"versao\": 1,\n"
            "  \"migrado_do_navegador\": false,\n"
            "  \"memoria_mb\": 4096,\n"
            "  \"trilho_recolhido\": null,\n"
            "  \"lembrar_email\": true,\n"
            "  \"email\": \"ana@x.br\",\n"
            "  \"skin_escolhida\": \"s_1.a-b\",\n"
            "  \"config_jogo\": {\n"
            "    \"b\": \"\xC3\xA9\",\n"
            "    \"modulo.fps\": \"1\"\n"
            "  }\n"
            "}");
  EXPECT_FALSE(std::filesystem::exists(raiz_ / "preferencias.json.tmp"));
  // Spaces only: null; null clears; an empty change still writes.
  r = salvar_preferencias(json::parse(R"({"email":" \t ","skin_escolhida":null})"));
  ASSERT_TRUE(r);
  auto p = jogo::ler_arquivo_preferencias(raiz_);
  EXPECT_FALSE(p.email);
  EXPECT_FALSE(p.skin_escolhida);
  // Set by the first change; the second did not name it, so it stays.
  EXPECT_EQ(p.memoria_mb, 4096u);
  EXPECT_EQ(p.config_jogo.size(), 2u);
  std::filesystem::remove(arquivo());
  // With no file, an empty change starts from the defaults and creates it.
  ASSERT_TRUE(salvar_preferencias(json::object()));
  EXPECT_EQ(jogo::ler_arquivo_preferencias(raiz_), Preferencias{});
  EXPECT_TRUE(std::filesystem::exists(arquivo()));
}

TEST_F(Prefs, FalhaDeGravacaoRejeitaEMantemOArquivo) {
  gravar(arquivo(), "{\"memoria_mb\":2048}");
  // A folder holding something in the temporary's place makes the write fail, even for root.
  std::filesystem::create_directories(raiz_ / "preferencias.json.tmp");
  // With a file inside, the folder cannot be cleared away by a plain remove.
  gravar(raiz_ / "preferencias.json.tmp" / "do jogador", "fica");
  auto r = salvar_preferencias(json::parse(R"({"memoria_mb":1024})"));
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find("preferencias.json.tmp"), std::string::npos) << r.error();
  // The failure comes at the temporary, before the real file is touched.
  EXPECT_EQ(ler(arquivo()), "{\"memoria_mb\":2048}");
}

TEST(EmailValido, Tabela) {
  // The ends are trimmed first, but a space or control character inside refuses the text; \xC2\x85
  // and \xC2\xA0 are such characters beyond ASCII. The longest accepted length is 254: 250 letters
  // plus the 4 of "@bcd"; 251 make 255.
  struct Caso {
    std::string texto;
    bool valido;
  } casos[] = {
      {"a@b", true},
      {" a@b ", true},
      {"ab", false},
      {"a @b", false},
      {"a\x01@b", false},
      {"a\xC2\x85@b", false},
      {"a\xC2\xA0@b", false},
      {std::string(250, 'a') + "@bcd", true},
      {std::string(251, 'a') + "@bcd", false},
      {"", false},
      {"   ", false},
  };
  for (auto& c : casos) EXPECT_EQ(jogo::email_valido(c.texto), c.valido) << c.texto;
}

}  // namespace
