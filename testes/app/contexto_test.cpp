// The launcher's shell configuration: capabilities, link pattern, policy, windows, the
// embedded page and the quorvel: handler's desktop entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "app/ativos.hpp"
#include "app/contexto.hpp"
#include "app/janela_bandeja.hpp"
#include "casca/nucleo.hpp"
#include "configuracao/configuracao.hpp"
#include "testes/casca/ativos_teste.hpp"

namespace {

namespace fs = std::filesystem;

// Each entry is "group:command" with both parts, once.
TEST(Capacidade, EntradasBemFormadasSemRepeticao) {
  // A std::set drops repeated entries, so its size falls below the list's as soon as one entry
  // appears twice.
  const auto& l = app::capacidade_principal();
  EXPECT_EQ(std::set<std::string>(l.begin(), l.end()).size(), l.size());
  for (const std::string& e : l) {
    const auto p = e.find(':');
    // The three bounds refuse a missing colon, an empty group such as ":open" and an empty command
    // such as "janela:". The second find starts just past the first colon, so "a:b:c" fails as
    // well.
    EXPECT_TRUE(p != std::string::npos && p > 0 && p + 1 < e.size() && e.find(':', p + 1) == std::string::npos) << e;
  }
}

// Permission is an exact match of both parts: "Janela" in another case and "minimize " with a
// trailing space are refused although janela:minimize is granted. A new grant needs a row here,
// and the false rows keep running programs and installing updates out of the page's reach.
TEST(Capacidade, AceitaERecusaPorGrupo) {
  struct Caso {
    const char* grupo;
    const char* comando;
    bool aceito;
  };
  const Caso casos[] = {
      {"janela", "start_dragging", true}, {"janela", "minimize", true},
      {"abridor", "open", true},          {"janela", "toggle_maximize", true},
      {"janela", "set_size", true},       {"bandeja", "set_tooltip", true},
      {"janela", "set_resizable", false}, {"janela", "show", false},
      {"janela", "hide", false},          {"janela", "set_title", false},
      {"atualizador", "check", false},    {"atualizador", "download_and_install", false},
      {"atualizador", "install", false},  {"abridor", "execute", false},
      {"abridor", "spawn", false},        {"abridor", "kill", false},
      {"abridor", "stdin_write", false},  {"Janela", "minimize", false},
      {"janela", "minimize ", false},     {"", "", false},
  };
  for (auto& c : casos)
    EXPECT_EQ(casca::comando_permitido(app::capacidade_principal(), c.grupo, c.comando), c.aceito)
        << c.grupo << ":" << c.comando;
}

TEST(Abridor, PadraoDoSiteEDaApi) {
  const std::string padrao = app::padrao_de_abertura("quorvel.com.br", "api.quorvel.com.br");
  struct Caso {
    const char* url;
    bool aceita;
  };
  const Caso casos[] = {
      {"https://quorvel.com.br", true},
      {"https://quorvel.com.br/", true},
      {"https://www.quorvel.com.br/loja/carrinho?x=1#topo", true},
      {"https://api.quorvel.com.br/jogador/nick", true},
      {"https://quorvel.com.br/%20a", true},
      {"http://quorvel.com.br/", false},
      {"https://outro.com.br/", false},
      {"https://quorvel.com.br.evil.test/", false},
      {"https://quorvelxcom.br/", false},
      {"https://quorvel.com.br@evil.test/", false},
      {"https://quorvel.com.br:8443/", false},
      {"https://wwwxquorvel.com.br/", false},
      {"https://www.api.quorvel.com.br/", false},
      {"https://quorvel.com.br/a b", false},
      {"https://quorvel.com.br/a\"b", false},
      {"https://quorvel.com.br/a'b", false},
      {"https://quorvel.com.br/<script>", false},
      {"https://quorvel.com.br/a>b", false},
      {"https://quorvel.com.br/a\\b", false},
      {"https://quorvel.com.br/a\nb", false},
      // Controls and separators a handler may cut at or read as a new line; other text stays.
      {"https://quorvel.com.br/a\x01"
       "b",
       false},
      {"https://quorvel.com.br/a\x7f", false},
      {"https://quorvel.com.br/a\x1b[2J", false},
      {"https://quorvel.com.br/a\xC2\x85"
       "b",
       false},
      {"https://quorvel.com.br/a\xC2\x80"
       "b",
       false},
      {"https://quorvel.com.br/a\xC2\x9F"
       "b",
       false},
      {"https://quorvel.com.br/a\xE2\x80\xA8"
       "b",
       false},
      {"https://quorvel.com.br/a\xE2\x80\xA9"
       "b",
       false},
      {"https://quorvel.com.br/a\xFF"
       "b",
       false},
      {"https://quorvel.com.br/a\xC2\xA0"
       "b",
       true},
      {"https://quorvel.com.br/a\xE2\x80\xA7"
       "b",
       true},
      {"https://quorvel.com.br/a\xC3\xA7\xC3\xA3o", true},
      {" https://quorvel.com.br/", false},
      {"https://quorvel.com.br/ ", false},
      {"", false},
  };
  for (auto& c : casos) EXPECT_EQ(casca::url_permitida(padrao, c.url), c.aceita) << c.url;
  // A pattern with an unclosed group opens nothing: the same address passes with the real pattern,
  // but here the call must return false and not throw.
  EXPECT_FALSE(casca::url_permitida("(", "https://quorvel.com.br/"));
}

TEST(Ativos, PaginaDoLauncher) { testes::conferir_tabela(app::ativos_da_pagina(), fs::path(QUORVEL_FONTE) / "web"); }

// The policy is compared as one string, so a reordered directive or an extra source fails. The API
// origin appears in img-src alone, and connect-src names casca-ipc: instead.
TEST(Politica, DiretivasEmOrdemComOsDigestosDaCasca) {
  const std::string p = app::politica_de_seguranca("https://api.quorvel.com.br");
  EXPECT_EQ(p,
            "default-src 'self'; img-src 'self' data: blob: https://api.quorvel.com.br; "
            "style-src 'self' 'unsafe-inline'; font-src 'self'; script-src 'self'; "
            "connect-src 'self' blob: data: casca-ipc:; "
            "object-src 'none'; base-uri 'none'; form-action 'none'; frame-src 'none'");
  auto scripts = casca::scripts_da_casca("chave", "1.20.0", "https://quorvel.com.br");
  auto d = casca::digestos_de_scripts(scripts);
  // One digest per script has to come back before d[0] to d[2] are read below; a failed ASSERT
  // leaves the test at this point.
  ASSERT_EQ(d.size(), scripts.size());
  // A quoted digest has 53 characters: 8 for the opening quote and "sha256-", 44 for the base64 of
  // 32 bytes, and 1 for the closing quote.
  for (auto& x : d) EXPECT_EQ(x.size(), 53u) << x;
  const std::string com = casca::csp_com_digestos(p, d);
  // The digests follow 'self' inside the existing script-src, in script order. The closing ";" in
  // the searched text means that nothing else may follow the third one.
  EXPECT_NE(com.find("script-src 'self' " + d[0] + " " + d[1] + " " + d[2] + ";"), std::string::npos) << com;
  // The first 40 characters end at "data:" in img-src, ahead of script-src, so adding digests must
  // leave them as they were.
  EXPECT_EQ(com.substr(0, 40), p.substr(0, 40));
  // The digest of a fixed text, against a known value.
  EXPECT_EQ(casca::digestos_de_scripts({"abc"})[0], "'sha256-ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0='");
  // A policy without script-src gets one appended. It repeats 'self' because a browser stops
  // falling back to default-src once script-src exists, and the page's own scripts would then be
  // blocked.
  EXPECT_EQ(casca::csp_com_digestos("default-src 'self'", {"'sha256-x'"}),
            "default-src 'self'; script-src 'self' 'sha256-x'");
}

// An empty override text gives the build's own configuration, so the literals below pin what the
// launcher starts with.
TEST(Contexto, JanelaPrincipalEAtualizador) {
  configuracao::Configuracao c = configuracao::construir("");
  auto ctx = app::gerar_contexto(c);
  EXPECT_EQ(ctx.nome_produto, "Quorvel");
  EXPECT_EQ(ctx.versao, "1.20.0");
  EXPECT_EQ(ctx.identificador, "com.quorvel.launcher");
  ASSERT_EQ(ctx.janelas.size(), 1u);
  const auto& j = ctx.janelas[0];
  EXPECT_EQ(j.rotulo, "principal");
  EXPECT_EQ(j.pagina, "index.html");
  EXPECT_EQ(j.titulo, "Quorvel");
  EXPECT_EQ(j.largura, 300);
  EXPECT_EQ(j.altura, 340);
  EXPECT_TRUE(j.centralizada);
  EXPECT_FALSE(j.redimensionavel);
  EXPECT_FALSE(j.decoracoes);
  // The order of the endpoints is part of the check: the API's address comes first, then the
  // site's.
  EXPECT_EQ(ctx.atualizador.endpoints, (std::vector<std::string>{c.origem_api + "/baixar/v2/latest.json",
                                                                 c.origem_site + "/baixar/v2/latest.json"}));
  EXPECT_EQ(ctx.atualizador.modo_instalacao, "passive");
  // RGBA takes 4 bytes per pixel. An empty icon of 0 x 0 would satisfy this equality, which is why
  // the width is also required to be above zero.
  EXPECT_EQ(ctx.icone.rgba.size(), static_cast<size_t>(ctx.icone.largura * ctx.icone.altura * 4));
  EXPECT_GT(ctx.icone.largura, 0);
  EXPECT_TRUE(casca::url_permitida(ctx.padrao_abrir, c.origem_site_www + "/conta"));
}

// The page builds its links on the site the shell lets open: the build's, or the override's.
TEST(Contexto, SiteDaPaginaEODoAbridor) {
  for (const char* sobreposicao : {"", R"({"origem_site": "https://quorvel.test"})"}) {
    configuracao::Configuracao c = configuracao::construir(sobreposicao);
    auto ctx = app::gerar_contexto(c);
    EXPECT_EQ(ctx.site, c.origem_site) << sobreposicao;
    // The link carries a query with an underscore and a dot, so the pattern has to accept more
    // than plain paths, for the overridden site too.
    EXPECT_TRUE(casca::url_permitida(ctx.padrao_abrir, ctx.site + "/loja?carrinho=vip_ametista.2")) << sobreposicao;
    // Script 0 is the one that carries the site to the page, so its position in the list matters
    // here.
    const std::string ponte = casca::scripts_da_casca("chave", ctx.versao, ctx.site)[0];
    EXPECT_NE(ponte.find("SITE = \"" + c.origem_site + "\""), std::string::npos) << sobreposicao;
  }
  // Inside the loop both sides come from the same configuration, so an ignored override would
  // still match. This literal shows that the override takes effect.
  EXPECT_EQ(app::gerar_contexto(configuracao::construir(R"({"origem_site": "https://quorvel.test"})")).site,
            "https://quorvel.test");
}

// Two layers of escaping apply. Inside the quotes "$" becomes "\$", and the desktop file's string
// rule then doubles the backslash, giving "\\$". A backslash in the path therefore ends up as
// four, and "%" is doubled so that it isn't read as a field code like %u.
TEST(Protocolo, LinhaExecEntreAspas) {
  struct Caso {
    const char* caminho;
    const char* exec;
  };
  const Caso casos[] = {
      {"/opt/quorvel/quorvel", R"(Exec="/opt/quorvel/quorvel" %u)"},
      {"/home/a b/quorvel", R"(Exec="/home/a b/quorvel" %u)"},
      {"/x/100%/q", R"(Exec="/x/100%%/q" %u)"},
      {"/x/$HOME/`id`/\"q\"", R"(Exec="/x/\\$HOME/\\`id\\`/\\"q\\"" %u)"},
      {"/x\\y/q", R"(Exec="/x\\\\y/q" %u)"},
  };
  for (auto& c : casos) {
    auto t = app::entrada_desktop(c.caminho);
    ASSERT_TRUE(t) << c.caminho;
    // The newlines on both sides require Exec to be a whole line of its own, not part of a longer
    // one.
    EXPECT_NE(t->find(std::string("\n") + c.exec + "\n"), std::string::npos) << *t;
    EXPECT_NE(t->find("\nMimeType=x-scheme-handler/quorvel;\n"), std::string::npos);
  }
  // A path with a line break would add a second Exec line to the entry, so no entry is produced at
  // all.
  EXPECT_FALSE(app::entrada_desktop("/x/a\nExec=/bin/sh"));
}

// The shell and the page test bench both read the shell's own commands through this one rule.
TEST(Capacidade, ComandoDaCascaPeloCaminho) {
  struct Caso {
    const char* comando;
    const char* corpo;
    const char* erro;  // nullptr: accepted
  };
  // An empty body counts as no arguments and is accepted. A path without a command is reported
  // with the empty name, "janela:", and a body that is not an object gets the same error as one
  // that does not parse.
  const Caso casos[] = {
      {"casca/janela/start_dragging", "", nullptr},
      {"casca/abridor/open", R"({"url":"https://quorvel.com.br/"})", nullptr},
      {"casca/janela/hide", "{}", "comando da casca não permitido: janela:hide"},
      {"casca/atualizador/install", "{}", "comando da casca não permitido: atualizador:install"},
      {"casca/janela", "{}", "comando da casca não permitido: janela:"},
      {"casca/janela/minimize", "[1]", "argumentos inválidos para minimize"},
      {"casca/janela/minimize", "{", "argumentos inválidos para minimize"},
      {"janela/minimize", "{}", "não é um comando da casca: janela/minimize"},
  };
  for (auto& c : casos) {
    casca::Invocacao inv;
    inv.comando = c.comando;
    inv.corpo = c.corpo;
    auto r = casca::ler_comando_da_casca(app::capacidade_principal(), inv);
    if (!c.erro) {
      ASSERT_TRUE(r) << c.comando << ": " << r.error();
      // The arguments are an object even when the body was empty, so a caller can look up keys
      // without checking the type first.
      EXPECT_TRUE(r->args.is_object());
    } else {
      ASSERT_FALSE(r) << c.comando;
      EXPECT_EQ(r.error(), c.erro);
    }
  }
  // The address is outside the link pattern and is still read: this step splits the path and
  // parses the arguments, and judging the address is left to url_permitida.
  auto aberto = casca::ler_comando_da_casca(app::capacidade_principal(),
                                            {"casca/abridor/open", "principal", R"({"url":"https://x/"})", {}});
  ASSERT_TRUE(aberto);
  EXPECT_EQ(aberto->grupo, "abridor");
  EXPECT_EQ(aberto->comando, "open");
  EXPECT_EQ(aberto->args["url"], "https://x/");
}

}  // namespace
