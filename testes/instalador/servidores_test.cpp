/*
 * These tests write servers.dat byte by byte into a temporary folder, run the update on it and
 * check both the returned outcome and the bytes left on disk. A file the reader fully understands
 * gets exactly one entry for the network, with the other servers kept; a doubtful one must stay
 * byte for byte as it was. The last test skips the disk and feeds corrupted bytes straight to the
 * reader, while a replaced global operator new records the largest single allocation.
 */
#include "instalador/servidores.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <random>

#include "comum/arquivos.hpp"

// Largest single allocation while a test watches, to catch lengths trusted from the file.
// ThreadSanitizer's runtime defines operator new itself: there the watch is off.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define QUORVEL_SEM_NEW_PROPRIO
#endif
#endif
// Switched on only around the mutation loop, so that larger buffers allocated by other tests do
// not count.
static std::atomic<bool> vigiando{false};
[[maybe_unused]] static std::atomic<size_t> maior_alocacao{0};
#ifndef QUORVEL_SEM_NEW_PROPRIO
// This serves the whole program, even before main, so it must not allocate anything itself.
void* operator new(size_t n) {
  if (vigiando.load(std::memory_order_relaxed) && n > maior_alocacao.load(std::memory_order_relaxed))
    maior_alocacao.store(n, std::memory_order_relaxed);
  // malloc may return null for zero bytes, but new must return a real pointer, hence at least one
  // byte is asked for.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// The replaced new allocates with malloc, so free is its matching release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
#endif

namespace instalador {
namespace {

namespace fs = std::filesystem;

// Hand-built NBT bytes, so the reader is checked against the format and not against our writer.
struct Nbt {
  // Each helper appends here and returns the builder, so a chain of calls reads in the same order
  // as the bytes of the file.
  std::string b;
  Nbt& u8(int v) { return b.push_back(static_cast<char>(v)), *this; }
  // NBT is big-endian, so the high byte goes first: 25 is written as 00 19.
  Nbt& u16(unsigned v) { return u8(v >> 8).u8(v & 0xFF); }
  Nbt& u32(std::uint32_t v) { return u16(v >> 16).u16(v & 0xFFFF); }
  // A string is a two-byte count of bytes, not characters, followed by the bytes with no
  // terminator.
  Nbt& str(std::string_view s) { return u16(static_cast<unsigned>(s.size())), b.append(s), *this; }
  // This writes only the type and the name; the caller must append the payload next.
  Nbt& membro(int tipo, std::string_view nome) { return u8(tipo).str(nome); }
  Nbt& texto(std::string_view nome, std::string_view v) { return membro(8, nome).str(v); }
  Nbt& raw(std::string_view s) { return b.append(s), *this; }
  // A servers entry as a Compound payload.
  Nbt& servidor(std::string_view nome, std::string_view ip) { return texto("name", nome).texto("ip", ip).u8(0); }
  // The list carries a count and no end mark, so the caller must follow it with exactly n
  // compounds, each closed by its own zero byte.
  Nbt& lista_servers(int n) { return membro(9, "servers").u8(10).u32(static_cast<std::uint32_t>(n)); }
};

// The first address is the one to be written; an entry holding any of the others is an old form of
// it and gets replaced.
const EnderecosDoJogo END{"jogar.q.test:25603", {"mc.q.test:25603", "mc.q.test", "jogar.q.test"}};

class ServersDat : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests that run at the same time out of each other's
    // folder.
    pasta_ = fs::temp_directory_path() / ("servers-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(pasta_);
    fs::create_directories(pasta_);
  }
  void TearDown() override { fs::remove_all(pasta_); }
  void gravar(const std::string& dados) { ASSERT_TRUE(comum::gravar_arquivo(pasta_ / "servers.dat", dados)); }
  // A missing file reads as a marker text, so it cannot be confused with an empty one.
  std::string lido() { return comum::ler_arquivo(pasta_ / "servers.dat").value_or("<ausente>"); }
  // Use this only when the file should hold a servers list of compounds, because the lookups after
  // the first check are dereferenced directly.
  std::vector<std::string> ips() {
    auto raiz = ler_arquivo_nbt(lido());
    // ASSERT_TRUE returns void and cannot be used in a function that returns a value, hence the
    // check followed by an early return.
    EXPECT_TRUE(raiz);
    std::vector<std::string> v;
    if (!raiz) return v;
    auto* l = std::get_if<ListaNbt>(&achar_lista_servers(raiz->conteudo.membros)->valor);
    auto servidores = coletar_servidores(l->itens);
    for (auto& s : *servidores) v.push_back(s.ip);
    return v;
  }
  fs::path pasta_;
};

TEST_F(ServersDat, SemArquivoCriaUmaEntradaExata) {
  EXPECT_EQ(atualizar_servers_dat(pasta_, END), ResultadoServers::gravado);
  Nbt esperado;
  esperado.u8(10)
      .str("")
      .lista_servers(1)
      .texto("name", "Quorvel")
      .texto("ip", END.atual)
      .membro(1, "hideAddress")
      .u8(0);
  // The zero before this is the value of hideAddress; these two close the entry and then the root.
  esperado.u8(0).u8(0);
  EXPECT_EQ(lido(), esperado.b);
  EXPECT_FALSE(fs::exists(pasta_ / "servers.dat.quorvel"));
}

// Addresses compare without regard to case, and a match that is already current leaves even the
// capitals as they were.
TEST_F(ServersDat, EnderecoAtualEmMaiusculasNaoReescreve) {
  Nbt f;
  f.u8(10).str("").lista_servers(1).servidor("x", "JOGAR.Q.TEST:25603").u8(0);
  gravar(f.b);
  EXPECT_EQ(atualizar_servers_dat(pasta_, END), ResultadoServers::sem_mudanca);
  EXPECT_EQ(lido(), f.b);
}

// Spaces are trimmed and case ignored, so the second entry matches mc.q.test and takes the current
// address in its place. The third and fourth then name the same network again and are removed,
// which leaves two of the four. The first match survives, even though a later one already had the
// current address.
TEST_F(ServersDat, AntigoViraAtualEDuplicadoSai) {
  Nbt f;
  f.u8(10).str("").lista_servers(4);
  f.servidor("outro", "a.b:1").servidor("antigo", "  MC.Q.test \t").servidor("dup", "jogar.q.test:25603");
  f.servidor("porta", "Jogar.Q.Test").u8(0);
  gravar(f.b);
  EXPECT_EQ(atualizar_servers_dat(pasta_, END), ResultadoServers::gravado);
  EXPECT_EQ(ips(), (std::vector<std::string>{"a.b:1", END.atual}));
  auto raiz = ler_arquivo_nbt(lido());
  auto& itens = std::get<ListaNbt>(achar_lista_servers(raiz->conteudo.membros)->valor).itens;
  // Only the address changes; the name the player gave the entry stays.
  EXPECT_EQ(std::get<StringNbt>(std::get<CompoundNbt>(itens[1].valor).membros[0].second.valor).bytes, "antigo");
}

TEST_F(ServersDat, OutrosServidoresFicamDepoisDaRede) {
  Nbt f;
  f.u8(10).str("").lista_servers(2).servidor("a", "a.test").servidor("b", "b.test").u8(0);
  gravar(f.b);
  atualizar_servers_dat(pasta_, END);
  EXPECT_EQ(ips(), (std::vector<std::string>{END.atual, "a.test", "b.test"}));
}

TEST_F(ServersDat, RaizENomeETextosDoJogoSaoMantidos) {
  // Standard UTF-8 refuses both the surrogate halves and the two-byte zero in this name, yet the
  // game writes such text, so the bytes must pass through unchanged.
  const std::string nome_do_jogo = "\xed\xa0\xbd\xed\xb8\x80 a\xc0\x80";  // modified UTF-8
  Nbt f;
  f.u8(10).str("raiz").membro(3, "versao").u32(7).lista_servers(1).servidor(nome_do_jogo, "a.test");
  f.texto("depois", "x").u8(0);
  gravar(f.b);
  ASSERT_EQ(atualizar_servers_dat(pasta_, END), ResultadoServers::gravado);
  auto raiz = ler_arquivo_nbt(lido());
  ASSERT_TRUE(raiz);
  EXPECT_EQ(raiz->nome, "raiz");
  ASSERT_EQ(raiz->conteudo.membros.size(), 3u);
  EXPECT_EQ(raiz->conteudo.membros[0].first, "versao");
  EXPECT_EQ(raiz->conteudo.membros[2].first, "depois");
  EXPECT_NE(lido().find(nome_do_jogo), std::string::npos);
}

// An address of the wrong type becomes empty text at the same position, and the members around it
// stay. The entry is at index 1 because the network's own was inserted before it.
TEST_F(ServersDat, IpInteiroViraTextoVazioNoLugar) {
  Nbt f;
  f.u8(10).str("").lista_servers(1).texto("name", "n").membro(3, "ip").u32(5).membro(1, "z").u8(1).u8(0).u8(0);
  gravar(f.b);
  ASSERT_EQ(atualizar_servers_dat(pasta_, END), ResultadoServers::gravado);
  auto raiz = ler_arquivo_nbt(lido());
  auto& itens = std::get<ListaNbt>(achar_lista_servers(raiz->conteudo.membros)->valor).itens;
  ASSERT_EQ(itens.size(), 2u);
  auto& m = std::get<CompoundNbt>(itens[1].valor).membros;
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[1].first, "ip");
  EXPECT_EQ(m[1].second, (TagNbt{StringNbt{""}}));
}

// A file that would be rewritten (no network entry) with one doubtful member beside the list.
std::string com_membro(const std::string& extra, const std::string& depois = "") {
  Nbt f;
  // The first argument lands inside the root after the list, the second after the root has closed.
  f.u8(10).str("").lista_servers(1).servidor("a", "a.test").raw(extra).u8(0).raw(depois);
  return f.b;
}

// Opens n compounds one inside the other, then closes them with n zero bytes.
std::string aninhado(int n) {
  Nbt f;
  for (int i = 0; i < n; ++i) f.membro(10, "x");
  return f.b + std::string(static_cast<size_t>(n), '\0');
}

// Apart from the last two rows, each case holds a list without the network, so accepting the file
// would rewrite it; an untouched result shows that the reader refused it.
TEST_F(ServersDat, ArquivosDuvidososFicamIntocados) {
  Nbt longa, utf8, lista, vazio_tipo0, nao_lista, nao_compound;
  longa.membro(12, "l").u32(1).raw(std::string(8, '\1'));
  utf8.texto("t", "ab\xff");
  // All 1,000,001 items are really present, so the refusal comes from the item limit and not from
  // the data running out.
  lista.membro(9, "l").u8(1).u32(1'000'001).raw(std::string(1'000'001, '\1'));
  vazio_tipo0.membro(9, "l").u8(0).u32(2);
  Nbt servers_nao_lista, item_nao_compound;
  servers_nao_lista.u8(10).str("").membro(8, "servers").str("x").u8(0);
  item_nao_compound.u8(10).str("").membro(9, "servers").u8(8).u32(1).str("x").u8(0);
  const std::pair<const char*, std::string> casos[] = {
      {"long array", com_membro(longa.b)},
      {"utf-8 inválido", com_membro(utf8.b)},
      {"lista acima de 1.000.000", com_membro(lista.b)},
      {"lista de tipo 0 com itens", com_membro(vazio_tipo0.b)},
      {"profundidade 33", com_membro(aninhado(33))},
      {"byte depois da raiz", com_membro("", std::string(1, '\0'))},
      {"primeiro byte não é 10", "\x09" + com_membro("").substr(1)},
      {"cortado", com_membro("").substr(0, 20)},
      {"servers não é lista", servers_nao_lista.b},
      {"item não é compound", item_nao_compound.b},
  };
  for (auto& [nome, dados] : casos) {
    gravar(dados);
    EXPECT_EQ(atualizar_servers_dat(pasta_, END), ResultadoServers::intocado) << nome;
    EXPECT_EQ(lido(), dados) << nome;
  }
  // An empty file is not treated like a missing one: nothing is created in its place.
  gravar("");
  EXPECT_EQ(atualizar_servers_dat(pasta_, END), ResultadoServers::intocado);
  EXPECT_EQ(lido(), "");
}

// These are the accepted sides of the limits above: depth 32 where 33 is refused, and a list of
// type 0 as long as it has no items.
TEST_F(ServersDat, LimitesAceitos) {
  Nbt vazia;
  vazia.membro(9, "l").u8(0).u32(0);
  for (auto& dados : {com_membro(aninhado(32)), com_membro(vazia.b)}) {
    gravar(dados);
    EXPECT_EQ(atualizar_servers_dat(pasta_, END), ResultadoServers::gravado);
  }
}

TEST(LeitorNbt, MutacoesNaoDerrubamNemAlocamMuito) {
  Nbt base;
  base.u8(10).str("r").lista_servers(2).servidor("a", "a.test").servidor("b", "b.test");
  base.membro(7, "ba").u32(3).raw("xyz").membro(11, "ia").u32(2).u32(1).u32(2).membro(9, "li").u8(3).u32(1).u32(9);
  base.membro(6, "d").u32(0).u32(0).u8(0);
  // The unmutated bytes must parse, or the mutations would all stop at the same early error and
  // exercise little.
  ASSERT_TRUE(ler_arquivo_nbt(base.b));
  // A fixed seed gives the same sequence on every run, so a failure can be repeated.
  std::mt19937 rng(1234);
  vigiando = true;
  for (int i = 0; i < 20000; ++i) {
    std::string m = base.b;
    int mudancas = 1 + static_cast<int>(rng() % 4);
    for (int k = 0; k < mudancas; ++k) {
      size_t p = rng() % m.size();
      // Overwriting with 0xFF turns lengths huge or negative, erasing shifts what follows, and
      // inserting a value from 0 to 12 often forms a valid type number in the wrong place.
      switch (rng() % 4) {
        case 0: m[p] = static_cast<char>(rng()); break;
        case 1: m[p] = static_cast<char>(0xFF); break;
        case 2: m.erase(p, 1 + rng() % 3); break;
        default: m.insert(p, 1, static_cast<char>(rng() % 13)); break;
      }
      // The next round takes a remainder by the size, which must not be zero.
      if (m.empty()) m = "\x0a";
    }
    (void)ler_arquivo_nbt(m);
  }
  vigiando = false;
#ifndef QUORVEL_SEM_NEW_PROPRIO
  // The input is tiny, so a single request of 64 KiB or more would mean that a length was used to
  // reserve memory before checking that the bytes exist.
  EXPECT_LT(maior_alocacao.load(), size_t{64} * 1024);
#endif
}

}  // namespace
}  // namespace instalador
