/*
 * Exercises the parallel downloader, the manifest fetch and the entry check against a fake vendor
 * network where the URL path picks how a request goes wrong. A test builds entries carrying the
 * right digest, runs the downloader to its end, then compares counters, failure texts and progress
 * events with the files on disk and the requests the fake logged. The log is not cleared between
 * the cases of a table, so cases are told apart by file name. Destinations lie in the fixture's
 * temporary folder, and what already stands there decides whether a file is fetched.
 */
#include "instalador/downloads.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <set>

#include "auxiliares.hpp"
#include "comum/cripto.hpp"

namespace instalador {
namespace {

namespace fs = std::filesystem;
using testes::corpo_certo;

// One download run over its own list, client and event log.
struct Rodada {
  // Members are built in declaration order, whatever the initialiser list says: ev is absent from
  // that list, yet it exists by the time e is given its callback. Moving e above the other three
  // would build it from members not yet constructed.
  std::vector<ArquivoCliente> lista;
  ClienteHttp cliente;
  testes::Eventos ev;
  EstadoDownloads e;
  Rodada(std::vector<ArquivoCliente> l, const comum::http::Opcoes& o, const Prefixos& p, int trabalhadores)
      : lista(std::move(l)), cliente(o, p), e(lista, cliente, ev.aviso()) {
    // The whole run happens inside the constructor, so a test reads final counters as soon as the
    // object exists. A test that must change e first has to build the parts by hand.
    baixar_em_paralelo(e, trabalhadores);
  }
};

class Downloads : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& rede = testes::rede_falsa();
    auto& c = configuracao::atual();
    opcoes_ = opcoes_do_produto(configuracao::atual());
    prefixos_ = prefixos_permitidos(c);
    // The configuration must name at least two vendor hosts: index 1 serves the file bodies here,
    // while the manifest test asks index 0 for the version list.
    dados_ = "https://" + c.hosts_fornecedor[1];
    // A fatal failure in SetUp keeps the test body from running, so no test works on an empty
    // path, where destinations would turn relative to the working directory.
    ASSERT_FALSE(pasta_.p.empty());
    (void)rede;
  }
  // The digest is that of the right body even when tipo makes the server misbehave, so a wrong
  // body shows up by comparison. A size of 0 stands for a manifest that gives none.
  ArquivoCliente arquivo(const std::string& tipo, const std::string& nome, bool com_tamanho = true) {
    auto corpo = corpo_certo(nome);
    return {dados_ + "/falhas/" + tipo + "/" + nome,
            comum::sha1_hex(corpo),
            pasta_.p / "d" / nome,
            com_tamanho ? corpo.size() : 0,
            false,
            false,
            {}};
  }
  comum::http::Opcoes opcoes_;
  Prefixos prefixos_;
  std::string dados_;
  testes::PastaTemporaria pasta_;
};

TEST_F(Downloads, TabelaDeFalhasDeUmArquivo) {
  // The last field counts requests, not attempts. A failing file gets three attempts; duas-vezes
  // succeeds on the third, and redir-dentro takes one attempt but two requests, the first address
  // and the one it points to.
  struct Caso {
    const char* tipo;
    const char* nome;
    const char* antes;  // existing file content, or nullptr
    bool baixa;
    const char* trecho_do_erro;
    int pedidos;
  } casos[] = {
      {"ok", "novo.bin", nullptr, true, nullptr, 1},
      {"duas-vezes", "duas.bin", nullptr, true, nullptr, 3},
      {"sempre-errado", "errado.bin", "o arquivo antigo", false, "errado.bin: SHA-1 não bate (", 3},
      {"404", "ausente.bin", nullptr, false, "ausente.bin: HTTP 404", 3},
      {"maior", "maior.bin", nullptr, false, "maior que o tamanho do manifesto", 3},
      {"redir-dentro", "dentro.bin", nullptr, true, nullptr, 2},
      {"redir-fora", "fora.bin", "o antigo", false, "redirecionamento recusado: https://fora.example.test/", 3},
      {"redir-http", "http.bin", nullptr, false, "redirecionamento fora de https", 3},
  };
  auto& rede = testes::rede_falsa();
  for (auto& c : casos) {
    SCOPED_TRACE(c.tipo);
    auto a = arquivo(c.tipo, c.nome);
    if (c.antes) {
      fs::create_directories(a.destino.parent_path());
      ASSERT_TRUE(comum::gravar_arquivo(a.destino, c.antes));
    }
    Rodada rodada({a}, opcoes_, prefixos_, 1);
    auto& e = rodada.e;
    auto& ev = rodada.ev;
    // A failed file counts as done too: feitos tracks files dealt with and baixados those fetched,
    // so progress reaches the total even when downloads fail.
    EXPECT_EQ(e.feitos.load(), 1u);
    EXPECT_EQ(e.baixados.load(), c.baixa ? 1u : 0u);
    EXPECT_FALSE(fs::exists(a.destino.string() + ".parcial"));
    if (c.baixa) {
      EXPECT_TRUE(e.falhas.empty());
      EXPECT_EQ(comum::ler_arquivo(a.destino).value_or(""), corpo_certo(c.nome));
    } else {
      ASSERT_EQ(e.falhas.size(), 1u);
      EXPECT_NE(e.falhas[0].find(c.trecho_do_erro), std::string::npos) << e.falhas[0];
      // A failed download must leave the earlier file as it was. The marker text separates a
      // missing file from an empty one, which an empty default would not.
      EXPECT_EQ(comum::ler_arquivo(a.destino).value_or("<ausente>"), c.antes ? c.antes : "<ausente>");
    }
    // Requests of earlier cases are still in the log, so two cases sharing a name would have their
    // counts added up.
    EXPECT_EQ(testes::pedidos_com(rede, std::string("/") + c.nome).size(), static_cast<size_t>(c.pedidos));
    ASSERT_EQ(ev.v.size(), 1u);
    EXPECT_EQ(ev.v[0].feitos, 1u);
  }
  // Read over the whole log: the redirect target off the list must be refused before a request
  // goes out, not after its answer.
  for (auto& p : rede.pedidos()) EXPECT_NE(p["host"], "fora.example.test");
}

// Bodies are hashed and written in blocks: every size around a block's edge arrives whole and
// counted once, a connection cut mid-file leaves the next attempt a clean start, and a body
// longer than the manifest's size puts no byte past that size on disk.
TEST_F(Downloads, CorpoEmBlocosChegaInteiroECortadoRecomeca) {
  constexpr size_t K = 1024;
  // In the row with manifest size 0 there is no length to compare, so the digest alone vouches for
  // its 204803 bytes. In the last row the server sends 65537 bytes against a declared 65536, and
  // that one byte is enough to refuse the file three times.
  struct Caso {
    const char* tipo;
    size_t corpo;
    std::uint64_t tamanho;  // the manifest's size
    bool baixa;
    int pedidos;
  } casos[] = {
      {"tamanho", 1, 1, true, 1},
      {"tamanho", 16 * K - 1, 16 * K - 1, true, 1},
      {"tamanho", 16 * K, 16 * K, true, 1},
      {"tamanho", 64 * K - 1, 64 * K - 1, true, 1},
      {"tamanho", 64 * K, 64 * K, true, 1},
      {"tamanho", 64 * K + 1, 64 * K + 1, true, 1},
      {"tamanho", 200 * K + 3, 0, true, 1},
      {"cortar", 200 * K + 3, 200 * K + 3, true, 3},
      {"tamanho", 64 * K + 1, 64 * K, false, 3},
  };
  auto& rede = testes::rede_falsa();
  int i = 0;
  for (auto& c : casos) {
    const auto nome = "bloco" + std::to_string(i++) + ".bin";
    SCOPED_TRACE(nome + " " + c.tipo + " " + std::to_string(c.corpo));
    const auto corpo = testes::corpo_de_tamanho(nome, c.corpo);
    // The length travels in the URL after the fault's name, so the server can send c.corpo bytes
    // while the entry declares c.tamanho. That is how the two come to differ.
    ArquivoCliente a{dados_ + "/falhas/" + c.tipo + "-" + std::to_string(c.corpo) + "/" + nome,
                     comum::sha1_hex(corpo),
                     pasta_.p / "b" / nome,
                     c.tamanho,
                     false,
                     false,
                     {}};
    Rodada rodada({a}, opcoes_, prefixos_, 1);
    auto& e = rodada.e;
    EXPECT_EQ(testes::pedidos_com(rede, "/" + nome).size(), static_cast<size_t>(c.pedidos));
    EXPECT_FALSE(fs::exists(a.destino.string() + ".parcial"));
    if (c.baixa) {
      // front() on an empty list would be undefined, but gtest evaluates the streamed message only
      // when the expectation has failed, and then there is an element.
      EXPECT_TRUE(e.falhas.empty()) << e.falhas.front();
      EXPECT_EQ(e.baixados.load(), 1u);
      EXPECT_EQ(comum::sha1_hex(comum::ler_arquivo(a.destino).value_or("")), a.sha1);
      // A cut attempt counts what it wrote: its half, in whole pieces.
      if (c.pedidos == 1) EXPECT_EQ(e.bytes_recebidos.load(), c.corpo);
      else EXPECT_GT(e.bytes_recebidos.load(), c.corpo);
    } else {
      ASSERT_EQ(e.falhas.size(), 1u);
      EXPECT_NE(e.falhas[0].find("maior que o tamanho do manifesto"), std::string::npos) << e.falhas[0];
      // Three attempts may count at most the declared size each: 3 * 65536 = 196608 bytes, one
      // less per attempt than the server offers.
      EXPECT_LE(e.bytes_recebidos.load(), 3 * c.tamanho);
      EXPECT_FALSE(fs::exists(a.destino));
    }
  }
}

// A body that never ends, for a file the manifest does not size: each attempt stops at the
// cap of the file's kind instead of filling the disk.
TEST_F(Downloads, ArquivoSemTamanhoParaNoTetoDoSeuTipo) {
  struct Caso {
    const char* nome;
    bool runtime;
    std::uint64_t teto;
  } casos[] = {{"jogo.bin", false, 1u << 20}, {"runtime.bin", true, 3u << 20}};
  for (auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // Size 0 makes the downloader fall back to a cap, and the last field picks which: an empty
    // path gets the game's cap, a folder the runtime's.
    ArquivoCliente a{
        dados_ + "/sem-fim/" + c.nome,          std::string(40, 'a'), pasta_.p / "d" / c.nome, 0, false, false,
        c.runtime ? pasta_.p / "d" : fs::path()};
    // Rodada would start the run in its constructor, before the caps could be lowered, so the
    // parts are built here and tetos is set ahead of baixar_em_paralelo.
    std::vector<ArquivoCliente> lista{a};
    ClienteHttp cliente(opcoes_, prefixos_);
    testes::Eventos ev;
    EstadoDownloads e(lista, cliente, ev.aviso());
    e.tetos = {.jogo = 1u << 20, .runtime = 3u << 20};
    baixar_em_paralelo(e, 1);
    ASSERT_EQ(e.falhas.size(), 1u);
    EXPECT_NE(e.falhas[0].find("maior que " + std::to_string(c.teto >> 20) + " MiB, sem tamanho no manifesto"),
              std::string::npos)
        << e.falhas[0];
    // Three attempts, each cut within one block of the cap.
    EXPECT_LE(e.bytes_recebidos.load(), 3 * c.teto);
    // For the 1 MiB cap the three attempts together must land above 2949120 and at most at 3145728
    // bytes, which catches an overrun as well as an attempt that stops early or is not made.
    EXPECT_GT(e.bytes_recebidos.load(), 3 * (c.teto - (64u << 10)));
    EXPECT_FALSE(fs::exists(a.destino));
    EXPECT_FALSE(fs::exists(a.destino.string() + ".parcial"));
  }
}

TEST_F(Downloads, ArquivoExistenteSoFicaComTamanhoEDigestoCertos) {
  auto& rede = testes::rede_falsa();
  auto certo = arquivo("ok", "mantido.bin");
  auto trocado = arquivo("ok", "trocado.bin");      // right size, other digest
  auto curto = arquivo("ok", "curto.bin");          // other size
  auto maiusculo = arquivo("ok", "maiusculo.bin");  // the manifest's digest in capitals
  // toupper is undefined for negative values, which a plain char can hold, hence the cast to
  // unsigned char. Digits pass unchanged.
  for (auto& c : maiusculo.sha1) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  fs::create_directories(certo.destino.parent_path());
  ASSERT_TRUE(comum::gravar_arquivo(certo.destino, corpo_certo("mantido.bin")));
  std::string outro = corpo_certo("trocado.bin");
  // Changing one byte in place keeps the length, so the size check passes and the digest has to
  // find the difference.
  outro[0] = 'X';
  ASSERT_TRUE(comum::gravar_arquivo(trocado.destino, outro));
  ASSERT_TRUE(comum::gravar_arquivo(curto.destino, "curto"));
  ASSERT_TRUE(comum::gravar_arquivo(maiusculo.destino, corpo_certo("maiusculo.bin")));

  // Of the four, certo is kept, trocado and curto are fetched anew and maiusculo fails, which
  // gives 2 downloads and 1 failure.
  Rodada rodada({certo, trocado, curto, maiusculo}, opcoes_, prefixos_, 6);
  auto& e = rodada.e;
  EXPECT_EQ(e.baixados.load(), 2u);
  EXPECT_EQ(e.falhas.size(), 1u);  // capitals never match a computed digest
  EXPECT_TRUE(testes::pedidos_com(rede, "/mantido.bin").empty());
  EXPECT_EQ(comum::ler_arquivo(trocado.destino).value_or(""), corpo_certo("trocado.bin"));
  EXPECT_EQ(comum::ler_arquivo(curto.destino).value_or(""), corpo_certo("curto.bin"));
  // The bytes on disk were right from the start; the failure of their entry must not remove or
  // damage them.
  EXPECT_EQ(comum::ler_arquivo(maiusculo.destino).value_or(""), corpo_certo("maiusculo.bin"));
}

// What stands at a file's name and is not a regular file is never read as the file: a link
// to the right bytes and a FIFO (which would hold a reader) are both replaced by the download.
TEST_F(Downloads, DestinoQueNaoEArquivoComumEBaixadoDeNovo) {
  struct Caso {
    const char* nome;
    std::function<void(const fs::path&)> preparar;
  } casos[] = {
      {"link.bin",
       [&](const fs::path& d) {
         ASSERT_TRUE(comum::gravar_arquivo(pasta_.p / "alvo", corpo_certo("link.bin")));
         fs::create_symlink(pasta_.p / "alvo", d);
       }},
      {"fifo.bin", [](const fs::path& d) { ASSERT_EQ(::mkfifo(d.c_str(), 0600), 0); }},
  };
  for (auto& c : casos) {
    SCOPED_TRACE(c.nome);
    auto a = arquivo("ok", c.nome);
    fs::create_directories(a.destino.parent_path());
    c.preparar(a.destino);
    Rodada rodada({a}, opcoes_, prefixos_, 1);
    EXPECT_TRUE(rodada.e.falhas.empty());
    EXPECT_EQ(rodada.e.baixados.load(), 1u);
    // symlink_status does not follow links, so a link left in place would be seen as a link and
    // fail here, although its target is a regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(a.destino)));
    EXPECT_EQ(comum::ler_arquivo(a.destino).value_or(""), corpo_certo(c.nome));
  }
  // Replacing the link must act on the link itself: the file it pointed to is still there with its
  // bytes.
  EXPECT_EQ(comum::ler_arquivo(pasta_.p / "alvo").value_or(""), corpo_certo("link.bin"));
}

// A worker makes a folder once per run; when it is gone after that (removed, or a file put
// in its place) the next file of the folder makes it again or reports it, as the first did.
TEST_F(Downloads, PastaSumidaDepoisDeFeitaEFeitaDeNovoOuRecusada) {
  struct Caso {
    const char* nome;
    bool arquivo_no_lugar;
  } casos[] = {{"removida", false}, {"arquivo", true}};
  for (auto& c : casos) {
    SCOPED_TRACE(c.nome);
    std::vector<ArquivoCliente> lista;
    // Ten files in one folder give events at 8 and 10, so the callback strikes while two files are
    // still to come.
    for (int i = 0; i < 10; ++i) lista.push_back(arquivo("ok", std::string(c.nome) + std::to_string(i)));
    const auto pasta = lista[0].destino.parent_path();
    ClienteHttp cliente(opcoes_, prefixos_);
    // The event after the eighth file comes from the worker between two files.
    EstadoDownloads e(lista, cliente, [&](const ProgressoInstalacao& p) {
      // The final event, at ten, has to be ignored, or the folder would be wiped again after the
      // last file.
      if (p.feitos != 8) return;
      fs::remove_all(pasta);
      if (c.arquivo_no_lugar) {
        ASSERT_TRUE(comum::gravar_arquivo(pasta, "um arquivo"));
      }
    });
    // With a single worker no other download is in flight while the callback removes the folder,
    // which makes the outcome the same on each run.
    baixar_em_paralelo(e, 1);
    if (!c.arquivo_no_lugar) {
      EXPECT_TRUE(e.falhas.empty());
      EXPECT_EQ(e.baixados.load(), 10u);
      // Indices 0 to 7 vanished with the folder though they still count as downloaded, so the last
      // two are what shows that it was made again.
      for (int i : {8, 9})
        EXPECT_EQ(comum::ler_arquivo(lista[i].destino).value_or(""), corpo_certo(lista[i].destino.filename().string()));
    } else {
      ASSERT_EQ(e.falhas.size(), 2u);
      for (auto& f : e.falhas) EXPECT_EQ(f, pasta.string() + ": uma parte do caminho não é uma pasta");
      EXPECT_EQ(e.baixados.load(), 8u);
      EXPECT_EQ(comum::ler_arquivo(pasta).value_or(""), "um arquivo");
    }
  }
}

TEST_F(Downloads, TransferenciaParadaFalhaSemTravarOsOutros) {
  auto lenta = opcoes_;
  // The read timeout is shortened on a copy, so the stalled transfer gives up soon. With six
  // workers for two files, the neighbour has a worker of its own.
  lenta.tempo_leitura = std::chrono::seconds(1);
  Rodada rodada({arquivo("travar", "parado.bin"), arquivo("ok", "vizinho.bin")}, lenta, prefixos_, 6);
  auto& e = rodada.e;
  ASSERT_EQ(e.falhas.size(), 1u);
  EXPECT_TRUE(e.falhas[0].starts_with("parado.bin: ")) << e.falhas[0];
  EXPECT_EQ(e.baixados.load(), 1u);
  EXPECT_GT(e.bytes_recebidos.load(), 0u);
}

TEST_F(Downloads, EventosACada8ArquivosENoFim) {
  for (size_t n : {10u, 16u, 3u}) {
    std::vector<ArquivoCliente> lista;
    // n is part of the name so that a round does not find an earlier round's files on disk, which
    // would be kept instead of downloaded.
    for (size_t i = 0; i < n; ++i) lista.push_back(arquivo("ok", "ev" + std::to_string(n) + "-" + std::to_string(i)));
    Rodada rodada(lista, opcoes_, prefixos_, 6);
    auto& ev = rodada.ev;
    std::set<std::uint32_t> feitos;
    for (auto& p : ev.v) {
      feitos.insert(p.feitos);
      EXPECT_EQ(p.total, n);
      EXPECT_EQ(p.etapa, "Baixando o Minecraft 1.5.2");
    }
    // Events come at multiples of eight and at the end. With 16 files the two coincide and must
    // give one event, not two.
    std::set<std::uint32_t> esperado = n == 10   ? std::set<std::uint32_t>{8, 10}
                                       : n == 16 ? std::set<std::uint32_t>{8, 16}
                                                 : std::set<std::uint32_t>{3};
    EXPECT_EQ(feitos, esperado) << n;
    // The set hides repeated values, so the length of the log is compared as well.
    EXPECT_EQ(ev.v.size(), esperado.size());
  }
}

TEST_F(Downloads, SoConferindoNaoFalaEmMegabytes) {
  auto a = arquivo("ok", "conferido.bin");
  fs::create_directories(a.destino.parent_path());
  ASSERT_TRUE(comum::gravar_arquivo(a.destino, corpo_certo("conferido.bin")));
  // The file on disk already matches its entry, so nothing is fetched and the step's text speaks
  // of checking instead of downloading.
  Rodada rodada({a}, opcoes_, prefixos_, 1);
  auto& ev = rodada.ev;
  ASSERT_EQ(ev.v.size(), 1u);
  EXPECT_EQ(ev.v[0].etapa, "Conferindo arquivos do cliente");
  EXPECT_EQ(carga_de_progresso(ev.v[0]),
            R"({"etapa":"Conferindo arquivos do cliente","feitos":1,"total":1,"baixado_mb":0.0})");
  // 0.3f widened to double is about 0.300000012, so the payload has to round to one decimal to
  // print 0.3.
  EXPECT_EQ(carga_de_progresso({"x", 2, 3, 0.3f}), R"({"etapa":"x","feitos":2,"total":3,"baixado_mb":0.3})");
}

TEST_F(Downloads, ManifestoConfereDigestoSemCaixaEForaDaListaNaoPede) {
  auto& rede = testes::rede_falsa();
  ClienteHttp cliente(opcoes_, prefixos_);
  auto& c = configuracao::atual();
  auto url = "https://" + c.hosts_fornecedor[0] + "/mc/game/version_manifest_v2.json";
  // std::nullopt means that no digest is known for the document, so it is accepted without that
  // comparison; a value that is present gets checked.
  auto certo = baixar_manifesto(cliente, url, std::nullopt);
  ASSERT_TRUE(certo) << certo.error();

  auto nao_json = dados_ + "/falhas/ok/doc.json";
  std::string digesto = comum::sha1_hex(corpo_certo("doc.json"));
  std::string maiusculo = digesto;
  for (auto& ch : maiusculo) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  // The first row passes the digest check despite its capitals and fails one step later, at the
  // JSON parse; file downloads, in contrast, reject a digest in capitals. The last row appends a
  // suffix to a permitted host name, so matching just the beginning of the host would let it
  // through.
  struct Caso {
    std::string url;
    std::optional<std::string> sha1;
    std::string inicio_do_erro;
  } casos[] = {
      {nao_json, maiusculo, "resposta inválida de " + nao_json + ": o documento não é um JSON válido"},
      {nao_json, std::string(40, 'a'), "manifesto alterado (SHA-1 não bate): " + nao_json},
      {nao_json, std::string(), "manifesto sem sha1: " + nao_json},
      {dados_ + "/falhas/404/doc.json", std::nullopt,
       "não consegui abrir " + dados_ + "/falhas/404/doc.json: HTTP 404"},
      {"https://fora.example.test/doc.json", std::nullopt,
       "endereço fora da Mojang no manifesto: https://fora.example.test/doc.json"},
      {"https://" + c.hosts_fornecedor[0] + ".fora.test/doc.json", std::nullopt,
       "endereço fora da Mojang no manifesto: "},
  };
  for (auto& caso : casos) {
    auto r = baixar_manifesto(cliente, caso.url, caso.sha1);
    ASSERT_FALSE(r) << caso.url;
    EXPECT_TRUE(r.error().starts_with(caso.inicio_do_erro)) << r.error();
  }
  // Off-list URLs were refused before any request.
  for (auto& p : rede.pedidos()) EXPECT_EQ(p["host"].get<std::string>().find("fora"), std::string::npos) << p["host"];
}

TEST_F(Downloads, DocumentoSemFimParaNoLimite) {
  (void)testes::rede_falsa();
  ClienteHttp cliente(opcoes_, prefixos_);
  // The body has no end, so the limit must be applied while receiving; a size check after the last
  // byte would not be reached.
  auto r = baixar_manifesto(cliente, dados_ + "/sem-fim/versoes.json", std::nullopt);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "não consegui abrir " + dados_ + "/sem-fim/versoes.json: documento maior que 64 MiB");
}

TEST(ConferirEntradas, PrimeiraEntradaRuimDecide) {
  auto c = configuracao::construir(R"({"hosts_fornecedor":["a.t","b.t","c.t","d.t","e.t","f.t"]})");
  auto p = prefixos_permitidos(c);
  ArquivoCliente bom{"https://b.t/x", std::string(40, 'a'), "/r/x.jar", 0, false, false, {}};
  // Puts the altered entry between two good ones, so the error must come from the middle of the
  // list and a good entry after it must not hide it.
  auto com = [&](auto mudar) {
    auto a = bom;
    mudar(a);
    return conferir_entradas(p, {bom, a, bom});
  };
  EXPECT_TRUE(conferir_entradas(p, {bom, bom}));
  // A path ending in a slash has an empty file name. The next two cases give a name that climbs to
  // the parent folder and one holding the byte 0xff, which cannot occur in UTF-8.
  EXPECT_EQ(com([](auto& a) { a.destino = "/r/"; }).error(), "manifesto com nome de arquivo inválido");
  EXPECT_EQ(com([](auto& a) { a.destino = "/r/.."; }).error(), "manifesto com nome de arquivo inválido");
  EXPECT_EQ(com([](auto& a) { a.destino = "/r/\xff.jar"; }).error(), "manifesto com nome de arquivo inválido");
  EXPECT_EQ(com([](auto& a) { a.sha1 = std::string(39, 'a'); }).error(), "manifesto sem sha1 para x.jar");
  EXPECT_EQ(com([](auto& a) { a.url = "https://b.tx/x"; }).error(),
            "endereço fora da Mojang no manifesto: https://b.tx/x");
}

}  // namespace
}  // namespace instalador
