// The pack library over a private data root: the name rule, the listing, inspection of each
// layout, the selected pack in textura.properties and options.txt, deleting and the records.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <set>
#include <thread>
#include <tuple>

#include "comum/zip.hpp"
#include "gerador.hpp"
#include "pasta_de_pacotes.hpp"
#include "testes/comum/filho.hpp"
#include "testes/espera.hpp"
#include "texturas/biblioteca.hpp"

namespace {

namespace fs = std::filesystem;
using gerador::Entradas;

// Runs the pack library against real archives, folders and links on disk and compares what it
// returns, or leaves in its files, with exact values. A test first writes its packs with zip(),
// pasta() or gravar(), then calls the library with raiz_, which finds them under pacotes(). The
// selection is read back from options.txt in raiz_ and textura.properties in agente(), the records
// from texturas.json. Tests that hold a descriptor, a thread or a hook across a call must let go
// of it before their locals die.
class Biblioteca : public testes::PastaDePacotes {
 protected:
  // Keeps the library's own order, so a caller can check sorting and cutting as well as presence.
  std::vector<std::string> listados() const {
    std::vector<std::string> r;
    // The loop binds to a member of the returned temporary, which keeps the whole listing alive
    // until the loop ends.
    for (auto& p : texturas::listar_texturas(raiz_).pacotes) r.push_back(p.arquivo);
    return r;
  }
};

// The smallest pack that can be used without conversion: textures/blocks at the top. For tests
// where the contents do not matter.
const Entradas PACOTE_152 = {{"pack.txt", "Meu pacote\n"},
                             {"textures/blocks/stone.png", gerador::png(32, 32, {9, 9, 9, 255})}};

TEST(NomeDePacote, Regra) {
  struct Caso {
    // The limit is 120 characters, so 121 fails. Only the lowercase "originais" is reserved. A
    // line break is refused because the name is written into a line of options.txt, where
    // "a\nskin:x.zip" would add a second skin line.
    std::string nome;
    bool valido;
  } casos[] = {
      {"a.zip", true},      {"Originais", true},      {"ação.zip", true},   {std::string(120, 'a'), true},
      {"", false},          {".oculto.zip", false},   {"a..b.zip", false},  {std::string(121, 'a'), false},
      {"originais", false}, {"a\nskin:x.zip", false}, {"a\x7f.zip", false}, {"a\tb.zip", false},
  };
  for (auto& c : casos) EXPECT_EQ(texturas::nome_de_pacote_valido(c.nome), c.valido) << c.nome;
  // Going through a std::string leaves out the literal's closing zero byte, which would otherwise
  // be tried as a tenth character.
  for (char c : std::string("/\\:*?\"<>|"))
    EXPECT_FALSE(texturas::nome_de_pacote_valido(std::string("a") + c + "b.zip")) << c;
}

TEST_F(Biblioteca, ListagemOrdemFiltroELimite) {
  zip("B.zip", PACOTE_152);
  zip("a.zip", PACOTE_152);
  zip("É.zip", PACOTE_152);
  zip("é.zip", PACOTE_152);
  // Both spellings of the suffix are accepted, but the displayed names differ: pack.ZIP shows as
  // "pack", pack.Zip keeps its suffix.
  zip("pack.ZIP", PACOTE_152);
  zip("pack.Zip", PACOTE_152);
  zip("pack.rar", PACOTE_152);
  zip(".oculto.zip", PACOTE_152);
  pasta("originais", PACOTE_152);
  pasta("Originais", PACOTE_152);
  // A link is neither a file nor a folder of the pack folder.
  fs::create_symlink(pacotes() / "a.zip", pacotes() / "link.zip");

  // Eleven entries exist and seven are listed: pack.rar, the hidden archive, the reserved
  // "originais" folder and the link drop out.
  auto l = texturas::listar_texturas(raiz_);
  std::vector<std::string> nomes, exibidos;
  for (auto& p : l.pacotes) nomes.push_back(p.arquivo), exibidos.push_back(p.nome);
  // "É" and "é" lower to the same text: their order is the listing's, so only their place is fixed.
  ASSERT_EQ(nomes.size(), 7u);
  // Case is ignored in the order: by bytes, "B.zip" would come before "a.zip". The accented names
  // come after the ASCII ones.
  EXPECT_EQ(std::vector(nomes.begin(), nomes.begin() + 5),
            (std::vector<std::string>{"a.zip", "B.zip", "Originais", "pack.Zip", "pack.ZIP"}));
  EXPECT_EQ(std::set(nomes.begin() + 5, nomes.end()), (std::set<std::string>{"É.zip", "é.zip"}));
  EXPECT_EQ(exibidos[3], "pack.Zip");
  EXPECT_EQ(exibidos[4], "pack");
  EXPECT_TRUE(l.pacotes[2].pasta);
  EXPECT_EQ(l.ativo, "");
}

TEST_F(Biblioteca, DuzentosNoMaximo) {
  fs::create_directories(pacotes());
  // Names run from p000 to p200. The zero padding makes text order match number order, so the one
  // cut by the limit is p200.
  for (int i = 0; i < 201; ++i) {
    char nome[32];
    std::snprintf(nome, sizeof nome, "p%03d.zip", i);
    gravar(pacotes() / nome, "");
  }
  auto nomes = listados();
  ASSERT_EQ(nomes.size(), 200u);
  EXPECT_EQ(nomes.front(), "p000.zip");
  EXPECT_EQ(nomes.back(), "p199.zip");
  // The files are empty and not valid archives, yet they are listed: a pack that cannot be opened
  // keeps its place and carries a problem text.
  EXPECT_EQ(texturas::listar_texturas(raiz_).pacotes[0].problema, texturas::PROBLEMA_ABRIR);
}

TEST_F(Biblioteca, InspecaoDeCadaFormato) {
  const std::string pedra = gerador::png(64, 64, {1, 2, 3, 255});
  zip("moderno.zip", {{"X/pack.mcmeta", gerador::mcmeta(15, R"("§6Ótimo\nlinha")")},
                      {"X/pack.png", gerador::png(8, 8, {1, 1, 1, 255})},
                      {"X/assets/minecraft/textures/block/stone.png", pedra}});
  // The 70,000-letter description pushes pack.mcmeta over its size limit; the textures alone still
  // make the pack modern.
  zip("mcmeta-grande.zip", {{"pack.mcmeta", gerador::mcmeta(15, '"' + std::string(70'000, 'a') + '"')},
                            {"assets/minecraft/textures/block/stone.png", pedra}});
  // Of the five lines, the conversion note and the blank one are skipped and the next two are
  // joined with " · "; "mais" is left out.
  zip("velho.zip", {{"pack.txt", "Meu pacote\nConvertido de 1.20 pelo Quorvel\n  \npor alguém\nmais\n"},
                    {"pack.png", "x"},
                    {"textures/blocks/stone.png", pedra},
                    {"textures/items/clock.png", pedra}});
  zip("sem-pedra.zip", {{"textures/blocks/dirt.png", pedra}});
  zip("pasta-dentro.zip", {{"Y/pack.txt", "oi"}, {"Y/textures/blocks/stone.png", pedra}});
  zip("antigo.zip", {{"terrain.png", pedra}});
  zip("nada.zip", {{"leia-me.txt", "oi"}});
  gravar(pacotes() / "quebrado.zip", "não é zip");
  pasta("Pasta", {{"pack.txt", "Da pasta"}, {"textures/blocks/stone.png", pedra}});

  // Passes no records, so origin and percentage come from the pack itself.
  auto ver = [&](const std::string& n) { return texturas::inspecionar_pacote(raiz_, n, {}); };
  auto m = ver("moderno.zip");
  EXPECT_EQ(m.origem, "1.20");
  EXPECT_EQ(m.descricao, "Otimo\nlinha");
  EXPECT_TRUE(m.tem_icone && m.precisa_converter);
  // Stone.png is 64 pixels wide here too, but a pack that still needs conversion reports neither
  // resolution nor percentage.
  EXPECT_EQ(m.resolucao, 0u);
  EXPECT_EQ(m.porcento, 0u);
  auto g = ver("mcmeta-grande.zip");
  EXPECT_EQ(g.origem, "1.6 a 1.8") << "an oversized pack.mcmeta counts as absent";
  EXPECT_EQ(g.descricao, "");
  auto v = ver("velho.zip");
  EXPECT_EQ(v.descricao, "Meu pacote · por alguém");
  EXPECT_EQ(v.resolucao, 64u);
  EXPECT_EQ(v.origem, "1.5");
  EXPECT_EQ(v.porcento, texturas::porcento_de(2));
  // This pack.png holds just "x": the flag says there are bytes to serve, not that they decode as
  // an image.
  EXPECT_TRUE(v.tem_icone);
  EXPECT_FALSE(v.precisa_converter);
  EXPECT_EQ(v.nome, "velho");
  // Resolution is taken from stone.png; a 64-pixel dirt.png does not stand in for it.
  EXPECT_EQ(ver("sem-pedra.zip").resolucao, 0u);
  auto d = ver("pasta-dentro.zip");
  // A 1.5.2 layout inside a folder is no problem, but it has to be converted before use because
  // its files are not at the top.
  EXPECT_TRUE(d.precisa_converter);
  EXPECT_EQ(d.problema, "");
  EXPECT_EQ(ver("antigo.zip").problema, texturas::PROBLEMA_14);
  EXPECT_EQ(ver("nada.zip").problema, texturas::PROBLEMA_NAO_E_PACOTE);
  EXPECT_EQ(ver("quebrado.zip").problema, texturas::PROBLEMA_ABRIR);
  auto p = ver("Pasta");
  EXPECT_TRUE(p.pasta);
  EXPECT_EQ(p.descricao, "Da pasta");
  EXPECT_EQ(p.resolucao, 64u);

  // A record, found by file name, wins over what the pack shows: the origin goes from 1.5 to 1.20
  // and the percentage becomes 87.
  texturas::Registros r{{"velho.zip", {"1.20", 87}}};
  auto com = texturas::inspecionar_pacote(raiz_, "velho.zip", r);
  EXPECT_EQ(com.origem, "1.20");
  EXPECT_EQ(com.porcento, 87u);
}

TEST_F(Biblioteca, PastaNaoSegueLinksNemPassaDoLimite) {
  pasta("P", PACOTE_152);
  // The target lies outside the pack folder and has readable contents, so following either link
  // below would show up as an extra name or as icon bytes.
  gravar(base_ / "fora" / "pack.png", "segredo");
  fs::create_symlink(base_ / "fora" / "pack.png", pacotes() / "P" / "pack.png");
  fs::create_directory_symlink(base_ / "fora", pacotes() / "P" / "textures" / "items");
  auto f = texturas::FontePacote::abrir(pacotes() / "P");
  ASSERT_TRUE(f);
  // Names are relative to the pack and use '/'. Both links are missing, the one to a folder along
  // with what is under it.
  EXPECT_EQ(std::set(f->nomes().begin(), f->nomes().end()),
            (std::set<std::string>{"pack.txt", "textures/blocks/stone.png"}));
  EXPECT_EQ(texturas::icone_textura(raiz_, "P"), "");

  fs::create_directories(pacotes() / "Grande" / "a");
  // Ten files over the limit, all in a subfolder, so the count has to hold across the walk and not
  // just at the top.
  for (size_t i = 0; i < texturas::MAX_NOMES_DE_PASTA + 10; ++i)
    std::fclose(std::fopen((pacotes() / "Grande" / "a" / std::to_string(i)).c_str(), "w"));
  auto grande = texturas::FontePacote::abrir(pacotes() / "Grande");
  ASSERT_TRUE(grande);
  // The walk stops one past the limit, which lets a folder that is too full be told from one that
  // is exactly full.
  EXPECT_EQ(grande->nomes().size(), texturas::MAX_NOMES_DE_PASTA + 1);
}

TEST_F(Biblioteca, Icone) {
  const std::string png = gerador::png(8, 8, {1, 2, 3, 255});
  zip("m.zip", {{"X/pack.png", png}, {"X/assets/minecraft/textures/block/stone.png", png}});
  // A terrain.png pack cannot be applied, yet its icon is still served.
  zip("t.zip", {{"pack.png", png}, {"terrain.png", png}});
  // One byte over the limit is enough to get no icon.
  zip("g.zip", {{"pack.png", std::string(texturas::MAX_ICONE + 1, 'x')}, {"textures/blocks/a.png", png}});
  pasta("originais", {{"pack.png", png}, {"textures/blocks/a.png", png}});
  EXPECT_EQ(texturas::icone_textura(raiz_, "m.zip"), png);
  EXPECT_EQ(texturas::icone_textura(raiz_, "t.zip"), png);
  EXPECT_EQ(texturas::icone_textura(raiz_, "g.zip"), "");
  // The pack exists with a good icon; the name rule refuses it before its contents count, as it
  // does the path with "..".
  EXPECT_EQ(texturas::icone_textura(raiz_, "originais"), "");
  EXPECT_EQ(texturas::icone_textura(raiz_, "../m.zip"), "");
}

// The icon is the first entry of the root's pack.png, whatever pack.png comes before it: the walk
// of the directory stops early only once no later name can move the root.
TEST_F(Biblioteca, IconeDaRaizMesmoComOutroPackPngAntes) {
  // The right and the stray icon differ in color, so picking the wrong entry shows up as different
  // bytes.
  const std::string certo = gerador::png(8, 8, {1, 2, 3, 255}), outro = gerador::png(8, 8, {9, 9, 9, 255}),
                    pedra = gerador::png(16, 16, {5, 5, 5, 255}), meta = gerador::mcmeta(15, R"("m")");
  // The order of the entries is what each case tests: it decides which pack.png a walk of the
  // directory meets first.
  const std::pair<const char*, Entradas> casos[] = {
      // A stray one at the top of a pack inside X/.
      {"moderno-em-x",
       {{"pack.png", outro},
        {"X/pack.mcmeta", meta},
        {"X/pack.png", certo},
        {"X/assets/minecraft/textures/block/stone.png", pedra}}},
      // A 1.5.2 mark at the top, then modern textures inside Y/ with no pack.mcmeta at the top.
      {"moderno-depois",
       {{"textures/blocks/stone.png", pedra},
        {"pack.png", outro},
        {"Y/assets/minecraft/textures/block/stone.png", pedra},
        {"Y/pack.png", certo}}},
      // A pack.mcmeta at the top roots the modern textures found later in a folder.
      {"mcmeta-no-topo",
       {{"pack.mcmeta", meta},
        {"pack.png", certo},
        {"Z/assets/minecraft/textures/block/stone.png", pedra},
        {"Z/pack.png", outro}}},
      {"152-no-topo", {{"textures/blocks/stone.png", pedra}, {"pack.mcmeta", meta}, {"pack.png", certo}}},
      // Two entries of one '/' name: the first is the icon.
      {"duas-de-um-nome",
       {{"X\\pack.png", certo},
        {"X/pack.png", outro},
        {"X/pack.mcmeta", meta},
        {"X/assets/minecraft/textures/block/stone.png", pedra}}},
  };
  for (auto& [nome, entradas] : casos) {
    zip(std::string(nome) + ".zip", entradas);
    EXPECT_EQ(texturas::icone_textura(raiz_, std::string(nome) + ".zip"), certo) << nome;
  }
}

// The panel's icon reads have one bound, their queue: with its reads held there, a listing,
// which reads each pack's icon on its own thread, still ends.
TEST_F(Biblioteca, ListagemNaoEsperaOsIconesDoPainel) {
  const std::string png = gerador::png(8, 8, {1, 2, 3, 255});
  zip("a.zip", {{"pack.png", png}, {"textures/blocks/a.png", png}});
  // The first signal tells that every read has arrived, the second frees them, the third tells
  // that they are done.
  teste::Sinal chegaram(texturas::LEITURAS_DE_ICONE_JUNTAS), soltar, feitos(texturas::LEITURAS_DE_ICONE_JUNTAS);
  // The hook runs inside each of the panel's reads and parks it, so the queue stays full for as
  // long as the test wants.
  texturas::segurar_leituras_de_icone([&] {
    chegaram.contar();
    (void)soltar.esperar();
  });
  for (int i = 0; i < texturas::LEITURAS_DE_ICONE_JUNTAS; ++i)
    texturas::na_fila_de_icones([&] {
      EXPECT_EQ(texturas::icone_textura(raiz_, "a.zip"), png);
      feitos.contar();
    });
  // The listing must start only once every slot is taken; earlier, it could finish through a free
  // slot and prove nothing.
  ASSERT_TRUE(chegaram.esperar());
  auto listagem = std::async(std::launch::async, [&] { return texturas::listar_texturas(raiz_); });
  // The result is kept and checked later. A failed ASSERT here would leave the test with reads
  // still parked on locals that are going away, and the future's destructor would wait for the
  // listing.
  const bool terminou = listagem.wait_for(teste::PRAZO) == std::future_status::ready;
  // Cleared before the reads are freed, so no later read enters a lambda that refers to this
  // test's locals.
  texturas::segurar_leituras_de_icone({});
  soltar.contar();
  // The queued tasks use png and feitos by reference, so they must end before this function does.
  ASSERT_TRUE(feitos.esperar());
  ASSERT_TRUE(terminou) << "a listagem esperou as leituras do painel";
  auto l = listagem.get();
  ASSERT_EQ(l.pacotes.size(), 1u);
  EXPECT_TRUE(l.pacotes[0].tem_icone);
}

// Some archivers write '\' for '/': such a pack inside a folder of its own reads as the same
// pack written with '/', its icon and files included.
TEST_F(Biblioteca, NomesComBarraInvertida) {
  const std::string icone = gerador::png(8, 8, {1, 2, 3, 255}), pedra = gerador::png(32, 32, {9, 9, 9, 255});
  const std::pair<const char*, Entradas> casos[] = {
      {"moderno",
       {{"X/pack.mcmeta", gerador::mcmeta(15, R"("Ótimo")")},
        {"X/pack.png", icone},
        {"X/assets/minecraft/textures/block/stone.png", pedra}}},
      {"velho", {{"X/pack.txt", "Meu pacote\n"}, {"X/pack.png", icone}, {"X/textures/blocks/stone.png", pedra}}},
  };
  for (auto& [nome, entradas] : casos) {
    Entradas invertidas = entradas;
    // Only the names change; the file contents stay byte for byte the same.
    for (auto& [n, d] : invertidas) std::ranges::replace(n, '/', '\\');
    zip(std::string(nome) + "-barra.zip", entradas);
    zip(std::string(nome) + "-invertida.zip", invertidas);
    auto barra = texturas::inspecionar_pacote(raiz_, std::string(nome) + "-barra.zip", {});
    auto invertida = texturas::inspecionar_pacote(raiz_, std::string(nome) + "-invertida.zip", {});
    // Two empty results would also be equal, so the '/' pack must first show an icon and a
    // description.
    EXPECT_TRUE(barra.tem_icone) << nome;
    EXPECT_NE(barra.descricao, "") << nome;
    // The displayed name is left out because the two archives are named differently.
    EXPECT_EQ(std::tuple(invertida.tem_icone, invertida.descricao, invertida.origem, invertida.resolucao),
              std::tuple(barra.tem_icone, barra.descricao, barra.origem, barra.resolucao))
        << nome;
    EXPECT_EQ(texturas::icone_textura(raiz_, std::string(nome) + "-invertida.zip"), icone) << nome;
  }
}

// An icon is kept by the pack's name, size, times and inode: a pack changed in place or
// replaced, even under the same size and modification time, is read again. A folder pack is
// read again when its icon file changes.
TEST_F(Biblioteca, IconeGuardadoAteOPacoteMudar) {
  const std::string a = gerador::png(8, 8, {1, 2, 3, 255}), b = gerador::png(8, 8, {4, 5, 6, 255}),
                    c = gerador::png(16, 16, {7, 8, 9, 255});
  // The first two steps need images of equal size, so that size cannot give the change away; the
  // last ones need a different size.
  ASSERT_EQ(a.size(), b.size());
  ASSERT_NE(a.size(), c.size());
  const auto com = [&](const std::string& png) { return Entradas{{"pack.png", png}, {"textures/blocks/x.png", png}}; };
  zip("p.zip", com(a));
  EXPECT_EQ(texturas::icone_textura(raiz_, "p.zip"), a);
  const auto quando = fs::last_write_time(pacotes() / "p.zip");
  // Reads the status-change time, which moves on a write, a rename or a chmod and cannot be put
  // back the way the modification time can.
  auto mudado = [&] {
    struct stat st {};
    ::stat((pacotes() / "p.zip").c_str(), &st);
    return std::pair(st.st_ctim.tv_sec, st.st_ctim.tv_nsec);
  };
  const auto mudado_antes = mudado();
  zip("p.zip", com(b));
  // Confirms the premise: the new archive is as long as the one it replaced.
  ASSERT_EQ(fs::file_size(pacotes() / "p.zip"), gerador::zip(com(a)).size());
  // With the old time restored, size and modification time match the kept entry, and only the
  // status-change time tells them apart.
  fs::last_write_time(pacotes() / "p.zip", quando);
  // The status-change time moves by the clock's tick: within the same tick, touch it until it does.
  for (int i = 0; i < 10'000 && mudado() == mudado_antes; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Setting permissions updates the status-change time without touching contents or modification
    // time. With 1 ms sleeps, the 10,000 turns bound the wait to some ten seconds or a little
    // more.
    fs::permissions(pacotes() / "p.zip", fs::perms::owner_read | fs::perms::owner_write);
  }
  ASSERT_NE(mudado(), mudado_antes);
  EXPECT_EQ(texturas::icone_textura(raiz_, "p.zip"), b) << "reescrito no lugar com a hora antiga (cp -p)";
  // Replaced by another file of the same size carrying the old time (rsync -t, a restore).
  gravar(pacotes() / "novo.tmp", gerador::zip(com(a)));
  fs::last_write_time(pacotes() / "novo.tmp", quando);
  // The rename puts another inode under the same name.
  fs::rename(pacotes() / "novo.tmp", pacotes() / "p.zip");
  EXPECT_EQ(texturas::icone_textura(raiz_, "p.zip"), a) << "trocado com a hora antiga";
  zip("p.zip", com(b));
  fs::last_write_time(pacotes() / "p.zip", quando + std::chrono::seconds(5));
  EXPECT_EQ(texturas::icone_textura(raiz_, "p.zip"), b) << "outra hora";
  zip("p.zip", com(c));
  // The same time as in the step before, so the size is what differs.
  fs::last_write_time(pacotes() / "p.zip", quando + std::chrono::seconds(5));
  EXPECT_EQ(texturas::icone_textura(raiz_, "p.zip"), c) << "outro tamanho";
  fs::remove(pacotes() / "p.zip");
  // A kept icon must not outlive its pack.
  EXPECT_EQ(texturas::icone_textura(raiz_, "p.zip"), "");

  pasta("P", com(a));
  EXPECT_EQ(texturas::icone_textura(raiz_, "P"), a);
  const auto da_pasta = fs::last_write_time(pacotes() / "P");
  gravar(pacotes() / "P" / "pack.png", c);
  // Puts the folder's own time back, so the change can be seen only on pack.png itself.
  fs::last_write_time(pacotes() / "P", da_pasta);
  EXPECT_EQ(texturas::icone_textura(raiz_, "P"), c);
}

// What the pack reader refuses gets no icon either: a link to a pack outside texturepacks, and
// a FIFO, which would hold a read for good.
TEST_F(Biblioteca, IconeSoDeArquivoComum) {
  const std::string png = gerador::png(8, 8, {1, 2, 3, 255});
  gravar(base_ / "fora" / "Fora.zip", gerador::zip({{"pack.png", png}, {"textures/blocks/a.png", png}}));
  fs::create_directories(pacotes());
  fs::create_symlink(base_ / "fora" / "Fora.zip", pacotes() / "Link.zip");
  ASSERT_EQ(::mkfifo((pacotes() / "Cano.zip").c_str(), 0600), 0);
  for (const char* nome : {"Link.zip", "Cano.zip"}) {
    // Opening a FIFO to read waits for a writer, so the call runs on another thread where a hang
    // can be timed.
    auto icone = std::async(std::launch::async, [&] { return texturas::icone_textura(raiz_, nome); });
    if (icone.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
      // Records the failure and goes on instead of returning: the future's destructor would wait
      // forever for a read that is still stuck.
      ADD_FAILURE() << nome << ": a leitura esperou";
      const int fd = ::open((pacotes() / nome).c_str(), O_WRONLY | O_NONBLOCK);  // lets the read go on
      icone.wait();
      // With no reader waiting, the non-blocking open fails and there is nothing to close.
      if (fd >= 0) ::close(fd);
      continue;
    }
    EXPECT_EQ(icone.get(), "") << nome;
  }
}

// A pack.png the directory reader cannot read (another compression method) is read through
// libzip: the icon is there whenever the listing says tem_icone.
TEST_F(Biblioteca, IconeQueODiretorioNaoLeVemDoLibzip) {
  const std::string png = gerador::png(8, 8, {1, 2, 3, 255});
  // 0 is the stored method, which is never tried below, so it can mean that none was found.
  zip_int32_t metodo = 0;
  // The method must work both ways: 1 asks about compressing, to build the archive, and 0 about
  // decompressing, to read it back.
  for (zip_int32_t m : {ZIP_CM_BZIP2, ZIP_CM_XZ})
    if (zip_compression_method_supported(m, 1) && zip_compression_method_supported(m, 0)) {
      metodo = m;
      break;
    }
  if (!metodo) GTEST_SKIP() << "libzip sem outro método";
  fs::create_directories(pacotes());
  int erro = 0;
  ::zip* z = zip_open((pacotes() / "b.zip").c_str(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
  ASSERT_TRUE(z);
  const Entradas entradas = {{"pack.png", png}, {"textures/blocks/stone.png", png}};  // read by zip_close
  for (auto& [nome, dados] : entradas) {
    // The last argument of the source leaves the buffer with entradas: libzip does not copy it, so
    // the data must outlive zip_close.
    auto i = zip_file_add(z, nome.c_str(), zip_source_buffer(z, dados.data(), dados.size(), 0), 0);
    ASSERT_GE(i, 0);
    ASSERT_EQ(zip_set_file_compression(z, static_cast<zip_uint64_t>(i), metodo, 0), 0);
  }
  ASSERT_EQ(zip_close(z), 0);
  auto d = comum::zip::Diretorio::abrir(pacotes() / "b.zip");
  ASSERT_TRUE(d);
  // Entry 0 is pack.png, the first one added. If the directory reader could read it, the checks
  // below would pass without reaching libzip.
  ASSERT_FALSE(d->ler(0, 1 << 20)) << "o leitor do diretório não lê esse método";
  auto l = texturas::listar_texturas(raiz_);
  ASSERT_EQ(l.pacotes.size(), 1u);
  EXPECT_TRUE(l.pacotes[0].tem_icone);
  EXPECT_EQ(texturas::icone_textura(raiz_, "b.zip"), png);
}

// Crafted archives whose pack.png is listed but cannot be served: the listing's tem_icone says
// what the icon reader gives, for each of them.
TEST_F(Biblioteca, ListagemEIconeConcordam) {
  const std::string png = gerador::png(8, 8, {1, 2, 3, 255});
  // Patches pack.png's fields in its local header and in the central directory.
  struct Remendo {
    // A field left unset keeps the archive's true value, so each case breaks one thing. tamanho is
    // the uncompressed size.
    std::optional<std::uint32_t> tamanho{}, crc{};
    std::optional<std::uint16_t> flags{}, metodo{};
  };
  // Takes the archive by value and returns the patched copy. Both headers get the same values, so
  // they still agree with each other.
  const auto remendado = [](std::string z, const Remendo& r) {
    // Zip fields are little-endian: the lowest byte goes first.
    auto gravar32 = [&](std::size_t em, std::uint32_t v) {
      for (int i = 0; i < 4; ++i) z[em + i] = static_cast<char>(v >> (8 * i));
    };
    auto gravar16 = [&](std::size_t em, std::uint16_t v) {
      z[em] = static_cast<char>(v), z[em + 1] = static_cast<char>(v >> 8);
    };
    // Local header fields start at 6 (flags), central ones at 8; name at 30 and 46.
    for (auto [assinatura, base, nome] : {std::tuple{"PK\3\4", 6u, 30u}, std::tuple{"PK\1\2", 8u, 46u}})
      for (auto em = z.find(assinatura); em != std::string::npos; em = z.find(assinatura, em + 1)) {
        // Skips the headers of other entries, and chance matches of the signature inside
        // compressed data.
        if (z.compare(em + nome, 8, "pack.png") != 0) continue;
        if (r.flags) gravar16(em + base, *r.flags);
        if (r.metodo) gravar16(em + base + 2, *r.metodo);
        if (r.crc) gravar32(em + base + 8, *r.crc);
        // Counted from flags, the method is at 2, the CRC at 8 and the uncompressed size at 16. In
        // the local header that is 6 + 16 = 22, in the central one 8 + 16 = 24. The compressed
        // size at 12 is left alone.
        if (r.tamanho) gravar32(em + base + 16, *r.tamanho);
      }
    return z;
  };
  std::string grande(texturas::MAX_ICONE + 4096, '\0');
  std::uint32_t x = 1;
  // Takes the top byte of a linear congruential sequence; the unsigned product wraps, which is
  // well defined.
  for (char& c : grande) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);  // does not compress
  const auto com = [&](const std::string& icone) {
    return gerador::zip({{"pack.png", icone}, {"textures/blocks/stone.png", png}});
  };
  struct Caso {
    const char* nome;
    std::string arquivo;
    bool tem_icone;
  } casos[] = {
      {"comum.zip", com(png), true},
      {"declara-4-GiB.zip", remendado(com(png), {.tamanho = 0xFFFF'FFF0u}), false},
      {"crc-errado.zip", remendado(com(png), {.crc = 0x1234'5678u}), false},
      {"cifrado.zip", remendado(com(png), {.flags = 1}), false},
      {"metodo-desconhecido.zip", remendado(com(png), {.metodo = 97}), false},
      {"grande-demais.zip", com(grande), false},
  };
  for (auto& c : casos) gravar(pacotes() / c.nome, c.arquivo);
  pasta("Pasta grande", {{"pack.png", grande}, {"textures/blocks/stone.png", png}});

  std::map<std::string, bool> listado;
  for (auto& p : texturas::listar_texturas(raiz_).pacotes) listado[p.arquivo] = p.tem_icone;
  for (auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // Checked first because operator[] would add a missing pack as false, and a damaged pack
    // dropped from the listing would pass.
    ASSERT_TRUE(listado.contains(c.nome));
    EXPECT_EQ(listado[c.nome], c.tem_icone);
    // Both sides are held to the same flag, so the listing never promises an icon the reader then
    // fails to give.
    EXPECT_EQ(texturas::icone_textura(raiz_, c.nome).empty(), !c.tem_icone);
  }
  EXPECT_FALSE(listado["Pasta grande"]);
  EXPECT_EQ(texturas::icone_textura(raiz_, "Pasta grande"), "");
  EXPECT_EQ(texturas::icone_textura(raiz_, "comum.zip"), png);
}

TEST_F(Biblioteca, UsarEscreveOsDoisArquivos) {
  zip(" a=b.zip", PACOTE_152);
  zip("ação😀.zip", PACOTE_152);
  zip("moderno.zip", {{"assets/minecraft/textures/block/stone.png", "x"}});
  zip("antigo.zip", {{"terrain.png", "x"}});
  // A hard starting file: a CRLF ending, two skin lines and no newline at the end.
  gravar(raiz_ / "options.txt", "music:1.0\r\nskin:A.zip\nfov:0\nskin:B.zip");
  const std::string cabecalho =
      "# Gerado pelo launcher (Texturas). O QuorvelCliente troca o pacote com o jogo aberto.\n";

  auto r = texturas::aplicar_pacote(raiz_, " a=b.zip", false);
  ASSERT_TRUE(r) << r.error();
  // True says options.txt was written as well; with the game running it is false.
  EXPECT_TRUE(*r);
  // A .properties file needs the leading space and the '=' escaped; options.txt takes the name as
  // it is.
  EXPECT_EQ(ler(agente() / "textura.properties"), cabecalho + "pacote=\\ a\\=b.zip\n");
  // Both skin lines are replaced where they stand, the '\r' goes and the last line gains its
  // newline.
  EXPECT_EQ(ler(raiz_ / "options.txt"), "music:1.0\nskin: a=b.zip\nfov:0\nskin: a=b.zip\n");
  EXPECT_EQ(texturas::ler_pacote_ativo(raiz_), "a=b.zip") << "the active name is read trimmed";

  // With the game running only the agent's file changes.
  r = texturas::aplicar_pacote(raiz_, "ação😀.zip", true);
  ASSERT_TRUE(r);
  EXPECT_FALSE(*r);
  // Non-ASCII text is written as UTF-16 escapes, so the emoji, outside the basic plane, becomes
  // the pair d83d de00.
  EXPECT_EQ(ler(agente() / "textura.properties"), cabecalho + "pacote=a\\u00e7\\u00e3o\\ud83d\\ude00.zip\n");
  EXPECT_EQ(ler(raiz_ / "options.txt"), "music:1.0\nskin: a=b.zip\nfov:0\nskin: a=b.zip\n");

  // An empty name selects the default: nothing after "pacote=" in one file, "Default" in the
  // other.
  r = texturas::aplicar_pacote(raiz_, "", false);
  ASSERT_TRUE(r);
  EXPECT_EQ(ler(agente() / "textura.properties"), cabecalho + "pacote=\n");
  EXPECT_EQ(ler(raiz_ / "options.txt"), "music:1.0\nskin:Default\nfov:0\nskin:Default\n");
  EXPECT_EQ(texturas::ler_pacote_ativo(raiz_), "");

  EXPECT_EQ(texturas::aplicar_pacote(raiz_, "sumiu.zip", false).error(), texturas::PACOTE_SUMIU);
  // A name that breaks the rule gets the same answer as a pack that is gone, and never reaches
  // either file.
  EXPECT_EQ(texturas::aplicar_pacote(raiz_, "a\nskin:x", false).error(), texturas::PACOTE_SUMIU);
  EXPECT_EQ(texturas::aplicar_pacote(raiz_, "moderno.zip", false).error(), texturas::CONVERTA_ANTES);
  EXPECT_EQ(texturas::aplicar_pacote(raiz_, "antigo.zip", false).error(), texturas::PROBLEMA_14);
}

TEST_F(Biblioteca, PacoteAtivo) {
  struct Caso {
    const char* options;
    const char* ativo;
  } casos[] = {
      {"skin:Default\n", ""}, {"skin: default \n", ""}, {"skin:A.zip\nskin:B.zip\n", "A.zip"},
      {"fov:1\n", ""},        {" skin:A.zip\n", ""},    {"skin:  \n", ""},
  };
  for (auto& c : casos) {
    gravar(raiz_ / "options.txt", c.options);
    EXPECT_EQ(texturas::ler_pacote_ativo(raiz_), c.ativo) << c.options;
  }
  // Text with no skin line gains one, even when it is empty.
  EXPECT_EQ(texturas::com_linha_skin("", "C.zip"), "skin:C.zip\n");
}

TEST_F(Biblioteca, ApagarOAtivoVoltaAoPadraoAntes) {
  zip("A.zip", PACOTE_152);
  pasta("P", PACOTE_152);
  // Makes A.zip the active pack, so deleting it also has to reset the selection.
  gravar(raiz_ / "options.txt", "skin:A.zip\n");
  gravar(agente() / "texturas.json", R"({"A.zip":{"origem":"1.20","porcento":50},"P":{"origem":"1.5","porcento":1}})");

  ASSERT_TRUE(texturas::apagar_textura(raiz_, "A.zip", false));
  EXPECT_FALSE(fs::exists(pacotes() / "A.zip"));
  EXPECT_EQ(ler(raiz_ / "options.txt"), "skin:Default\n");
  EXPECT_TRUE(ler(agente() / "textura.properties").ends_with("\npacote=\n"));
  // Only the deleted pack's record goes; the one for P stays.
  EXPECT_EQ(texturas::ler_texturas_json(raiz_), (texturas::Registros{{"P", {"1.5", 1}}}));

  ASSERT_TRUE(texturas::apagar_textura(raiz_, "P", false));
  EXPECT_FALSE(fs::exists(pacotes() / "P"));
  // A valid name with nothing behind it is a failed deletion, while a name that breaks the rule
  // has its own error.
  EXPECT_EQ(texturas::apagar_textura(raiz_, "P", false).error(), texturas::NAO_APAGUEI);
  EXPECT_EQ(texturas::apagar_textura(raiz_, "originais", false).error(), texturas::NOME_INVALIDO);
  EXPECT_EQ(texturas::apagar_textura(raiz_, "../x.zip", false).error(), texturas::NOME_INVALIDO);
}

// A folder pack the player's account may not empty: the refusal names the pack and the reason
// in the player's words, never the system's English text.
TEST_F(Biblioteca, ApagarPastaQueNaoSaiDizOMotivoEmPortugues) {
  pasta("P", PACOTE_152);
  // Removing an entry needs write permission on the folder that holds it, so stone.png cannot go.
  fs::permissions(pacotes() / "P" / "textures", fs::perms(0555));
  // Runs in a child process because giving up root cannot be undone, and root would ignore the
  // permission bits. The group goes first: after setuid the process may no longer change it.
  auto filho = testes::no_filho([&] {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return std::string("<sem usuário>");
    auto r = texturas::apagar_textura(raiz_, "P", false);
    return r ? std::string("apagado") : r.error();
  });
  // Writable again, so the tree can be removed afterwards.
  fs::permissions(pacotes() / "P" / "textures", fs::perms::owner_all);
  // A search that starts and must match at 0 is a test for a prefix.
  EXPECT_EQ(filho.saida.rfind("não foi possível apagar " + (pacotes() / "P").string() + ": sem permissão", 0), 0u)
      << filho.saida;
  EXPECT_EQ(filho.saida.find(std::strerror(EACCES)), std::string::npos) << filho.saida;
  EXPECT_TRUE(fs::is_directory(pacotes() / "P"));
}

// What one who opened `arquivo` before `trocar` ran reads from it afterwards.
std::string lido_por_quem_abriu_antes(const fs::path& arquivo, const std::function<void()>& trocar) {
  int fd = ::open(arquivo.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "não abriu";
  trocar();
  std::string lido(4096, '\0');
  // An open descriptor stays with its file: after a rename over the name it still gives the old
  // contents, while a rewrite in place would show through. The 4,096 bytes bound what can be
  // compared.
  auto n = ::pread(fd, lido.data(), lido.size(), 0);
  ::close(fd);
  // A failed read becomes an empty text, which does not match the old contents.
  lido.resize(n < 0 ? 0 : static_cast<size_t>(n));
  return lido;
}

// One holding the old texturas.json reads it whole after the records change, and no
// temporary stays.
TEST_F(Biblioteca, RegistrosTrocadosPorInteiro) {
  ASSERT_TRUE(texturas::gravar_texturas_json(raiz_, {{"a.zip", {"1.5", 1}}}));
  const fs::path arquivo = raiz_ / "quorvel" / "texturas.json";
  const std::string antes = ler(arquivo);
  bool gravou = false;
  EXPECT_EQ(
      lido_por_quem_abriu_antes(
          arquivo,
          [&] {
            // The new record is longer than the old one, so a rewrite in place would change what
            // the open descriptor reads.
            gravou = texturas::gravar_texturas_json(raiz_, {{"um-nome-bem-mais-longo.zip", {"1.21+", 97}}}).has_value();
          }),
      antes);
  EXPECT_TRUE(gravou);
  EXPECT_EQ(texturas::ler_texturas_json(raiz_), (texturas::Registros{{"um-nome-bem-mais-longo.zip", {"1.21+", 97}}}));
  EXPECT_FALSE(fs::exists(raiz_ / "quorvel" / ".texturas.json.tmp"));
}

// The agent reads textura.properties every few seconds while the game runs: a read that
// began before a selection sees the old file whole, never a cut one.
TEST_F(Biblioteca, SelecaoTrocadaPorInteiro) {
  zip("A.zip", PACOTE_152);
  zip("um-nome-bem-mais-longo.zip", PACOTE_152);
  // True stands for a running game, so this selection and the next change only textura.properties.
  ASSERT_TRUE(texturas::aplicar_pacote(raiz_, "A.zip", true));
  const fs::path arquivo = agente() / "textura.properties";
  const std::string antes = ler(arquivo);
  // Makes sure the first selection was written; otherwise the comparison below would say nothing
  // about it.
  ASSERT_TRUE(antes.ends_with("\npacote=A.zip\n")) << antes;
  bool gravou = false;
  auto trocar = [&] { gravou = texturas::aplicar_pacote(raiz_, "um-nome-bem-mais-longo.zip", true).has_value(); };
  EXPECT_EQ(lido_por_quem_abriu_antes(arquivo, trocar), antes);
  EXPECT_TRUE(gravou);
  EXPECT_TRUE(ler(arquivo).ends_with("\npacote=um-nome-bem-mais-longo.zip\n"));
  EXPECT_FALSE(fs::exists(agente() / ".textura.properties.tmp"));
}

TEST(Registros, UmRegistroRuimNaoLevaOsOutros) {
  auto r = texturas::registros_de_texto(
      R"({"a.zip":{"origem":"1.20","porcento":97,"extra":1},"b.zip":{"origem":"1.5"},"c.zip":{"origem":"x","porcento":-1},)"
      R"("d.zip":7,"e.zip":{"origem":"1.6","porcento":0}})");
  // Only a.zip and e.zip have both fields in range: an extra key is ignored and 0 is a valid
  // percentage. b.zip lacks the percentage, c.zip has a negative one and d.zip is not an object.
  EXPECT_EQ(r, (texturas::Registros{{"a.zip", {"1.20", 97}}, {"e.zip", {"1.6", 0}}}));
  // A root that is not an object, like broken JSON, gives no records instead of an error.
  EXPECT_TRUE(texturas::registros_de_texto("[1]").empty());
  EXPECT_TRUE(texturas::registros_de_texto("{").empty());
}

TEST_F(Biblioteca, RegistrosEmParaleloFicamTodos) {
  std::vector<std::thread> ts;
  for (int i = 0; i < 8; ++i)
    ts.emplace_back([&, i] {
      // Each call reads the file, adds one key and writes it back. Unless that whole cycle is held
      // against the other threads, two could start from the same text and one key would be lost.
      // The index is captured by value because the loop goes on changing it.
      texturas::mudar_registros(raiz_, [&](texturas::Registros& r) { r["p" + std::to_string(i)] = {"1.5", 1}; });
    });
  // Every writer must be done before the count is read.
  for (auto& t : ts) t.join();
  EXPECT_EQ(texturas::ler_texturas_json(raiz_).size(), 8u);
  EXPECT_TRUE(ler(agente() / "texturas.json").starts_with("{\n  \""));
}

}  // namespace
