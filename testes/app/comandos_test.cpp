// The account and settings rows reach their areas through the real table.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "app/comandos.hpp"
#include "app/despachante.hpp"
#include "comum/arquivos.hpp"
#include "comum/json.hpp"
#include "jogo/config_jogo.hpp"
#include "jogo/estado_do_jogo.hpp"
#include "sistema/gerenciador_de_arquivos.hpp"
#include "testes/app/resolvedor.hpp"
#include "testes/jogo/pasta_temporaria.hpp"
#include "testes/texturas/gerador.hpp"
#include "texturas/biblioteca.hpp"
#include "texturas/importacao.hpp"
#include "visual/skins.hpp"

namespace {

// Each case has a data root of its own, with XDG_DATA_HOME pointed at it.
class ComandosDasAreas : public testes::PastaTemporaria {};

// A gate the commands meet on their way: each arrival is counted and waits until it opens.
// Shared with the hooks, so a call still held when a failed test returns does not outlive it;
// it opens when the test ends.
struct Portao {
  std::mutex m;
  std::condition_variable cv;
  int chegadas = 0;
  bool aberto = false;
  void segurar() {
    std::unique_lock l(m);
    ++chegadas;
    cv.notify_all();
    cv.wait_for(l, std::chrono::seconds(60), [&] { return aberto; });
  }
  void abrir() {
    {
      std::lock_guard l(m);
      aberto = true;
    }
    cv.notify_all();
  }
  // Until `pronto` holds (looked at again every 10 ms, as not everything it reads signals).
  bool esperar(const std::function<bool(int chegadas)>& pronto) {
    const auto prazo = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::unique_lock l(m);
    while (!pronto(chegadas))
      if (std::chrono::steady_clock::now() > prazo) return false;
      else cv.wait_for(l, std::chrono::milliseconds(10));
    return true;
  }
};

// At the test's end: the hook taken off, then the gate opened.
struct FimDoPortao {
  std::shared_ptr<Portao> portao;
  std::function<void()> desligar;
  ~FimDoPortao() {
    desligar();
    portao->abrir();
  }
};

app::Resposta chamar(const std::string& comando, const std::string& corpo) {
  app::ContextoDeComandos ctx;
  return teste::chamar(ctx, comando, corpo);
}

TEST_F(ComandosDasAreas, ChegamAoSeuTratador) {
  using T = app::Resposta::Tipo;
  // Page bodies nested past the JSON readers' bound get the usual argument error: nothing
  // walks or writes them back (the writer recurses once per level).
  const auto fundo = [](const char* antes, std::size_t n) {
    return std::string(antes) + std::string(n, '[') + std::string(n, ']') + "}";
  };
  static const std::string amigos_fundo = fundo(R"({"metodo":"POST","caminho":"/amigos/enviar","corpo":)", 16000);
  static const std::string suporte_fundo = fundo(R"({"metodo":"POST","caminho":"/suporte/tickets","corpo":)", 20000);
  struct Caso {
    const char* comando;
    const char* corpo;
    T tipo;
    const char* contem;
  } casos[] = {
      {"sessao_ativa", "{}", T::json, "false"},
      {"jogo_aberto", "{}", T::json, "false"},
      {"esquecer_desafio", "{}", T::json, "null"},
      {"ler_preferencias", "{}", T::json, "\"memoria_mb\""},
      {"salvar_preferencias", R"({"mudanca":"x"})", T::rejeicao, "mudanca"},
      {"salvar_config_jogo", "{}", T::rejeicao, "config"},
      {"salvar_config_jogo", R"({"config":{"modulos":{"fps":true},"macros":[],"modulos":{}}})", T::rejeicao,
       "chave config: membro repetido"},
      {"salvar_config_jogo", R"({"config":{"modulos":{"fps":true,"fps":false},"macros":[]}})", T::rejeicao,
       "chave config: membro repetido"},
      {"salvar_config_jogo", R"({"config":{"modulos":{"fps":true},"macros":[]}})", T::json,
       R"("modulos":{"fps":true})"},
      {"entrar_codigo", R"({"codigo":"12"})", T::json, "\"ok\":false"},
      {"entrar", R"({"email":"a@b.c"})", T::rejeicao, "senha"},
      {"amigos", R"({"metodo":"get","caminho":"/amigos","corpo":null})", T::json, "caminho_invalido"},
      {"suporte", R"({"metodo":"GET"})", T::rejeicao, "caminho"},
      {"suporte_anexo", R"({"bytes":[],"tipo":"image/gif"})", T::json, "tipo_de_foto_invalido"},
      {"suporte_anexo", R"({"bytes":[256],"tipo":"image/png"})", T::rejeicao, "bytes"},
      {"amigos", amigos_fundo.c_str(), T::rejeicao, "metodo"},
      {"suporte", suporte_fundo.c_str(), T::rejeicao, "metodo"},
  };
  for (auto& c : casos) {
    auto r = chamar(c.comando, c.corpo);
    EXPECT_EQ(r.tipo, c.tipo) << c.comando << ": " << r.conteudo.substr(0, 200);
    EXPECT_NE(r.conteudo.find(c.contem), std::string::npos) << c.comando << ": " << r.conteudo.substr(0, 200);
  }
}

TEST_F(ComandosDasAreas, PerfisEPrintsPelaTabela) {
  gravar(raiz_ / "screenshots" / "a.png", std::string("\x89PNG\0\1", 6));
  using T = app::Resposta::Tipo;
  auto erro_arg = [](const char* comando, const char* chave) {
    return app::Resposta::erro(app::erro_de_argumento(comando, chave));
  };
  struct Caso {
    const char* comando;
    const char* corpo;
    app::Resposta esperada;
  } casos[] = {
      {"perfil_atual", "{}", {T::json, R"({"nome":"Atual","valores":{},"opcoes":{}})"}},
      {"ler_perfis", "{}", {T::json, "[]"}},
      {"salvar_perfis",
       R"({"perfis":[{"nome":" a ","valores":{"modulo.fps":"1","hud":"1"},"x":1},{"nome":""}]})",
       {T::json, R"([{"nome":"a","valores":{"modulo.fps":"1"},"opcoes":{}}])"}},
      {"ler_perfis", "{}", {T::json, R"([{"nome":"a","valores":{"modulo.fps":"1"},"opcoes":{}}])"}},
      {"salvar_perfis", R"({"perfis":[{"nome":"a"},3]})", erro_arg("salvar_perfis", "perfis")},
      {"salvar_perfis", R"({"perfis":[{"nome":"a","opcoes":{"ao":1}}]})", erro_arg("salvar_perfis", "perfis")},
      {"salvar_perfis", R"({"perfis":{"nome":"a"}})", erro_arg("salvar_perfis", "perfis")},
      {"aplicar_perfil", "{}", erro_arg("aplicar_perfil", "perfil")},
      {"aplicar_perfil", R"({"perfil":{"valores":{}}})", erro_arg("aplicar_perfil", "perfil")},
      {"aplicar_perfil", R"({"perfil":{"nome":"a","valores":[]}})", erro_arg("aplicar_perfil", "perfil")},
      {"aplicar_perfil", R"({"perfil":{"nome":" \n"}})", app::Resposta::erro("Perfil sem nome.")},
      {"aplicar_perfil", R"({"perfil":{"nome":"a","opcoes":{"ao":"1"}}})", {T::json, "true"}},
      {"listar_prints", "{}", {T::json, R"([{"nome":"a.png","tamanho":6,"data":)"}},
      {"ler_print", R"({"nome":"a.png"})", app::Resposta::dados(std::string("\x89PNG\0\1", 6))},
      {"ler_print", R"({"nome":"../a.png"})", app::Resposta::erro("Nome de print inválido.")},
      {"ler_print", "{}", erro_arg("ler_print", "nome")},
      {"abrir_prints", R"({"nome":""})", app::Resposta::erro("Nome de print inválido.")},
      {"abrir_prints", R"({"nome":"b.png"})", app::Resposta::erro("Esse print não existe mais.")},
      {"abrir_prints", R"({"nome":5})", erro_arg("abrir_prints", "nome")},
      {"copiar_print", R"({"nome":"b.png"})", app::Resposta::erro("Esse print não existe mais.")},
      {"copiar_print", R"({"nome":null})", erro_arg("copiar_print", "nome")},
  };
  for (auto& c : casos) {
    auto r = chamar(c.comando, c.corpo);
    // The listing's date is the file's own: only the start of the reply is fixed.
    if (c.esperada.tipo == T::json && c.esperada.conteudo.ends_with(":")) r.conteudo.resize(c.esperada.conteudo.size());
    EXPECT_EQ(r, c.esperada) << c.comando << " " << c.corpo << ": " << r.conteudo;
  }

  // The same profile waits for the next launch while the game runs.
  jogo::jogo_rodando = true;
  EXPECT_EQ(chamar("aplicar_perfil", R"({"perfil":{"nome":"a","opcoes":{"ao":"0"}}})"),
            (app::Resposta{T::json, "false"}));
  jogo::jogo_rodando = false;
  EXPECT_EQ(comum::ler_arquivo(raiz_ / "quorvel" / "opcoes-pendentes.txt").value_or(""), "ao:0\n");
  EXPECT_EQ(comum::ler_arquivo(raiz_ / "options.txt").value_or(""), "ao:1\n");
}

// A screenshot is read from disk off the thread that dispatches (the main thread in the
// launcher), to show it and to copy it: each answer comes from another thread.
TEST_F(ComandosDasAreas, PrintLidoForaDaThreadPrincipal) {
  gravar(raiz_ / "screenshots" / "a.png", "\x89PNG");
  struct DeQualThread : teste::Resolvedor {
    std::mutex m;
    std::optional<std::thread::id> thread;
    void anotar() {
      std::lock_guard l(m);
      thread = std::this_thread::get_id();
    }
    void json(std::string t) override { anotar(), teste::Resolvedor::json(std::move(t)); }
    void bytes(std::string d) override { anotar(), teste::Resolvedor::bytes(std::move(d)); }
    void rejeitar(std::string t) override { anotar(), teste::Resolvedor::rejeitar(std::move(t)); }
  };
  struct Caso {
    const char* comando;
    const char* corpo;
    app::Resposta esperada;
  } casos[] = {
      {"ler_print", R"({"nome":"a.png"})", app::Resposta::dados("\x89PNG")},
      {"copiar_print", R"({"nome":"b.png"})", app::Resposta::erro("Esse print não existe mais.")},
  };
  app::ContextoDeComandos ctx;
  for (auto& c : casos) {
    SCOPED_TRACE(c.comando);
    auto r = std::make_shared<DeQualThread>();
    ASSERT_TRUE(app::despachar_comando(
        {.comando = c.comando, .janela = "principal", .corpo = c.corpo, .cabecalhos = {}}, r, ctx));
    EXPECT_EQ(r->esperar_por(std::chrono::seconds(60)), c.esperada);
    std::lock_guard l(r->m);
    EXPECT_NE(r->thread, std::this_thread::get_id());
  }
}

// Every save flushes its file to disk, which beside another writer on the disk (an install's
// downloads) takes seconds: each save row answers from another thread than the one that
// dispatched (the window's), with its flushes made there too.
TEST_F(ComandosDasAreas, GravacoesDescarregamForaDaThreadQueChama) {
  // A 64 x 32 skin's header is all the check reads.
  std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x40\0\0\0\x20", 24);
  std::string bytes = "[";
  for (unsigned char b : png) bytes += (bytes.size() > 1 ? "," : "") + std::to_string(b);
  bytes += "]";
  gravar(raiz_ / "options.txt", "skin:a.zip\n");
  gravar(raiz_ / "texturepacks" / "a.zip", "PK");
  std::mutex m;
  std::vector<std::thread::id> descargas;
  comum::ao_descarregar_no_teste([&](const std::filesystem::path&) {
    std::lock_guard l(m);
    descargas.push_back(std::this_thread::get_id());
  });
  struct Desligar {
    ~Desligar() { comum::ao_descarregar_no_teste({}); }
  } desligar;
  const std::string id = visual::id_da_skin(png);
  const std::pair<std::string, std::string> casos[] = {
      {"salvar_preferencias", R"({"mudanca":{"memoria_mb":2048}})"},
      {"salvar_config_jogo", R"({"config":{"modulos":{"fps":true},"macros":[]}})"},
      {"salvar_perfis", R"({"perfis":[{"nome":"a","valores":{"modulo.fps":"1"}}]})"},
      {"aplicar_perfil", R"({"perfil":{"nome":"a","valores":{"modulo.fps":"0"},"opcoes":{"ao":"1"}}})"},
      {"usar_textura", R"({"arquivo":""})"},
      {"apagar_textura", R"({"arquivo":"a.zip"})"},
      {"salvar_skin", "{\"png\":" + bytes + "}"},
      {"importar_skin", "{\"png\":" + bytes + ",\"nome\":\"a\"}"},
      {"renomear_skin", "{\"id\":\"" + id + "\",\"nome\":\"b\"}"},
      {"excluir_skin", "{\"id\":\"" + id + "\"}"},
      {"vestir", R"({"capa":"","asas":""})"},
      {"salvar_visuais", R"({"visuais":[]})"},
  };
  for (const auto& [comando, corpo] : casos) {
    SCOPED_TRACE(comando);
    {
      std::lock_guard l(m);
      descargas.clear();
    }
    auto r = chamar(comando, corpo);
    EXPECT_NE(r.tipo, app::Resposta::Tipo::rejeicao) << r.conteudo;
    std::lock_guard l(m);
    EXPECT_FALSE(descargas.empty());
    for (auto t : descargas) EXPECT_NE(t, std::this_thread::get_id());
  }
}

// The saves of one file keep the order the page sent them in, also while a launch holds the
// game's files: none is answered before the lock is let go, then each in its turn, the last
// one's answer holding every change.
TEST_F(ComandosDasAreas, GravacoesEmOrdemEnquantoOLancamentoSeguraOsArquivos) {
  struct EmOrdem : teste::Resolvedor {
    explicit EmOrdem(std::atomic<int>& c) : contador(c) {}
    void json(std::string t) override {
      ordem = contador++;
      teste::Resolvedor::json(std::move(t));
    }
    void rejeitar(std::string t) override {
      ordem = contador++;
      teste::Resolvedor::rejeitar(std::move(t));
    }
    std::atomic<int>& contador;
    std::atomic<int> ordem{-1};
  };
  teste::Sinal segurando, soltar;
  std::thread lancamento([&] {
    std::lock_guard l(app::comandos::trava_dos_arquivos_do_jogo());
    segurando.contar();
    (void)soltar.esperar();
  });
  struct Fim {
    teste::Sinal& soltar;
    std::thread& lancamento;
    ~Fim() {
      soltar.contar();
      if (lancamento.joinable()) lancamento.join();
    }
  } fim{soltar, lancamento};
  ASSERT_TRUE(segurando.esperar());
  std::atomic<int> contador{0};
  app::ContextoDeComandos ctx;
  const char* corpos[] = {R"({"mudanca":{"memoria_mb":1024}})", R"({"mudanca":{"memoria_mb":2048}})",
                          R"({"mudanca":{"trilho_recolhido":true}})"};
  std::vector<std::shared_ptr<EmOrdem>> respostas;
  for (const char* corpo : corpos) {
    respostas.push_back(std::make_shared<EmOrdem>(contador));
    ASSERT_TRUE(app::despachar_comando(
        {.comando = "salvar_preferencias", .janela = "principal", .corpo = corpo, .cabecalhos = {}}, respostas.back(),
        ctx));
  }
  for (auto& r : respostas) EXPECT_FALSE(r->respondido());
  soltar.contar();
  for (std::size_t i = 0; i < respostas.size(); ++i) {
    auto r = respostas[i]->esperar();
    EXPECT_EQ(r.tipo, app::Resposta::Tipo::json) << r.conteudo;
    EXPECT_EQ(respostas[i]->ordem, static_cast<int>(i));
    if (i + 1 < respostas.size()) continue;
    auto j = comum::ler_json(r.conteudo);
    ASSERT_TRUE(j && j->is_object()) << r.conteudo;
    EXPECT_EQ((*j)["memoria_mb"], 2048);
    EXPECT_EQ((*j)["trilho_recolhido"], true);
  }
  auto arquivo = comum::ler_json(ler(raiz_ / "preferencias.json"));
  ASSERT_TRUE(arquivo && arquivo->is_object());
  EXPECT_EQ((*arquivo)["memoria_mb"], 2048);
  EXPECT_EQ((*arquivo)["trilho_recolhido"], true);
}

// The largest arguments the areas take fit their rows' body maximum and are taken: 10 profiles
// with every module switch and game option, one of them applied, the game's settings with 40
// long macros, and 12 saved looks, each with a 20,000-byte skin.
TEST_F(ComandosDasAreas, OsMaioresArgumentosAceitosCabemNoCorpo) {
  comum::json perfis = comum::json::array();
  for (int i = 0; i < 10; ++i) {
    comum::json valores = comum::json::object();
    for (auto m : jogo::TABELA_MODULOS) valores["modulo." + std::string(m)] = "0123456789abcdef";
    comum::json opcoes = comum::json::object();
    for (auto o : {"ao", "clouds", "fpsLimit", "particles", "enableVsync", "viewDistance", "fancyGraphics"})
      opcoes[o] = "0123456789abcdef";
    perfis.push_back({{"nome", std::string(24, 'p') + std::to_string(i)}, {"valores", valores}, {"opcoes", opcoes}});
  }
  // The game's settings: every module and 40 macros of 100 characters, all but the slash outside
  // the BMP.
  comum::json modulos = comum::json::object();
  for (auto m : jogo::TABELA_MODULOS) modulos[std::string(m)] = true;
  comum::json macros = comum::json::array();
  std::string comando = "/";
  for (int i = 1; i < 100; ++i) comando += "\xF0\x9F\x98\x80";
  for (int i = 0; i < 40; ++i) macros.push_back({{"tecla", "NUMPAD" + std::to_string(i % 10)}, {"comando", comando}});
  const comum::json config = {{"modulos", modulos},
                              {"macros", macros},
                              {"autoclick", {{"tecla", "MOUSE4"}, {"botao", "esq"}, {"intervalo", 100}}},
                              {"zoom_tecla", "C"},
                              {"brilho_tecla", "G"},
                              {"agachar_tecla", "V"},
                              {"andar_tecla", "B"}};
  comum::json visuais = comum::json::array();
  for (int i = 0; i < 12; ++i)
    visuais.push_back({{"nome", "\xF0\x9F\x98\x80 " + std::to_string(i)},
                       {"skin", "data:image/png;base64," + std::string(20000 - 22, 'A')},
                       {"capa", std::string(32, 'c')},
                       {"asas", std::string(32, 'a')}});
  struct Caso {
    const char* comando;
    comum::json corpo;
    const char* contem;
  } casos[] = {
      {"salvar_perfis", {{"perfis", perfis}}, "0123456789abcdef"},
      {"aplicar_perfil", {{"perfil", perfis[0]}}, "true"},
      {"salvar_config_jogo", {{"config", config}}, "\"comando\":\"/\xF0\x9F\x98\x80"},
      {"salvar_visuais", {{"visuais", visuais}}, "base64,AAAA"},
  };
  for (auto& c : casos) {
    SCOPED_TRACE(c.comando);
    const std::string corpo = comum::escrever_json(c.corpo);
    EXPECT_LE(corpo.size(), app::maximo_do_corpo(casca::Invocacao{c.comando, "principal", "", {}}));
    auto r = chamar(c.comando, corpo);
    ASSERT_EQ(r.tipo, app::Resposta::Tipo::json) << r.conteudo.substr(0, 200);
    EXPECT_NE(r.conteudo.find(c.contem), std::string::npos);
  }
  EXPECT_EQ(comum::json::parse(chamar("ler_perfis", "{}").conteudo).size(), 10u);
  EXPECT_EQ(comum::json::parse(chamar("ler_visuais", "{}").conteudo).size(), 12u);
}

// The panel asks for every pack's icon at once: with an icon read held on its way, another
// command is answered, and the icon comes once the read goes on.
TEST_F(ComandosDasAreas, IconeDeTexturaNaoSeguraOsOutrosComandos) {
  gravar(raiz_ / "texturepacks" / "a.zip", gerador::zip({{"pack.png", "icone-a"}, {"textures/blocks/x.png", "x"}}));

  auto portao = std::make_shared<Portao>();
  texturas::segurar_leituras_de_icone([portao] { portao->segurar(); });
  FimDoPortao fim{portao, [] { texturas::segurar_leituras_de_icone({}); }};
  app::ContextoDeComandos ctx;
  auto icone = std::make_shared<teste::Resolvedor>();
  ASSERT_TRUE(app::despachar_comando(
      {.comando = "icone_textura", .janela = "principal", .corpo = R"({"arquivo":"a.zip"})", .cabecalhos = {}}, icone,
      ctx));
  ASSERT_TRUE(portao->esperar([](int chegadas) { return chegadas == 1; }));
  EXPECT_EQ(teste::chamar(ctx, "listar_skins", "{}"), (app::Resposta{app::Resposta::Tipo::json, "[]"}));
  EXPECT_FALSE(icone->respondido()) << "listar_skins esperou o ícone";
  portao->abrir();
  EXPECT_EQ(icone->esperar_por(std::chrono::seconds(60)), app::Resposta::dados("icone-a"));
}

// The panel asks for every icon at once: past the four reads, the calls wait in a queue without a
// thread each, and every one is answered once the reads go on.
TEST_F(ComandosDasAreas, IconesEsperandoNaoSeguramUmaThreadCada) {
  gravar(raiz_ / "texturepacks" / "b.zip", gerador::zip({{"pack.png", "icone-b"}, {"textures/blocks/x.png", "x"}}));
  auto threads = [] {
    std::ifstream f("/proc/self/status");
    std::string linha;
    while (std::getline(f, linha))
      if (linha.starts_with("Threads:")) return std::atoi(linha.c_str() + 8);
    return 0;
  };

  app::ContextoDeComandos ctx;
  // The run time's pools started first, so the count below sees only what the calls add.
  auto primeiro = std::make_shared<teste::Resolvedor>();
  ASSERT_TRUE(app::despachar_comando(
      {.comando = "icone_textura", .janela = "principal", .corpo = R"({"arquivo":"nada.zip"})", .cabecalhos = {}},
      primeiro, ctx));
  ASSERT_EQ(primeiro->esperar_por(std::chrono::seconds(60)), app::Resposta::dados(""));

  auto portao = std::make_shared<Portao>();
  texturas::segurar_leituras_de_icone([portao] { portao->segurar(); });
  FimDoPortao fim{portao, [] { texturas::segurar_leituras_de_icone({}); }};
  constexpr int PEDIDOS = 40;
  const int antes = threads();
  std::vector<std::shared_ptr<teste::Resolvedor>> icones;
  for (int i = 0; i < PEDIDOS; ++i) {
    icones.push_back(std::make_shared<teste::Resolvedor>());
    ASSERT_TRUE(app::despachar_comando(
        {.comando = "icone_textura", .janela = "principal", .corpo = R"({"arquivo":"b.zip"})", .cabecalhos = {}},
        icones.back(), ctx));
  }
  ASSERT_TRUE(portao->esperar([](int chegadas) { return chegadas == texturas::LEITURAS_DE_ICONE_JUNTAS; }));
  ASSERT_TRUE(portao->esperar([](int) {
    return texturas::icones_na_fila() == PEDIDOS - texturas::LEITURAS_DE_ICONE_JUNTAS;
  })) << texturas::icones_na_fila()
      << " na fila";
  EXPECT_LE(threads(), antes + texturas::LEITURAS_DE_ICONE_JUNTAS + 4);
  portao->abrir();
  for (auto& r : icones) EXPECT_EQ(r->esperar_por(std::chrono::seconds(60)), app::Resposta::dados("icone-b"));
}

// The pack as a JSON list of byte values is held whole, as a raw body is: its body takes no more
// than the raw maximum, and it is decoded into the pack's bytes.
TEST_F(ComandosDasAreas, ImportacaoEmJsonNoLimiteDoCorpoBruto) {
  for (const char* tipo : {"application/octet-stream", "application/json", "text/plain"})
    EXPECT_EQ(app::maximo_do_corpo(casca::Invocacao{"importar_textura", "principal", "", {{"content-type", tipo}}}),
              texturas::MAX_IMPORTACAO)
        << tipo;
  EXPECT_EQ(app::maximo_do_corpo(casca::Invocacao{"importar_textura", "principal", "", {}}), texturas::MAX_IMPORTACAO);

  const std::string pacote = gerador::zip({{"pack.txt", "Json\n"}, {"textures/blocks/stone.png", "pedra"}});
  std::string lista = "[ ";
  for (unsigned char c : pacote) lista += std::to_string(c) + " ,\n";
  lista.resize(lista.size() - 2);
  lista += "]";
  app::ContextoDeComandos ctx;
  auto r = std::make_shared<teste::Resolvedor>();
  ASSERT_TRUE(app::despachar_comando({.comando = "importar_textura",
                                      .janela = "principal",
                                      .corpo = lista,
                                      .cabecalhos = {{"content-type", "application/json"}, {"x-nome", "Json.zip"}}},
                                     r, ctx));
  auto resp = r->esperar_por(std::chrono::seconds(60));
  ASSERT_TRUE(resp);
  ASSERT_EQ(resp->tipo, app::Resposta::Tipo::json) << resp->conteudo;
  EXPECT_EQ(comum::json::parse(resp->conteudo).value("arquivo", ""), "Json.zip");
}

// Imports waiting for their turn hold their bodies: past the few places, one more is refused at
// once, before its body is handed on, and a place is free again once an import has answered.
TEST_F(ComandosDasAreas, ImportacaoAlemDaFilaRecusadaDeImediato) {
  const std::string pacote = gerador::zip({{"pack.txt", "Fila\n"}, {"textures/blocks/stone.png", "pedra"}});

  auto portao = std::make_shared<Portao>();
  texturas::segurar_importacoes([portao](texturas::Etapa e) {
    if (e == texturas::Etapa::vez) portao->segurar();
  });
  FimDoPortao fim{portao, [] { texturas::segurar_importacoes({}); }};
  app::ContextoDeComandos ctx;
  // Whether a place was free when the answer reached the window: one made then must not be refused.
  struct LugarNaResposta : teste::Resolvedor {
    std::atomic<bool> livre{false};
    void json(std::string t) override {
      livre = texturas::lugar_de_importacao() != nullptr;
      teste::Resolvedor::json(std::move(t));
    }
  };
  auto importar = [&] {
    auto r = std::make_shared<LugarNaResposta>();
    EXPECT_TRUE(
        app::despachar_comando({.comando = "importar_textura",
                                .janela = "principal",
                                .corpo = pacote,
                                .cabecalhos = {{"content-type", "application/octet-stream"}, {"x-nome", "f.zip"}}},
                               r, ctx));
    return r;
  };
  std::vector<std::shared_ptr<LugarNaResposta>> na_fila;
  for (int i = 0; i < texturas::MAX_IMPORTACOES_NA_FILA; ++i) na_fila.push_back(importar());
  // Two hold their turn at the gate; the others wait for one.
  ASSERT_TRUE(portao->esperar([](int chegadas) {
    return chegadas == texturas::MAX_CONVERSOES_JUNTAS &&
           texturas::conversoes_esperando() == texturas::MAX_IMPORTACOES_NA_FILA - texturas::MAX_CONVERSOES_JUNTAS;
  })) << texturas::conversoes_esperando()
      << " esperando";
  auto alem = importar();
  ASSERT_TRUE(alem->respondido()) << "a importação além da fila ficou esperando";
  EXPECT_EQ(alem->esperar(),
            app::Resposta::erro("Já tem pacotes esperando para importar. Espere o atual terminar e tente de novo."));
  portao->abrir();
  for (auto& r : na_fila) {
    auto resposta = r->esperar_por(std::chrono::seconds(60));
    ASSERT_TRUE(resposta);
    EXPECT_EQ(resposta->tipo, app::Resposta::Tipo::json) << resposta->conteudo;
    EXPECT_TRUE(r->livre) << "a resposta chegou com a fila ainda cheia";
  }
  const auto depois = importar()->esperar();
  EXPECT_EQ(depois.tipo, app::Resposta::Tipo::json) << depois.conteudo;
}

// The texture list opens up to 200 packs: it answers from another thread, never holding
// the one that called (the window's).
TEST_F(ComandosDasAreas, ListarTexturasForaDaThreadQueChama) {
  struct Onde : casca::Resolvedor {
    std::mutex m;
    std::condition_variable cv;
    std::optional<std::thread::id> fio;
    std::string texto;
    void json(std::string t) override { guardar(std::move(t)); }
    void bytes(std::string d) override { guardar(std::move(d)); }
    void rejeitar(std::string t) override { guardar(std::move(t)); }
    void guardar(std::string t) {
      std::lock_guard l(m);
      fio = std::this_thread::get_id();
      texto = std::move(t);
      cv.notify_all();
    }
  };
  auto r = std::make_shared<Onde>();
  app::ContextoDeComandos ctx;
  ASSERT_TRUE(app::despachar_comando(
      {.comando = "listar_texturas", .janela = "principal", .corpo = "{}", .cabecalhos = {}}, r, ctx));
  std::unique_lock l(r->m);
  ASSERT_TRUE(r->cv.wait_for(l, std::chrono::seconds(60), [&] { return r->fio.has_value(); }));
  EXPECT_NE(*r->fio, std::this_thread::get_id());
  EXPECT_EQ(r->texto, R"({"ativo":"","pacotes":[]})");
}

// Without a file manager, finding a program for folders runs a helper that can take seconds:
// with that helper held, the call has returned unanswered, and the refusal comes once it ends.
TEST_F(ComandosDasAreas, AbrirPastaNaoSeguraQuemChama) {
  std::filesystem::create_directories(base_ / "bin");
  const auto soltar = base_ / "soltar";
  // Names no program (no output) once `soltar` exists; gives up by itself after 60 s.
  ASSERT_TRUE(comum::gravar_arquivo(base_ / "bin" / "xdg-mime",
                                    "#!/bin/sh\ni=0\nwhile [ ! -e '" + soltar.string() +
                                        "' ] && [ $i -lt 1200 ]; do sleep 0.05; i=$((i+1)); done\n"));
  std::filesystem::permissions(base_ / "bin" / "xdg-mime", std::filesystem::perms::owner_all);
  const std::string path_antes = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
  ::setenv("PATH", ((base_ / "bin").string() + ":" + path_antes).c_str(), 1);
  app::ContextoDeComandos ctx;
  for (auto [comando, corpo] : {std::pair{"abrir_texturas", "{}"}, std::pair{"abrir_prints", "{}"}}) {
    SCOPED_TRACE(comando);
    std::filesystem::remove(soltar);
    auto r = std::make_shared<teste::Resolvedor>();
    ASSERT_TRUE(
        app::despachar_comando({.comando = comando, .janela = "principal", .corpo = corpo, .cabecalhos = {}}, r, ctx));
    EXPECT_FALSE(r->respondido()) << "the call waited for the helper";
    ASSERT_TRUE(comum::gravar_arquivo(soltar, ""));
    EXPECT_EQ(r->esperar_por(std::chrono::seconds(60)), app::Resposta::erro(sistema::SEM_GERENCIADOR));
  }
  ::setenv("PATH", path_antes.c_str(), 1);
}

}  // namespace
