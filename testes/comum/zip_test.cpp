#include "comum/zip.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <future>
#include <map>

#include "comum/arquivos.hpp"
#include "testes/pasta_de_teste.hpp"

namespace {

std::string montar(std::initializer_list<std::pair<std::string, std::string>> entradas, int nivel = 6) {
  auto w = comum::zip::Escritor::criar();
  EXPECT_TRUE(w);
  for (auto& [n, d] : entradas) EXPECT_TRUE(w->adicionar(n, d, nivel)) << n;
  auto bytes = w->terminar();
  EXPECT_TRUE(bytes) << bytes.error();
  return bytes.value_or("");
}

TEST(Zip, EscreveELeDeVoltaNomesTamanhosEDados) {
  std::string grande(300000, 'x');
  for (int nivel : {1, 6, 9}) {
    auto bytes = montar({{"a.txt", "alfa"}, {"pasta/", ""}, {"pasta/b.bin", grande}, {"vazio", ""}}, nivel);
    auto r = comum::zip::Leitor::abrir_bytes(bytes);
    ASSERT_TRUE(r) << r.error();
    ASSERT_EQ(r->quantidade(), 4u);
    EXPECT_EQ(r->nome(0), "a.txt");
    EXPECT_EQ(r->nome(1), "pasta/");
    EXPECT_EQ(r->tamanho_declarado(2), grande.size());
    EXPECT_EQ(r->ler(0, 100).value_or("?"), "alfa");
    EXPECT_EQ(r->ler(2, 1 << 20).value_or("?"), grande);
    EXPECT_EQ(r->ler(3, 10).value_or("?"), "");
    EXPECT_LT(bytes.size(), 10000u) << "o conteúdo foi comprimido";
    // Each local header's method: empty entries are stored, data are deflated.
    std::map<std::string, int> metodo;
    for (size_t p = 0; (p = bytes.find("PK\x03\x04", p)) != std::string::npos; p += 4) {
      auto u16 = [&](size_t o) {
        return static_cast<unsigned char>(bytes[p + o]) | static_cast<unsigned char>(bytes[p + o + 1]) << 8;
      };
      metodo[bytes.substr(p + 30, u16(26))] = u16(8);
    }
    EXPECT_EQ(metodo, (std::map<std::string, int>{
                          {"a.txt", metodo["a.txt"]}, {"pasta/", 0}, {"pasta/b.bin", 8}, {"vazio", 0}}));
  }
}

TEST(Zip, GuardarMantemOsBytesComCrcQueOsLeitoresConferem) {
  std::string png = "\x89PNG\r\n\x1a\n" + std::string(70000, 'p');
  auto w = comum::zip::Escritor::criar();
  ASSERT_TRUE(w);
  ASSERT_TRUE(w->adicionar("a.png", png, comum::zip::GUARDAR));
  ASSERT_TRUE(w->adicionar("b.txt", std::string(70000, 't'), 1));
  auto bytes = w->terminar();
  ASSERT_TRUE(bytes) << bytes.error();
  EXPECT_NE(bytes->find(png), std::string::npos) << "os bytes foram guardados como vieram";
  EXPECT_LT(bytes->size(), png.size() + 2000) << "o texto foi comprimido";
  auto arquivo = std::filesystem::path(testing::TempDir()) / "guardado.zip";
  ASSERT_TRUE(comum::gravar_arquivo(arquivo, *bytes));
  auto d = comum::zip::Diretorio::abrir(arquivo);
  ASSERT_TRUE(d) << d.error();
  EXPECT_EQ(d->ler(*d->procurar("a.png"), 1 << 20).value_or("?"), png);
  EXPECT_EQ(std::system(("unzip -tqq '" + arquivo.string() + "'").c_str()), 0);
  std::filesystem::remove(arquivo);
}

// Only a link into the zone folder gives a name, and a TZ already set is never replaced.
TEST(Zip, FusoAFixarSoDeUmLinkParaAPastaDeZonas) {
  namespace fs = std::filesystem;
  const fs::path raiz = fs::path(testing::TempDir()) / "fuso";
  fs::remove_all(raiz);
  fs::create_directories(raiz / "etc");
  fs::create_directories(raiz / "zonas/America");
  fs::create_directories(raiz / "outra");
  ASSERT_TRUE(comum::gravar_arquivo(raiz / "zonas/America/Sao_Paulo", "TZif"));
  ASSERT_TRUE(comum::gravar_arquivo(raiz / "outra/Lugar", "TZif"));
  ASSERT_TRUE(comum::gravar_arquivo(raiz / "etc/copia", "TZif"));
  struct Caso {
    const char* tz;
    const char* link;  // nullptr: `localtime` is a plain file
    std::optional<std::string> nome;
  } casos[] = {
      {nullptr, "../zonas/America/Sao_Paulo", "America/Sao_Paulo"},
      {nullptr, "ZONAS/America/Sao_Paulo", "America/Sao_Paulo"},  // absolute, below
      {"Europe/Lisbon", "../zonas/America/Sao_Paulo", std::nullopt},
      {"", "../zonas/America/Sao_Paulo", std::nullopt},  // TZ empty is UTC, the player's own
      {nullptr, nullptr, std::nullopt},
      {nullptr, "../outra/Lugar", std::nullopt},
      {nullptr, "../zonas/America/Nenhum", std::nullopt},
      {nullptr, "../zonas/America", std::nullopt},
  };
  for (auto& c : casos) {
    const fs::path localtime = raiz / "etc/localtime";
    fs::remove(localtime);
    std::string link = c.link ? c.link : "";
    if (link.starts_with("ZONAS")) link = (raiz / "zonas").string() + link.substr(5);
    if (c.link) fs::create_symlink(link, localtime);
    else fs::copy_file(raiz / "etc/copia", localtime);
    EXPECT_EQ(comum::zip::fuso_a_fixar(c.tz, localtime, raiz / "zonas"), c.nome) << (c.link ? c.link : "arquivo");
  }
  fs::remove_all(raiz);
}

TEST(Zip, LeituraParaNoMaximoPedido) {
  std::string dados(200000, 'y');
  auto bytes = montar({{"d", dados}});
  auto r = comum::zip::Leitor::abrir_bytes(bytes);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->ler(0, 70001).value_or("?").size(), 70001u);
  EXPECT_EQ(r->ler(0, dados.size()).value_or("?"), dados);
  EXPECT_FALSE(r->ler(5, 10)) << "índice fora do arquivo";
}

TEST(Zip, RecusaBytesQueNaoSaoZipETrocaDeDadosNoMeio) {
  EXPECT_EQ(comum::zip::Leitor::abrir_bytes(std::string_view("isto não é um zip")).error(), "não é um arquivo ZIP");
  // No bytes at all is an archive without entries, as libzip reads it.
  EXPECT_EQ(comum::zip::Leitor::abrir_bytes(std::string_view())->quantidade(), 0u);
  // Compressed data changed after writing (the local header is 30 bytes plus the name):
  // inflating or the checksum catches it on reading.
  std::string texto;
  for (int i = 0; i < 2000; ++i) texto += std::to_string(i * 7919 % 1000);
  auto bytes = montar({{"t", texto}});
  bytes[31 + 20] ^= 0x55;
  auto r = comum::zip::Leitor::abrir_bytes(bytes);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->ler(0, 1 << 20).error(), "o arquivo ZIP está danificado");
  // The directory read from the file says the same words.
  const testes::PastaDeTeste pasta("zip-estragado");
  ASSERT_TRUE(comum::gravar_arquivo(pasta.caminho() / "e.zip", bytes));
  ASSERT_TRUE(comum::gravar_arquivo(pasta.caminho() / "texto.zip", std::string(100, 'x')));
  auto d = comum::zip::Diretorio::abrir(pasta.caminho() / "e.zip");
  ASSERT_TRUE(d) << d.error();
  EXPECT_EQ(d->ler(0, 1 << 20).error(), "o arquivo ZIP está danificado");
  EXPECT_EQ(comum::zip::Diretorio::abrir(pasta.caminho() / "texto.zip").error(), "não é um arquivo ZIP");
}

TEST(Zip, AbreDeArquivoSemLerTudo) {
  const testes::PastaDeTeste pasta("zip");
  const auto& dir = pasta.caminho();
  ASSERT_TRUE(comum::gravar_arquivo(dir / "p.zip", montar({{"x/y.png", "png"}})));
  auto r = comum::zip::Leitor::abrir_arquivo(dir / "p.zip");
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->nome(0), "x/y.png");
  EXPECT_EQ(r->ler(0, 10).value_or("?"), "png");
  EXPECT_FALSE(comum::zip::Leitor::abrir_arquivo(dir / "ausente.zip"));
}

// What the player reads of a bad archive is in Portuguese: libzip's codes mapped, the errno of
// a read or an open named as for any file.
TEST(Zip, ErrosNasPalavrasDoJogador) {
  struct Caso {
    int zip, sistema;
    const char* palavras;
  } casos[] = {
      {ZIP_ER_NOZIP, 0, "não é um arquivo ZIP"},
      {ZIP_ER_INCONS, 0, "o arquivo ZIP está danificado"},
      {ZIP_ER_CRC, 0, "o arquivo ZIP está danificado"},
      {ZIP_ER_READ, EACCES, "não foi possível ler o arquivo ZIP: sem permissão"},
      {ZIP_ER_OPEN, ENOENT, "não foi possível abrir o arquivo ZIP: arquivo ou pasta não encontrado"},
      {ZIP_ER_MEMORY, 0, "memória insuficiente"},
      {ZIP_ER_NOENT, 0, "arquivo ou pasta não encontrado"},
      {9999, 0, "erro no arquivo ZIP (código 9999)"},
  };
  for (auto& c : casos) EXPECT_EQ(comum::zip::palavras_do_zip(c.zip, c.sistema), c.palavras) << c.zip;

  // An archive that is not there, through each reader.
  const testes::PastaDeTeste pasta("zip-palavras");
  EXPECT_EQ(comum::zip::Leitor::abrir_arquivo(pasta.caminho() / "ausente.zip").error(),
            "arquivo ou pasta não encontrado");
  EXPECT_EQ(comum::zip::Diretorio::abrir(pasta.caminho() / "ausente.zip").error(), "arquivo ou pasta não encontrado");
}

// The central directory read straight from the file gives what libzip gives.
TEST(Zip, DiretorioLeComoOLeitor) {
  const testes::PastaDeTeste pasta("zip-dir");
  const auto& dir = pasta.caminho();
  std::string grande;
  for (int i = 0; i < 60000; ++i) grande += std::to_string(i * 7919 % 100000);
  for (int nivel : {1, 6, 9}) {
    SCOPED_TRACE(nivel);
    ASSERT_TRUE(comum::gravar_arquivo(
        dir / "p.zip", montar({{"a.txt", "alfa"}, {"pasta/", ""}, {"pasta\\b.bin", grande}, {"vazio", ""}}, nivel)));
    auto l = comum::zip::Leitor::abrir_arquivo(dir / "p.zip");
    auto d = comum::zip::Diretorio::abrir(dir / "p.zip");
    ASSERT_TRUE(l && d) << (d ? "" : d.error());
    ASSERT_EQ(d->quantidade(), l->quantidade());
    for (std::size_t i = 0; i < d->quantidade(); ++i) {
      EXPECT_EQ(d->nome(i), l->nome(i));
      EXPECT_EQ(d->tamanho_declarado(i), l->tamanho_declarado(i));
      auto dados = d->ler(i, 1 << 20);
      ASSERT_TRUE(dados) << d->nome(i) << ": " << dados.error();
      EXPECT_EQ(*dados, l->ler(i, 1 << 20).value_or("?"));
    }
    EXPECT_TRUE(
        std::ranges::equal(d->nomes(), std::vector<std::string_view>{"a.txt", "pasta/", "pasta\\b.bin", "vazio"}));
    EXPECT_EQ(d->com_barra_invertida(), 1u);
    EXPECT_EQ(d->procurar("pasta\\b.bin"), 2u);
    EXPECT_EQ(d->procurar("pasta/b.bin"), std::nullopt);
    EXPECT_FALSE(d->ler(2, grande.size() - 1)) << "declarada maior que o pedido";
  }
}

// ler_ate reads as the libzip reader does: to the data's end or the cap, whatever size the
// directory declares for deflated data.
TEST(Zip, DiretorioLeAteComoOLeitor) {
  const testes::PastaDeTeste pasta("zip-ate");
  std::string texto;
  for (int i = 0; i < 30000; ++i) texto += std::to_string(i * 7919 % 1000);
  for (int nivel : {comum::zip::GUARDAR, 6}) {
    std::string zip = montar({{"t", texto}, {"vazio", ""}}, nivel);
    // The directory declares 10 bytes for the text.
    const auto central = zip.find(std::string_view("PK\x01\x02"));
    ASSERT_NE(central, std::string::npos);
    std::string mentira = zip;
    mentira[central + 24] = 10, mentira[central + 25] = mentira[central + 26] = mentira[central + 27] = 0;
    for (const auto& [rotulo, bytes] : {std::pair{"certo", zip}, std::pair{"declara 10", mentira}}) {
      const auto arquivo = pasta.caminho() / "p.zip";
      ASSERT_TRUE(comum::gravar_arquivo(arquivo, bytes));
      auto l = comum::zip::Leitor::abrir_arquivo(arquivo);
      auto d = comum::zip::Diretorio::abrir(arquivo);
      ASSERT_TRUE(l && d);
      for (std::uint64_t maximo :
           {std::uint64_t{0}, std::uint64_t{100}, texto.size() - 1, texto.size(), std::uint64_t{1} << 20})
        for (std::size_t i = 0; i < 2; ++i) {
          SCOPED_TRACE(std::string(rotulo) + " nível " + std::to_string(nivel) + " entrada " + std::to_string(i) +
                       " máximo " + std::to_string(maximo));
          auto a = d->ler_ate(i, maximo);
          auto b = l->ler(i, maximo);
          // A stored entry whose two sizes disagree is refused, and left to libzip.
          if (nivel != comum::zip::GUARDAR || rotulo == std::string_view("certo")) {
            ASSERT_EQ(a.has_value(), b.has_value()) << (a ? "" : a.error());
          }
          if (a) {
            ASSERT_TRUE(b);
            EXPECT_EQ(*a, *b);
          }
        }
    }
  }
}

// The in-place walk sees the entries Diretorio lists, each name in its '/' form, and reads them
// alike; one buffer serves a larger archive, a smaller one and the larger again.
TEST(Zip, VarreduraAndaComoODiretorio) {
  const testes::PastaDeTeste pasta("zip-varredura");
  const auto& dir = pasta.caminho();
  std::string grande;
  for (int i = 0; i < 60000; ++i) grande += std::to_string(i * 7919 % 100000);
  std::initializer_list<std::pair<std::string, std::string>> muitas = {
      {"a.txt", "alfa"}, {"pasta/", ""}, {"pasta\\b.bin", grande}, {"c\\d\\e", "fundo"}, {"vazio", ""}};
  ASSERT_TRUE(comum::gravar_arquivo(dir / "maior.zip", montar(muitas)));
  ASSERT_TRUE(comum::gravar_arquivo(dir / "menor.zip", montar({{"x", "xis"}})));
  std::vector<unsigned char> buffer;
  for (const char* nome : {"maior.zip", "menor.zip", "maior.zip"}) {
    SCOPED_TRACE(nome);
    auto d = comum::zip::Diretorio::abrir(dir / nome);
    auto v = comum::zip::Varredura::abrir(dir / nome, buffer);
    ASSERT_TRUE(d && v) << (v ? "" : v.error());
    std::size_t i = 0;
    ASSERT_TRUE(v->percorrer([&](std::string_view n, comum::zip::Varredura::Posicao onde) {
      EXPECT_LT(i, d->quantidade());
      if (i >= d->quantidade()) return false;
      std::string barras(d->nome(i));
      std::ranges::replace(barras, '\\', '/');
      EXPECT_EQ(n, barras);
      auto e = v->entrada(onde);
      EXPECT_TRUE(e);
      if (!e) return false;
      EXPECT_EQ(e->tamanho, d->tamanho_declarado(i));
      EXPECT_EQ(v->ler(*e, 1 << 20).value_or("?"), d->ler(i, 1 << 20).value_or("!"));
      ++i;
      return true;
    }));
    EXPECT_EQ(i, d->quantidade());
  }
  // The walk ends where the visitor says.
  auto v = comum::zip::Varredura::abrir(dir / "maior.zip", buffer);
  ASSERT_TRUE(v);
  int vistas = 0;
  ASSERT_TRUE(v->percorrer([&](std::string_view, comum::zip::Varredura::Posicao) { return ++vistas < 2; }));
  EXPECT_EQ(vistas, 2);
  // What Diretorio refuses, the walk refuses.
  ASSERT_TRUE(comum::gravar_arquivo(dir / "texto.zip", std::string(100, 'x')));
  EXPECT_FALSE(comum::zip::Varredura::abrir(dir / "texto.zip", buffer));
  EXPECT_FALSE(comum::zip::Varredura::abrir(dir / "ausente.zip", buffer));
}

// Names of every length around a word, with the '\' at each place and nowhere.
TEST(Zip, DiretorioContaOsNomesComBarraInvertida) {
  auto arquivo = std::filesystem::path(testing::TempDir()) / "barras.zip";
  auto w = comum::zip::Escritor::criar();
  ASSERT_TRUE(w);
  std::size_t com = 0;
  for (std::size_t tamanho = 1; tamanho <= 17; ++tamanho)
    for (std::size_t onde = 0; onde <= tamanho; ++onde) {
      std::string nome(tamanho, 'n');
      nome[tamanho - 1] = static_cast<char>('a' + onde % 26);  // every name its own
      nome[0] = static_cast<char>('A' + tamanho);
      if (onde < tamanho) nome[onde] = '\\', ++com;
      ASSERT_TRUE(w->adicionar(nome + (onde == tamanho ? "/x" : ""), "d", 1));
    }
  ASSERT_TRUE(comum::gravar_arquivo(arquivo, *w->terminar()));
  auto d = comum::zip::Diretorio::abrir(arquivo);
  ASSERT_TRUE(d) << d.error();
  std::size_t esperado = 0;
  for (auto n : d->nomes()) esperado += n.find('\\') != std::string_view::npos;
  EXPECT_EQ(esperado, com);
  EXPECT_EQ(d->com_barra_invertida(), com);
  std::filesystem::remove(arquivo);
}

TEST(Zip, DiretorioRecusaOQueNaoConfere) {
  const testes::PastaDeTeste pasta("zip-ruim");
  const auto& dir = pasta.caminho();
  std::string texto;
  for (int i = 0; i < 2000; ++i) texto += std::to_string(i * 7919 % 1000);
  const std::string bom = montar({{"c", "alfa"}, {"t", texto}});
  ASSERT_TRUE(comum::gravar_arquivo(dir / "bom.zip", bom));
  ASSERT_TRUE(comum::zip::Diretorio::abrir(dir / "bom.zip"));
  // Data changed after writing, in the first entry (whatever its method) and inside the second.
  const std::size_t segunda = bom.find(std::string_view("PK\x03\x04"), 4);
  ASSERT_NE(segunda, std::string::npos);
  for (std::size_t pos : {std::size_t{31}, segunda + 30 + 1 + 20}) {
    std::string ruim = bom;
    ruim[pos] ^= 0x55;
    ASSERT_TRUE(comum::gravar_arquivo(dir / "ruim.zip", ruim));
    auto d = comum::zip::Diretorio::abrir(dir / "ruim.zip");
    ASSERT_TRUE(d) << d.error();
    EXPECT_FALSE(d->ler(pos == 31 ? 0 : 1, 1 << 20)) << pos;
  }
  // Not an archive, cut inside its directory, or absent.
  ASSERT_TRUE(comum::gravar_arquivo(dir / "texto.zip", std::string(100, 'x')));
  ASSERT_TRUE(comum::gravar_arquivo(dir / "cortado.zip", bom.substr(0, bom.size() - 30)));
  for (const char* nome : {"texto.zip", "cortado.zip", "ausente.zip"})
    EXPECT_FALSE(comum::zip::Diretorio::abrir(dir / nome)) << nome;
}

// Only a regular file is opened: not what a link points at, not a FIFO (which would wait for a
// writer for good), not a folder.
TEST(Zip, DiretorioAbreSoArquivoComum) {
  const testes::PastaDeTeste pasta("zip-tipo");
  const auto& dir = pasta.caminho();
  std::filesystem::create_directories(dir / "pasta.zip");
  ASSERT_TRUE(comum::gravar_arquivo(dir / "bom.zip", montar({{"pack.png", "icone"}})));
  std::filesystem::create_symlink(dir / "bom.zip", dir / "link.zip");
  ASSERT_EQ(::mkfifo((dir / "cano.zip").c_str(), 0600), 0);
  ASSERT_TRUE(comum::zip::Diretorio::abrir(dir / "bom.zip"));
  for (const char* nome : {"link.zip", "cano.zip", "pasta.zip"}) {
    auto aberto = std::async(std::launch::async, [&] { return comum::zip::Diretorio::abrir(dir / nome).has_value(); });
    if (aberto.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
      ADD_FAILURE() << nome << ": a abertura esperou";
      const int fd = ::open((dir / nome).c_str(), O_WRONLY | O_NONBLOCK);  // lets the open go on
      aberto.wait();
      if (fd >= 0) ::close(fd);
      continue;
    }
    EXPECT_FALSE(aberto.get()) << nome;
  }
}

// An end record hidden in the archive's comment, pointing at a directory past it: the reader
// takes only a directory that ends where its end record starts, as libzip does, and both read the
// real one.
TEST(Zip, DiretorioEscondidoNoComentarioIgnorado) {
  const testes::PastaDeTeste pasta("zip-coment");
  const auto& dir = pasta.caminho();
  const std::string real = montar({{"pack.png", "icone-real"}}), falso = montar({{"pack.png", "icone-falso"}});
  auto poe16 = [](std::string& s, std::size_t o, std::uint32_t v) { s[o] = char(v), s[o + 1] = char(v >> 8); };
  auto poe32 = [&](std::string& s, std::size_t o, std::uint32_t v) {
    poe16(s, o, v & 0xFFFF), poe16(s, o + 2, v >> 16);
  };
  auto le32 = [](const std::string& s, std::size_t o) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(s[o + i]);
    return v;
  };
  // The comment: the false archive's entries, its end record, then its directory; every offset
  // moved to where the comment starts.
  const std::size_t base = real.size(), fim = falso.size() - 22, central = le32(falso, fim + 16);
  std::string entradas = falso.substr(0, central), diretorio = falso.substr(central, fim - central),
              registro = falso.substr(fim);
  poe32(diretorio, 42, le32(diretorio, 42) + static_cast<std::uint32_t>(base));
  poe32(registro, 16, static_cast<std::uint32_t>(base + entradas.size() + registro.size()));
  const std::string comentario = entradas + registro + diretorio;
  std::string arquivo = real;
  poe16(arquivo, arquivo.size() - 2, static_cast<std::uint32_t>(comentario.size()));
  arquivo += comentario;
  ASSERT_TRUE(comum::gravar_arquivo(dir / "p.zip", arquivo));
  auto l = comum::zip::Leitor::abrir_arquivo(dir / "p.zip");
  ASSERT_TRUE(l) << l.error();
  ASSERT_EQ(l->ler(0, 100).value_or("?"), "icone-real");
  auto d = comum::zip::Diretorio::abrir(dir / "p.zip");
  ASSERT_TRUE(d) << d.error();
  ASSERT_EQ(d->quantidade(), 1u);
  EXPECT_EQ(d->ler(0, 100).value_or("?"), "icone-real");
}

}  // namespace
