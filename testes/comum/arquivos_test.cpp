#include "comum/arquivos.hpp"

#include <gtest/gtest.h>

#include <brotli/encode.h>
#include <sched.h>
#include <sys/mount.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include "comum/cripto.hpp"
#include "comum/json.hpp"
#include "testes/comum/filho.hpp"
#include "testes/pasta_de_teste.hpp"

namespace {

TEST(Linhas, QuebraEmLfEDescartaCrAntes) {
  struct Caso {
    const char* texto;
    std::vector<std::string> esperado;
  } casos[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\r\nb\n\nc", {"a", "b", "", "c"}},
      {"a\rb\n", {"a\rb"}},  // a lone CR stays
      {"\r\n", {""}},
  };
  for (auto& c : casos) EXPECT_EQ(comum::linhas_de_texto(c.texto), c.esperado) << c.texto;
}

TEST(Arquivos, SubstituirTrocaOConteudoEApagaOTemporario) {
  const testes::PastaDeTeste pasta("arq");
  const auto& dir = pasta.caminho();
  auto alvo = dir / "p.json";
  ASSERT_TRUE(comum::gravar_arquivo(alvo, "velho"));
  ASSERT_TRUE(comum::substituir_arquivo(alvo, dir / "p.json.tmp", "novo"));
  EXPECT_EQ(*comum::ler_arquivo(alvo), "novo");
  EXPECT_FALSE(std::filesystem::exists(dir / "p.json.tmp"));
  // A folder that does not exist: an error, and the old file stays.
  EXPECT_FALSE(comum::substituir_arquivo(dir / "nada" / "x", dir / "nada" / "x.tmp", "y"));
  EXPECT_FALSE(comum::ler_arquivo(dir / "ausente"));
}

// Links at the name of a player's file, as a player makes them: each is kept and the file it
// finally names takes the new text, through a temporary beside that file; a link that names
// itself is refused naming the player's file; a file the launcher owns (a pack put in place
// without replacing anything) leaves a link alone.
TEST(Arquivos, SubstituirPorUmEnlaceTrocaOArquivoQueEleNomeia) {
  namespace fs = std::filesystem;
  const testes::PastaDeTeste pasta("enlaces");
  const fs::path dir = pasta.caminho(), outra = dir / "outra", aqui = dir / "aqui";
  struct Caso {
    const char* nome;
    std::function<void()> preparar;
    const char* arquivo;  // the file that must hold "novo", relative to dir; nullptr: refused
  };
  const Caso casos[] = {
      {"relativo, em cadeia",
       [&] {
         ASSERT_TRUE(comum::gravar_arquivo(outra / "a.txt", "velho"));
         fs::create_symlink("a.txt", outra / "b.txt");
         fs::create_symlink("../outra/b.txt", aqui / "p.txt");
       },
       "outra/a.txt"},
      {"sem o arquivo que nomeia", [&] { fs::create_symlink(outra / "novo.txt", aqui / "p.txt"); }, "outra/novo.txt"},
      {"que nomeia a si mesmo", [&] { fs::create_symlink("p.txt", aqui / "p.txt"); }, nullptr},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    fs::remove_all(outra);
    fs::remove_all(aqui);
    fs::create_directories(outra);
    fs::create_directories(aqui);
    c.preparar();
    auto r = comum::substituir_arquivo(aqui / "p.txt", aqui / "p.txt.tmp", "novo", comum::Enlace::seguir);
    EXPECT_TRUE(fs::is_symlink(aqui / "p.txt"));
    if (!c.arquivo) {
      ASSERT_FALSE(r);
      EXPECT_EQ(r.error(), "não foi possível gravar " + (aqui / "p.txt").string() + ": é um link");
      continue;
    }
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(comum::ler_arquivo(dir / c.arquivo).value_or(""), "novo");
    for (const auto& p : {aqui, outra})
      for (const auto& e : fs::directory_iterator(p))
        EXPECT_FALSE(e.path().filename().string().ends_with(".tmp")) << e.path();
  }

  fs::remove_all(aqui);
  fs::create_directories(aqui);
  ASSERT_TRUE(comum::gravar_arquivo(outra / "pacote.zip", "alheio"));
  fs::create_symlink(outra / "pacote.zip", aqui / "pacote.zip");
  auto s = comum::Substituicao::abrir(aqui / "pacote.zip", aqui / ".pacote.zip.1.tmp");
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->gravar("novo"));
  EXPECT_TRUE(fs::exists(aqui / ".pacote.zip.1.tmp"));
  auto nome = s->concluir_sem_substituir([&](int n) { return std::optional(aqui / ("pacote" + std::to_string(n))); });
  ASSERT_TRUE(nome && *nome);
  EXPECT_EQ(comum::ler_arquivo(outra / "pacote.zip").value_or(""), "alheio");
}

// Without /proc the executable's path cannot be had: the reason comes in the player's words
// (the updater shows it), never the system's English text.
TEST(Arquivos, CaminhoDoExecutavelSemProcEmPortugues) {
  auto filho = testes::no_filho([]() -> std::string {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", "/proc", "tmpfs", 0, "size=16k") != 0)
      return "<sem tmpfs>";
    auto r = comum::caminho_do_executavel();
    return r ? "achado: " + r->string() : r.error();
  });
  if (filho.saida == "<sem tmpfs>") GTEST_SKIP() << "sem permissão para montar um tmpfs";
  EXPECT_EQ(filho.saida, "arquivo ou pasta não encontrado");
}

TEST(Json, EstritoRecusaMembroRepetidoETextoSobrando) {
  EXPECT_TRUE(comum::ler_json_estrito(R"({"a":1,"b":{"a":2}})"));
  EXPECT_FALSE(comum::ler_json_estrito(R"({"a":1,"a":2})"));
  EXPECT_FALSE(comum::ler_json_estrito(R"({"a":{"b":1,"b":1}})"));
  EXPECT_FALSE(comum::ler_json_estrito(R"({"a":1} x)"));
  EXPECT_TRUE(comum::e_inteiro_json(comum::json::parse("5")));
  EXPECT_FALSE(comum::e_inteiro_json(comum::json::parse("2.0")));
  EXPECT_FALSE(comum::e_inteiro_json(comum::json::parse("1e3")));
}

TEST(Json, AninhamentoAlemDoLimiteRecusadoPorAmbosOsLeitores) {
  const auto aninhado = [](std::size_t n, char abre, char fecha, std::string miolo = "1") {
    return std::string(n, abre) + miolo + std::string(n, fecha);
  };
  const std::size_t m = comum::PROFUNDIDADE_MAXIMA_JSON;
  struct Caso {
    std::string texto;
    bool aceito;
  } casos[] = {
      {aninhado(m, '[', ']'), true},
      {aninhado(m + 1, '[', ']'), false},
      // Far past the bound: refused at once, where a tree would overflow the writer's stack.
      {aninhado(100000, '[', ']'), false},
      {"{\"a\":" + aninhado(m - 1, '[', ']') + "}", true},
      {"{\"a\":" + aninhado(m, '[', ']') + "}", false},
      // Brackets inside strings, escaped quotes among them, are text, not nesting.
      {"[\"" + std::string(1000, '[') + "\\\"" + std::string(1000, '{') + "\"]", true},
      // Siblings do not add up: depth is what is open at once.
      {"[" + aninhado(m - 1, '[', ']') + "," + aninhado(m - 1, '[', ']') + "]", true},
  };
  for (const auto& c : casos) {
    const auto rotulo = c.texto.substr(0, 40) + "... (" + std::to_string(c.texto.size()) + " bytes)";
    EXPECT_EQ(comum::aninhamento_aceito(c.texto), c.aceito) << rotulo;
    const auto leniente = comum::ler_json(c.texto);
    const auto estrito = comum::ler_json_estrito(c.texto);
    EXPECT_EQ(leniente.has_value(), c.aceito) << rotulo;
    EXPECT_EQ(estrito.has_value(), c.aceito) << rotulo;
    if (!c.aceito) {
      EXPECT_EQ(estrito.error(), "JSON inválido") << rotulo;
    }
    if (leniente) {
      EXPECT_FALSE(comum::escrever_json(*leniente).empty()) << rotulo;
    }
  }
}

// The parser takes a NUL byte for the end of the input: neither reader may stop there and take
// what came before for the whole document.
TEST(Json, ByteNuloNaoEncerraODocumento) {
  using namespace std::string_literals;
  struct Caso {
    const char* nome;
    std::string texto;
    bool aceito;
  } casos[] = {
      {"número e lixo", "3\0[[["s, false},
      {"número e nulo", "3\0"s, false},
      {"membro repetido depois do nulo", "{\"a\":1}\0{\"a\":1,\"a\":2}"s, false},
      {"nulo entre valores", "[1,\0 2]"s, false},
      {"só o nulo", "\0"s, false},
      {"nulo cru num texto", "\"a\0b\""s, false},
      {"nulo escapado num texto", "\"a\\u0000b\"", true},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(comum::ler_json(c.texto).has_value(), c.aceito) << c.nome;
    EXPECT_EQ(comum::ler_json_estrito(c.texto).has_value(), c.aceito) << c.nome;
  }
  EXPECT_EQ(comum::ler_json_estrito("\"a\\u0000b\"")->get<std::string>(), "a\0b"s);
}

TEST(Json, SaidaTrocaUtf8InvalidoSemLancar) {
  comum::json j = std::string(
      "a\xff"
      "b");
  EXPECT_EQ(comum::escrever_json(j),
            "\"a\xEF\xBF\xBD"
            "b\"");
}

// The page's assets are compressed at build time; this stands for that step.
std::string brotli(std::string_view dados) {
  std::size_t n = BrotliEncoderMaxCompressedSize(dados.size());
  std::string saida(n, '\0');
  EXPECT_TRUE(BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, dados.size(),
                                    reinterpret_cast<const std::uint8_t*>(dados.data()), &n,
                                    reinterpret_cast<std::uint8_t*>(saida.data())));
  saida.resize(n);
  return saida;
}

TEST(Cripto, DigestsBase64BrotliEComparacao) {
  EXPECT_EQ(comum::sha1_hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_EQ(comum::sha256_hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  comum::Sha1 s;
  s.atualizar("a");
  s.atualizar("bc");
  EXPECT_EQ(s.hex_final(), comum::sha1_hex("abc"));
  EXPECT_EQ(comum::base64("fo"), "Zm8=");
  std::string grande(300000, 'x');
  for (size_t i = 0; i < grande.size(); i += 7) grande[i] = static_cast<char>(i);
  EXPECT_EQ(*comum::brotli_descomprimir(brotli(grande)), grande);
  EXPECT_FALSE(comum::brotli_descomprimir("nao e brotli"));
  EXPECT_TRUE(comum::iguais_tempo_constante("abc", "abc"));
  EXPECT_FALSE(comum::iguais_tempo_constante("abc", "abd"));
  EXPECT_FALSE(comum::iguais_tempo_constante("abc", "ab"));
}

}  // namespace
