#include "api/dispositivo.hpp"

#include <charconv>
#include <climits>
#include <sstream>

#include "api/auxiliares.hpp"
#include "comum/arquivos.hpp"
#include "comum/cripto.hpp"
#include "comum/texto.hpp"

#ifndef QUORVEL_SAL_DISPOSITIVO
#error "QUORVEL_SAL_DISPOSITIVO must be set by the build"
#endif

namespace api {

namespace fs = std::filesystem;

namespace {

static_assert(sizeof(QUORVEL_SAL_DISPOSITIVO) - 1 == 21, "the fingerprint salt has 21 characters");

std::string aparado(std::string_view s) { return std::string(comum::aparar_ascii(s)); }

// A file's text trimmed; nothing when it cannot be read or is empty.
std::optional<std::string> ler_texto(const fs::path& p) {
  auto t = comum::ler_arquivo(p);
  if (!t) return std::nullopt;
  auto s = aparado(*t);
  if (s.empty()) return std::nullopt;
  return s;
}

// Boards without a UUID report all zeros or all F.
bool uuid_de_enfeite(const std::string& s) {
  if (s.size() >= 13 && s.starts_with("00000000-0000")) return true;
  return s.size() == 36 && comum::maiusculas_ascii(s) == "FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF";
}

fs::path sob(const fs::path& raiz, std::string_view absoluto) { return raiz / fs::path(absoluto).relative_path(); }

}  // namespace

std::string_view sal_do_dispositivo() { return QUORVEL_SAL_DISPOSITIVO; }

std::optional<std::string> FonteLinux::smbios() { return ler_texto(sob(raiz_, "/sys/class/dmi/id/product_uuid")); }

std::optional<std::string> FonteLinux::maquina() {
  for (auto caminho : {"/etc/machine-id", "/var/lib/dbus/machine-id"})
    if (auto t = comum::ler_arquivo(sob(raiz_, caminho))) return *t;
  return std::nullopt;
}

std::optional<std::string> FonteLinux::volume() {
  auto info = comum::ler_arquivo(sob(raiz_, "/proc/self/mountinfo"));
  if (!info) return std::nullopt;
  // The last mount of "/" is the one in effect: its device number and its source.
  std::string dispositivo, origem;
  for (auto& linha : comum::linhas_de_texto(*info)) {
    std::istringstream in(linha);
    std::string id, pai, numero, raiz_m, ponto;
    if (!(in >> id >> pai >> numero >> raiz_m >> ponto) || ponto != "/") continue;
    std::string campo;
    while (in >> campo && campo != "-") {}
    std::string tipo, fonte;
    in >> tipo >> fonte;
    dispositivo = numero;
    origem = fonte;
  }
  if (dispositivo.empty()) return std::nullopt;
  std::error_code ec;
  fs::directory_iterator it(sob(raiz_, "/dev/disk/by-uuid"), ec), fim;
  for (; !ec && it != fim; it.increment(ec)) {
    auto alvo = fs::read_symlink(it->path(), ec);
    if (ec) {
      ec.clear();
      continue;
    }
    auto nome = alvo.filename().string();
    auto numero = ler_texto(sob(raiz_, "/sys/class/block") / nome / "dev");
    if ((numero && *numero == dispositivo) || (!origem.empty() && fs::path(origem).filename() == nome))
      return it->path().filename().string();
  }
  return std::nullopt;
}

std::optional<std::string> FonteLinux::mac() {
  std::error_code ec;
  long menor = LONG_MAX;
  std::optional<std::string> escolhido;
  fs::directory_iterator it(sob(raiz_, "/sys/class/net"), ec), fim;
  for (; !ec && it != fim; it.increment(ec)) {
    auto pasta = it->path();
    // Virtual interfaces (bridges, tunnels, veth, loopback) have no backing device.
    if (pasta.filename() == "lo" || !fs::exists(pasta / "device")) continue;
    auto indice = ler_texto(pasta / "ifindex");
    auto endereco = ler_texto(pasta / "address");
    if (!indice || !endereco) continue;
    long n = 0;
    auto [fim_n, erro] = std::from_chars(indice->data(), indice->data() + indice->size(), n);
    if (erro != std::errc() || fim_n != indice->data() + indice->size()) continue;
    if (n < menor) {
      menor = n;
      escolhido = endereco;
    }
  }
  if (!escolhido) return std::nullopt;
  auto m = comum::maiusculas_ascii(*escolhido);
  for (auto& c : m)
    if (c == ':') c = '-';
  return m;
}

ImpressaoDispositivo calcular_impressao(FonteDeIdentificadores& fonte, std::string_view sal) {
  auto smbios = fonte.smbios();
  if (smbios && uuid_de_enfeite(aparado(*smbios))) smbios.reset();
  std::pair<const char*, std::optional<std::string>> lidos[] = {
      {"smbios", std::move(smbios)},
      {"maquina", fonte.maquina()},
      {"volume", fonte.volume()},
      {"mac", fonte.mac()},
  };
  ImpressaoDispositivo d;
  std::string total(sal);
  for (auto& [nome, valor] : lidos) {
    ParteImpressao p;
    p.nome = nome;
    p.lido = valor.has_value();
    p.resumo =
        comum::sha256_hex(std::string(sal) + "|" + nome + "|" + comum::maiusculas_ascii(aparado(valor.value_or(""))));
    total += p.resumo;
    d.partes.push_back(std::move(p));
  }
  d.hwid = comum::sha256_hex(total);
  d.curto = d.hwid.substr(0, 8);
  d.plataforma = std::string(PLATAFORMA);
  return d;
}

ImpressaoDispositivo obter_impressao() {
  static ImpressaoUnica unica;
  static FonteLinux fonte;
  return unica.obter(fonte, sal_do_dispositivo());
}

comum::json json_do_dispositivo(const ImpressaoDispositivo& d) {
  comum::json partes = comum::json::array();
  for (auto& p : d.partes) partes.push_back({{"nome", p.nome}, {"resumo", p.resumo}, {"lido", p.lido}});
  return {{"hwid", d.hwid}, {"plataforma", d.plataforma}, {"partes", std::move(partes)}};
}

comum::json_ordenado para_json(const ImpressaoDispositivo& d) {
  comum::json_ordenado partes = comum::json_ordenado::array();
  for (auto& p : d.partes) {
    comum::json_ordenado o;
    o["nome"] = p.nome;
    o["resumo"] = p.resumo;
    o["lido"] = p.lido;
    partes.push_back(std::move(o));
  }
  comum::json_ordenado o;
  o["hwid"] = d.hwid;
  o["curto"] = d.curto;
  o["partes"] = std::move(partes);
  o["plataforma"] = d.plataforma;
  return o;
}

}  // namespace api
