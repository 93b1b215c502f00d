/*
 * Checks the device fingerprint: four identifiers are trimmed, put in upper case and hashed with a
 * salt, and together they give the hwid. FonteFixa hands fixed values to calcular_impressao, so
 * the digests do not depend on the machine. Another test sends sixteen threads through
 * ImpressaoUnica, and the last one gives FonteLinux a made-up root to see which files it picks.
 */
#include "api/dispositivo.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "comum/arquivos.hpp"
#include "comum/cripto.hpp"
#include "comum/json.hpp"
#include "testes/pasta_de_teste.hpp"

namespace {

namespace fs = std::filesystem;
using api::calcular_impressao;

// The digests written out below were made with this salt; a change to it means making them all
// again.
constexpr std::string_view SAL = "sal-de-teste-21-chars";

// A field left at nullopt plays an identifier that could not be read, while an empty string plays
// one that was read as empty. The two differ in lido.
struct FonteFixa : api::FonteDeIdentificadores {
  std::optional<std::string> s, m, v, a;
  // Atomic because several threads could enter smbios at once if the single calculation failed to
  // hold. The other three readers are not counted.
  std::atomic<int> leituras{0};
  std::chrono::milliseconds demora{0};
  std::optional<std::string> smbios() override {
    ++leituras;
    // Keeps the first reading open long enough for the other threads to arrive while it is still
    // running.
    std::this_thread::sleep_for(demora);
    return s;
  }
  std::optional<std::string> maquina() override { return m; }
  std::optional<std::string> volume() override { return v; }
  std::optional<std::string> mac() override { return a; }
};

// Expected digests made with sha256sum over "sal|nome|VALOR" and over the salt plus the four.
TEST(Impressao, ResumosConferemComSha256sum) {
  FonteFixa f;
  f.s = "4c4c4544-0042-3510-8050-b4c04f4d4a32\n";  // lower case and a line end, as files hold it
  f.m = "  0f3a9c2e5b6d4a7e8c1b2d3e4f506172";
  f.v = "0B5C-1E2F";
  f.a = "AA-BB-CC-DD-EE-0F";
  auto d = calcular_impressao(f, SAL);
  const char* esperados[][2] = {
      {"smbios", "5517cf6ffcf6ad793621b1ca84407dbf8c999dc24c1d365512213e0cc7d52317"},
      {"maquina", "306bebf56f0b2ffc51b27a18456f5d091b6a6f46ba57cf817d93f158c7cb09fc"},
      {"volume", "df63825d8a4ec7a7fb3bdffb78e55e77bcb417dd071d0844519c11e8c281ce36"},
      {"mac", "06bb3e466506b3a11f4a49ec1871d473a07df8c290984f0a3aad71d890e19b93"},
  };
  ASSERT_EQ(d.partes.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    // Checked by position: the order smbios, maquina, volume, mac is fixed, and other tests index
    // partes by it.
    EXPECT_EQ(d.partes[i].nome, esperados[i][0]);
    EXPECT_EQ(d.partes[i].resumo, esperados[i][1]);
    EXPECT_TRUE(d.partes[i].lido);
  }
  EXPECT_EQ(d.hwid, "bb75c11b5c921a2b066d15700feadb7631f8ea737dd49707056073dd4b0ad2e1");
  EXPECT_EQ(d.curto, "bb75c11b");
  // Holds only where the tests run on 64-bit x86 Linux.
  EXPECT_EQ(d.plataforma, "linux x86_64");

  // Nothing readable: every part is the digest of its empty text, and the record is still whole.
  FonteFixa vazia;
  auto n = calcular_impressao(vazia, SAL);
  // Empty parts still differ from one another, because the name goes into the hash: smbios and mac
  // give two digests here.
  EXPECT_EQ(n.partes[0].resumo, "fe53252f8e59f015b57cec3abbd254514d88d879aa5b2ce60b7cc1c96e1cfe01");
  EXPECT_EQ(n.partes[3].resumo, "e06d742c131de5b84387af4ad77cb9b02d1b4ebc0b808026ca730d2ee6b4576b");
  EXPECT_EQ(n.hwid, "f4beaa6a57bdd4bf8aa2323aa882fa3c7688421779f5e6c4446765b3ebd83a4d");
  for (auto& p : n.partes) EXPECT_FALSE(p.lido) << p.nome;
}

TEST(Impressao, UuidDeEnfeiteContaComoAusente) {
  // Two patterns count as absent. Text that starts with the 13 bytes 00000000-0000 is dropped
  // whatever follows, while 00000000-0001 passes. The F pattern must match whole, in either case,
  // so a final E makes the UUID count.
  struct Caso {
    const char* uuid;
    bool lido;
  } casos[] = {
      {"00000000-0000-0000-0000-000000000000", false},
      {"00000000-0000-4000-8000-123456789ABC", false},
      {"  00000000-0000\n", false},  // 13 bytes once trimmed
      {"ffffffff-ffff-ffff-ffff-ffffffffffff", false},
      {"FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF", false},
      {"FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFE", true},
      {"00000000-0001-0000-0000-000000000000", true},
      {"00000000-000", true},  // too short for the rule
  };
  // The part's formula with an empty value: salt, bar, name, bar.
  const auto vazio = comum::sha256_hex(std::string(SAL) + "|smbios|");
  for (auto& c : casos) {
    FonteFixa f;
    f.s = c.uuid;
    auto d = calcular_impressao(f, SAL);
    EXPECT_EQ(d.partes[0].lido, c.lido) << c.uuid;
    // Works both ways: a dropped UUID must hash as empty text, and an accepted one must not.
    EXPECT_EQ(d.partes[0].resumo == vazio, !c.lido) << c.uuid;
  }
}

TEST(Impressao, JsonDoDispositivoLevaSoResumos) {
  FonteFixa f;
  f.m = "";  // read, though empty
  f.a = "AA-BB-CC-DD-EE-0F";
  auto d = calcular_impressao(f, SAL);
  EXPECT_TRUE(d.partes[1].lido);
  auto j = api::json_do_dispositivo(d);
  // Three keys, because curto stays out of this form and appears only in para_json below.
  EXPECT_EQ(j.size(), 3u);
  EXPECT_EQ(j["hwid"], d.hwid);
  EXPECT_EQ(j["plataforma"], "linux x86_64");
  ASSERT_EQ(j["partes"].size(), 4u);
  EXPECT_EQ(j["partes"][3], (comum::json{{"nome", "mac"}, {"resumo", d.partes[3].resumo}, {"lido", true}}));
  // Looks for the plain address in the whole text, since only digests may leave the machine.
  EXPECT_EQ(comum::escrever_json(j).find("AA-BB"), std::string::npos);
  auto inteiro = api::para_json(d);
  std::vector<std::string> chaves;
  for (auto& [k, v] : inteiro.items()) chaves.push_back(k);
  // hwid before curto is not alphabetical, so this passes only if para_json keeps the order of
  // insertion.
  EXPECT_EQ(chaves, (std::vector<std::string>{"hwid", "curto", "partes", "plataforma"}));
  EXPECT_EQ(inteiro["curto"], d.curto);
}

TEST(Impressao, PrimeirosChamadoresSimultaneosCalculamUmaVez) {
  FonteFixa f;
  f.s = "4C4C4544-0042-3510-8050-B4C04F4D4A32";
  f.demora = std::chrono::milliseconds(50);
  api::ImpressaoUnica unica;
  // Sized beforehand, so each thread writes its own slot and no lock is needed.
  std::vector<api::ImpressaoDispositivo> vistos(16);
  std::vector<std::thread> th;
  // i is captured by value, as the loop goes on changing it while the threads run.
  for (int i = 0; i < 16; ++i) th.emplace_back([&, i] { vistos[i] = unica.obter(f, SAL); });
  for (auto& t : th) t.join();
  EXPECT_EQ(f.leituras, 1);
  for (auto& v : vistos) EXPECT_EQ(v, vistos[0]);
  // This one reads the real machine, so only its consistency can be checked, not a fixed value.
  EXPECT_EQ(api::obter_impressao(), api::obter_impressao());
  EXPECT_EQ(api::obter_impressao().curto, api::obter_impressao().hwid.substr(0, 8));
}

class RaizFalsa : public ::testing::Test {
 protected:
  // Must stay above raiz, which is initialised from it: members are built in the order they are
  // declared.
  testes::PastaDeTeste pasta_{"disp"};
  const fs::path raiz = pasta_.caminho();
  void escrever(const std::string& rel, const std::string& texto) {
    fs::create_directories((raiz / rel).parent_path());
    ASSERT_TRUE(comum::gravar_arquivo(raiz / rel, texto));
  }
  // Lays out one interface as sysfs shows it; the device entry is what marks a physical card.
  void interface(const std::string& nome, int indice, const std::string& mac, bool fisica) {
    escrever("sys/class/net/" + nome + "/ifindex", std::to_string(indice) + "\n");
    escrever("sys/class/net/" + nome + "/address", mac + "\n");
    if (fisica) fs::create_directories(raiz / "sys/class/net" / nome / "device");
  }
};

TEST_F(RaizFalsa, LinuxLeSoArquivos) {
  api::FonteLinux vazia(raiz);
  EXPECT_EQ(vazia.smbios(), std::nullopt);
  EXPECT_EQ(vazia.maquina(), std::nullopt);
  EXPECT_EQ(vazia.volume(), std::nullopt);
  EXPECT_EQ(vazia.mac(), std::nullopt);

  escrever("var/lib/dbus/machine-id", "d-bus\n");
  // The D-Bus copy serves only while etc/machine-id is missing, as the second read below shows.
  // maquina keeps the line end, whereas smbios comes back trimmed.
  EXPECT_EQ(api::FonteLinux(raiz).maquina(), "d-bus\n");
  escrever("etc/machine-id", "0f3a9c2e5b6d4a7e8c1b2d3e4f506172\n");
  escrever("sys/class/dmi/id/product_uuid", "4c4c4544-0042-3510-8050-b4c04f4d4a32\n");
  escrever("proc/self/mountinfo",
           "21 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
           "22 21 0:5 / /dev rw - devtmpfs udev rw\n"
           "30 1 8:2 / / rw,relatime shared:9 - ext4 /dev/sda2 rw\n");  // the later "/" wins
  // The volume is found in steps: the last mount on "/" is device 8:2, sda2 has that number in its
  // dev file, and the link that points to sda2 is named 2222-bbbb.
  escrever("sys/class/block/sda1/dev", "8:1\n");
  escrever("sys/class/block/sda2/dev", "8:2\n");
  fs::create_directories(raiz / "dev/disk/by-uuid");
  // No dev/sda1 is created, so the link dangles: the lookup has to work from the name in the link,
  // without opening the device.
  fs::create_symlink("../../sda1", raiz / "dev/disk/by-uuid/1111-aaaa");
  fs::create_symlink("../../sda2", raiz / "dev/disk/by-uuid/2222-bbbb");
  interface("lo", 1, "00:00:00:00:00:00", false);
  interface("virbr0", 2, "52:54:00:00:00:01", false);
  // Index 4 loses to enp2s0's 3. lo and virbr0 have lower indexes still, but no device entry, so
  // they are passed over.
  interface("wlp3s0", 4, "aa:bb:cc:dd:ee:04", true);
  interface("enp2s0", 3, "aa:bb:cc:dd:ee:0f", true);

  api::FonteLinux f(raiz);
  EXPECT_EQ(f.maquina(), "0f3a9c2e5b6d4a7e8c1b2d3e4f506172\n");
  EXPECT_EQ(f.smbios(), "4c4c4544-0042-3510-8050-b4c04f4d4a32");
  EXPECT_EQ(f.volume(), "2222-bbbb");
  EXPECT_EQ(f.mac(), "AA-BB-CC-DD-EE-0F");
}

}  // namespace
