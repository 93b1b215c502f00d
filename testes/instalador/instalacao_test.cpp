/*
 * Runs the complete client install against the fake vendor and inspects the resulting tree, the
 * returned counts, the progress events and the request log. Cenario supplies a new data root and a
 * cleared log; tests install into it, damage something, and install again to see what is repaired
 * and at what cost in downloads. Further tests inject vendor faults to tell those that end the
 * install from those it survives, and check the JSON answers of the commands. The last one covers
 * the agent archive written after an install that succeeded.
 */
#include "instalador/instalador.hpp"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <set>

#include "agente/agente.hpp"
#include "auxiliares.hpp"
#include "comum/zip.hpp"

namespace instalador {
namespace {

namespace fs = std::filesystem;

// Asks for the execute bit of both owner and others. stat follows links, so a link is judged by
// its target, and a missing file counts as not executable.
bool executavel(const fs::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 && (st.st_mode & S_IXUSR) && (st.st_mode & S_IXOTH);
}

// Lists what an unfinished write would leave behind, at any depth. The root must exist, since the
// iterator throws otherwise.
std::vector<std::string> arquivos_parciais(const fs::path& raiz) {
  std::vector<std::string> v;
  for (auto& e : fs::recursive_directory_iterator(raiz))
    if (e.path().string().ends_with(".parcial") || e.path().string().ends_with(".novo")) v.push_back(e.path());
  return v;
}

// A fresh data root against the fake vendor, its log cleared.
struct Cenario {
  // Later members are built from earlier ones, R from pasta and o from rede. The structured
  // binding in the first test also names the members in this order, so adding or moving one
  // changes that line too.
  testes::RedeFalsa& rede = testes::rede_falsa();
  testes::PastaTemporaria pasta;
  // One level below the temporary folder, so that a file escaping from the root lands in pasta.p,
  // where a test can look for it.
  const fs::path R = pasta.p / "raiz";
  const Origens o = testes::origens_de_teste(rede);
  const EnderecosDoJogo jogo = enderecos_do_jogo(configuracao::atual());
  // Clearing is done by a member initialiser, which cannot assert; the result is kept so that a
  // test can check it first.
  const bool limpo = rede.controle("limpar");
  ResultadoInstalacao instalar(const AvisoDeProgresso& aviso = [](auto&) {}) {
    return instalar_cliente(o, R, aviso, opcoes_do_produto(configuracao::atual()), jogo);
  }
};

TEST(Instalacao, DuasVezesContraOFornecedorFalso) {
  Cenario c;
  ASSERT_TRUE(c.limpo);
  auto& [rede, pasta, R, o, jogo, limpo] = c;
  const size_t objetos = 1000;
  // Comes to 1 + 6 + 1000 + 2 = 1009. The 6 are the four jars listed in bibliotecas.txt and the
  // two natives archives.
  const std::uint32_t total = 1 + 6 + objetos + 2;  // client, libraries and natives, assets, runtime

  testes::Eventos ev;
  auto r = instalar_cliente(o, R, ev.aviso(), opcoes_do_produto(configuracao::atual()), jogo);
  ASSERT_TRUE(r.ok) << r.erro.value_or("");
  EXPECT_EQ(r.total, total);
  EXPECT_EQ(r.baixados, total);
  EXPECT_TRUE(r.java_proprio);

  // The names are joined by newlines with none after the last, and the natives archives are left
  // out.
  EXPECT_EQ(
      comum::ler_arquivo(R / "bibliotecas.txt").value_or(""),
      "jinput-2.0.5.jar\njutils-1.0.0.jar\nlwjgl-2.9.4-nightly-20150209.jar\nlwjgl_util-2.9.4-nightly-20150209.jar");
  for (auto* nome :
       {"cliente.jar", "libraries/lwjgl-2.9.4-nightly-20150209.jar",
        "libraries/nativos/lwjgl-platform-2.9.4-nightly-20150209-natives-linux.jar",
        "libraries/nativos/jinput-platform-2.0.5-natives-linux.jar", "resources/sound/grupo7/som7.ogg", "servers.dat"})
    EXPECT_TRUE(fs::is_regular_file(R / nome)) << nome;
  EXPECT_FALSE(fs::exists(R / "libraries/lwjgl-2.9.0.jar"));
  EXPECT_FALSE(fs::exists(R / "resources/sound/ruim"));
  // Natives: flattened, META-INF and climbing names left out.
  std::set<std::string> nativos;
  for (auto& e : fs::directory_iterator(R / "natives")) nativos.insert(e.path().filename());
  EXPECT_EQ(nativos, (std::set<std::string>{"liblwjgl64.so", "liblwjgl64.so-b", "libjinput-linux64.so"}));
  EXPECT_EQ(comum::ler_arquivo(R / "natives/liblwjgl64.so").value_or(""), "liblwjgl64.so novo de linux");
  // From the natives folder, one step up leads to R and two steps up to pasta.p, so both are
  // searched for a climbing entry.
  EXPECT_FALSE(fs::exists(R / "fora.so"));
  EXPECT_FALSE(fs::exists(pasta.p / "fora.so"));
  // Runtime: execute bits, folders, links only inside the runtime.
  EXPECT_TRUE(executavel(R / "java/bin/java"));
  EXPECT_FALSE(executavel(R / "java/lib/rt.txt"));
  EXPECT_TRUE(fs::is_directory(R / "java/lib/vazia"));
  EXPECT_TRUE(fs::is_symlink(R / "java/lib/java-link"));
  // symlink_status sees a link even when its target is missing; a plain exists would follow it and
  // report a dangling link as absent.
  EXPECT_FALSE(fs::exists(fs::symlink_status(R / "java/bin/fora")));
  EXPECT_FALSE(fs::exists(pasta.p / "escapou"));
  // Starts the installed program, so the content and the execute bit are tested together; 0 means
  // that the shell ran it and it exited with success.
  EXPECT_EQ(std::system(((R / "java/bin/java").string() + " -version >/dev/null 2>&1").c_str()), 0);
  EXPECT_TRUE(arquivos_parciais(R).empty());

  // One download per file: the second artifact named jutils-1.0.0.jar is never asked for.
  std::map<std::string, int> vezes;
  std::map<std::string, std::set<int>> conexoes;
  for (auto& p : rede.pedidos()) {
    ++vezes[p["host"].get<std::string>() + p["caminho"].get<std::string>()];
    conexoes[p["host"].get<std::string>()].insert(p["conexao"].get<int>());
  }
  for (auto& [url, n] : vezes) EXPECT_EQ(n, 1) << url;
  EXPECT_TRUE(testes::pedidos_com(rede, "org/outro/jutils").empty());
  EXPECT_TRUE(testes::pedidos_com(rede, "lwjgl-2.9.0.jar").empty());
  EXPECT_LE(conexoes.size(), 7u);
  if (getenv("DEPURAR"))
    for (auto& p : rede.pedidos())
      std::fprintf(stderr, "%d %s\n", p["conexao"].get<int>(),
                   p["caminho"].get<std::string>().c_str());  // the documents' connection and one per worker
  for (auto& p : rede.pedidos()) EXPECT_EQ(p["cabecalhos"]["user-agent"], "Quorvel-Launcher/1.0");

  ASSERT_FALSE(ev.v.empty());
  // The first event is sent before the version's documents are read, when the number of files is
  // not yet known, hence a total of 0.
  EXPECT_EQ(ev.v.front().etapa, "Buscando a versão 1.5.2");
  EXPECT_EQ(ev.v.front().total, 0u);
  // Taking the maximum keeps the check independent of the order in which the events were logged.
  std::uint32_t maior = 0;
  for (auto& e : ev.v) maior = std::max(maior, e.feitos);
  EXPECT_EQ(maior, total);

  // Second run: nothing downloaded, the intact natives not unpacked again (the same file),
  // the lost execute bit restored.
  ASSERT_TRUE(rede.controle("limpar"));
  // The content stays the same, so size and digest still match and the mode has to be looked at
  // separately for the bit to return.
  fs::permissions(R / "java/bin/java", fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                  fs::perm_options::remove);
  // A file unpacked anew and renamed into place would normally have another inode, so an equal
  // number shows that the native was left alone. A missing file yields 0.
  const auto inode = [](const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
  };
  const auto inode_nativo = inode(R / "natives/liblwjgl64.so");
  auto r2 = instalar_cliente(
      o, R, [](auto&) {}, opcoes_do_produto(configuracao::atual()), jogo);
  ASSERT_TRUE(r2.ok) << r2.erro.value_or("");
  EXPECT_EQ(r2.baixados, 0u);
  EXPECT_EQ(r2.total, total);
  // The five documents are asked for again even though no file is: they say what the files should
  // be.
  EXPECT_EQ(rede.pedidos().size(), 5u);  // three game documents, two runtime documents
  EXPECT_TRUE(executavel(R / "java/bin/java"));
  // Without this, a native missing both before and after would compare 0 with 0 and pass.
  EXPECT_NE(inode_nativo, 0u);
  EXPECT_EQ(inode(R / "natives/liblwjgl64.so"), inode_nativo);

  // A changed natives archive is downloaded again and unpacked.
  ASSERT_TRUE(comum::gravar_arquivo(R / "libraries/nativos/jinput-platform-2.0.5-natives-linux.jar", "velho"));
  auto r3 = instalar_cliente(
      o, R, [](auto&) {}, opcoes_do_produto(configuracao::atual()), jogo);
  ASSERT_TRUE(r3.ok);
  EXPECT_EQ(r3.baixados, 1u);
  EXPECT_EQ(comum::ler_arquivo(R / "natives/liblwjgl64.so").value_or(""), "liblwjgl64.so novo de linux");
}

// What a power cut can leave of natives renamed into place unflushed: the next start finds
// each one and unpacks it again before it answers ok, downloading nothing.
TEST(Instalacao, NativosEstragadosConsertadosNoProximoInicio) {
  Cenario cenario;
  ASSERT_TRUE(cenario.limpo);
  const auto& R = cenario.R;
  auto instalar = [&] { return cenario.instalar(); };
  auto r = instalar();
  ASSERT_TRUE(r.ok) << r.erro.value_or("");
  // A snapshot of the natives after a good install, by name, serves as the reference for the
  // repairs below.
  std::map<std::string, std::string> certos;
  for (auto& e : fs::directory_iterator(R / "natives")) certos[e.path().filename()] = *comum::ler_arquivo(e.path());
  ASSERT_EQ(certos.size(), 3u);

  // The three kinds of damage call for different checks: an empty file has the wrong size, a
  // removed one is not found, but the zeroed one keeps its length and can be told only by its
  // content.
  struct Caso {
    const char* nome;
    const char* nativo;
    std::function<void(const fs::path&)> estragar;
  } casos[] = {
      {"zero bytes", "liblwjgl64.so", [](const fs::path& p) { fs::resize_file(p, 0); }},
      {"zerado", "libjinput-linux64.so",
       [](const fs::path& p) { ASSERT_TRUE(comum::gravar_arquivo(p, std::string(fs::file_size(p), '\0'))); }},
      {"removido", "liblwjgl64.so-b", [](const fs::path& p) { fs::remove(p); }},
  };
  for (auto& c : casos) {
    SCOPED_TRACE(c.nome);
    c.estragar(R / "natives" / c.nativo);
    r = instalar();
    ASSERT_TRUE(r.ok) << r.erro.value_or("");
    // Zero downloads means that the repair came from the archives already on disk.
    EXPECT_EQ(r.baixados, 0u);
    for (auto& [nome, conteudo] : certos)
      EXPECT_EQ(comum::ler_arquivo(R / "natives" / nome).value_or("<nenhum>"), conteudo) << nome;
  }
  // The three at once, and a list the crash left unreadable.
  for (auto& c : casos) c.estragar(R / "natives" / c.nativo);
  // The text breaks off inside a key and does not parse, so the install cannot rely on the list to
  // know which natives are intact.
  ASSERT_TRUE(comum::gravar_arquivo(R / "nativos.json", "{\"liblwjgl64.so\":{\"tam"));
  r = instalar();
  ASSERT_TRUE(r.ok) << r.erro.value_or("");
  for (auto& [nome, conteudo] : certos)
    EXPECT_EQ(comum::ler_arquivo(R / "natives" / nome).value_or("<nenhum>"), conteudo) << nome;
}

// A server out of reach and a spoiled natives archive reach the player in Portuguese.
TEST(Instalacao, FalhasNasPalavrasDoJogador) {
  Cenario cenario;
  ASSERT_TRUE(cenario.limpo);
  // A loopback port bound and never listened on refuses every connection.
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t n = sizeof a;
  // The port is left at 0, so the system picks a free one and getsockname reads it back. The
  // socket stays open until the install has returned, which keeps another process from taking the
  // port and answering.
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n), 0);
  auto http = opcoes_do_produto(configuracao::atual());
  // With no entries the loop below would change nothing and the install would not be sent to the
  // closed port.
  ASSERT_FALSE(http.resolver.empty());
  // Keeps the text up to and including the last colon and replaces the port after it: with port
  // 40001, x:443 becomes x:40001.
  for (auto& r : http.resolver) r = r.substr(0, r.rfind(':') + 1) + std::to_string(ntohs(a.sin_port));
  auto r = instalar_cliente(
      cenario.o, cenario.R, [](auto&) {}, http, cenario.jogo);
  ::close(fd);
  ASSERT_FALSE(r.ok);
  EXPECT_EQ(r.erro.value_or(""),
            "não consegui abrir " + cenario.o.manifesto_versoes + ": não consegui conectar ao servidor");

  const sistema::Raiz raiz(cenario.R);
  auto lixo = cenario.pasta.p / "lixo.jar", estragado = cenario.pasta.p / "estragado.jar";
  ASSERT_TRUE(comum::gravar_arquivo(lixo, "isto não é um jar"));
  auto w = comum::zip::Escritor::criar();
  ASSERT_TRUE(w);
  std::string texto;
  // The products vary the digits (0, 919, 838 for the first three), so the text does not shrink to
  // a few bytes and the compressed data reaches past the byte changed below. The largest product,
  // 1999 * 7919, fits an int.
  for (int i = 0; i < 2000; ++i) texto += std::to_string(i * 7919 % 1000);
  ASSERT_TRUE(w->adicionar("liblwjgl64.so", texto, 6));
  auto bytes = *w->terminar();
  // The fixed part of a local header is 30 bytes and the name liblwjgl64.so has 13, so this hits
  // byte 63. The directory at the archive's end stays intact: the file still opens as a ZIP and
  // the damage appears when the entry is unpacked.
  bytes[30 + 13 + 20] ^= 0x55;  // inside the compressed data, past the local header and name
  ASSERT_TRUE(comum::gravar_arquivo(estragado, bytes));
  struct Caso {
    fs::path jar;
    std::string palavras;
  } casos[] = {
      {lixo, lixo.string() + ": não é um arquivo ZIP"},
      {estragado, "o arquivo ZIP está danificado"},
  };
  for (auto& c : casos) {
    // The archive is handed over directly, without address or digest, so no download check stands
    // before the unpacking and its own error text comes through.
    auto x = extrair_nativos({{"", "", c.jar, 0, true, false, {}}}, raiz);
    ASSERT_FALSE(x) << c.jar;
    EXPECT_EQ(x.error(), c.palavras);
  }
}

TEST(Instalacao, FalhasDoJogoTerminamEDoRuntimeNao) {
  auto& rede = testes::rede_falsa();
  testes::PastaTemporaria pasta;
  auto o = testes::origens_de_teste(rede);
  auto jogo = enderecos_do_jogo(configuracao::atual());
  auto& c = configuracao::atual();
  // The rules replace a body or a status for one address. An altered version document no longer
  // matches its digest, and an empty version list lacks 1.5.2; both end the install. A 404 on the
  // runtime manifest merely leaves java_proprio false. The status 500 is repeated 3 times to
  // outlast the three attempts at client.jar, and java stays true because the other files still
  // arrive.
  struct Caso {
    comum::json falha;
    std::string erro;  // empty: the install succeeds
    bool java;
  } casos[] = {
      {{{"host", c.hosts_fornecedor[0]}, {"caminho", "/v1/packages/versao/1.5.2.json"}, {"corpo", "{}"}},
       "manifesto alterado (SHA-1 não bate): https://" + c.hosts_fornecedor[0] + "/v1/packages/versao/1.5.2.json",
       false},
      {{{"host", c.hosts_fornecedor[0]},
        {"caminho", "/mc/game/version_manifest_v2.json"},
        {"corpo", {{"versions", comum::json::array()}}}},
       "a Mojang não listou a versão 1.5.2",
       false},
      {{{"host", c.hosts_fornecedor[0]}, {"caminho", "/v1/packages/runtime-linux/manifest.json"}, {"status", 404}},
       "",
       false},
      {{{"host", c.hosts_fornecedor[1]}, {"caminho", "/v1/objects/cliente/client.jar"}, {"status", 500}, {"vezes", 3}},
       "1 arquivo(s) não baixaram. Primeiro: client.jar: HTTP 500",
       true},
  };
  int n = 0;
  for (auto& caso : casos) {
    SCOPED_TRACE(caso.erro);
    // A root of its own for each case, so that files installed by one case cannot satisfy the
    // next.
    auto raiz = pasta.p / std::to_string(n++);
    ASSERT_TRUE(rede.controle("limpar"));
    ASSERT_TRUE(rede.controle("falha", caso.falha));
    auto r = instalar_cliente(
        o, raiz, [](auto&) {}, opcoes_do_produto(configuracao::atual()), jogo);
    EXPECT_EQ(r.ok, caso.erro.empty());
    EXPECT_EQ(r.erro.value_or(""), caso.erro);
    EXPECT_EQ(r.java_proprio, caso.java);
  }
  // The fake is obtained by reference and used by other tests too, so it is reset before leaving.
  ASSERT_TRUE(rede.controle("limpar"));
}

TEST(Comandos, RespostasNaOrdemDasChaves) {
  // The fields are given in the struct's order, error first and ok fourth, while the JSON puts ok
  // first; the expected texts pin the order of the keys.
  ResultadoInstalacao ok{std::nullopt, 3, 950, true, true};
  ResultadoInstalacao falha;
  falha.erro = "tarefa cancelada";
  auto texto = [](const auto& r) { return comum::escrever_json(para_json(r)); };
  EXPECT_EQ(texto(ok), R"({"ok":true,"erro":null,"baixados":3,"total":950,"java_proprio":true})");
  EXPECT_EQ(texto(falha), R"({"ok":false,"erro":"tarefa cancelada","baixados":0,"total":0,"java_proprio":false})");
  // Each call adds 19 to the number given: 195 gives 214, the total, and is concluded, while 194
  // gives 213 and is not. The sum wraps at 32 bits: 4294967290 + 19 comes out as 13.
  struct Caso {
    std::uint32_t ja_feitos;
    const char* resposta;
  } casos[] = {
      {0, R"({"conferidos":19,"total":214,"divergentes":[],"concluido":false,"manifesto":"a3f9c2"})"},
      {195, R"({"conferidos":214,"total":214,"divergentes":[],"concluido":true,"manifesto":"a3f9c2"})"},
      {194, R"({"conferidos":213,"total":214,"divergentes":[],"concluido":false,"manifesto":"a3f9c2"})"},
      {4294967290u, R"({"conferidos":13,"total":214,"divergentes":[],"concluido":false,"manifesto":"a3f9c2"})"},
  };
  for (auto& c : casos) EXPECT_EQ(texto(conferir_cliente(c.ja_feitos)), c.resposta) << c.ja_feitos;
}

}  // namespace
}  // namespace instalador

namespace instalador {
namespace {

TEST(Instalacao, OArquivoDoAgenteFechaAInstalacao) {
  testes::PastaTemporaria pasta;
  const ResultadoInstalacao ok{std::nullopt, 3, 950, true, true};

  // The root folder does not exist yet, so writing the archive has to create it.
  auto r = concluir_com_agente(ok, pasta.p / "raiz");
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(comum::ler_arquivo(pasta.p / "raiz" / "korrin-cliente.jar").value_or(""), agente::bytes_do_agente());

  // A failed install writes nothing.
  ResultadoInstalacao falhou = ok;
  falhou.ok = false;
  falhou.erro = "sem rede";
  // The earlier error must pass through unchanged, since it tells why the install failed.
  EXPECT_EQ(concluir_com_agente(falhou, pasta.p / "outra").erro, "sem rede");
  EXPECT_FALSE(std::filesystem::exists(pasta.p / "outra" / "korrin-cliente.jar"));

  // The archive cannot be written: the result fails with the writer's text, counts kept.
  std::filesystem::create_directories(pasta.p / "bloq" / "korrin-cliente.jar" / "x");
  auto b = concluir_com_agente(ok, pasta.p / "bloq");
  EXPECT_FALSE(b.ok);
  // Only the beginning is compared, because what follows is the writer's own description of the
  // failure.
  EXPECT_TRUE(b.erro.value_or("").starts_with("não consegui gravar o QuorvelCliente: ")) << b.erro.value_or("");
  EXPECT_EQ(b.baixados, 3u);
  EXPECT_EQ(b.total, 950u);
}

}  // namespace
}  // namespace instalador
