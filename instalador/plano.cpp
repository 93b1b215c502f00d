/*
 * Builds download lists by walking the vendor's JSON with membro, which gives a null pointer for
 * whatever is absent, so missing optional parts become empty text or size 0 instead of an
 * exception. Origens carries the address prefixes and the Plataforma, whose os name filters
 * libraries and whose table swaps LWJGL builds while planejar_jogo runs. planejar_recursos makes
 * its addresses from hashes, and planejar_runtime takes them from the manifest, so it needs no
 * Origens. Names taken from the asset index and the runtime manifest pass through
 * caminho_relativo_seguro before they become targets under the data root.
 */
#include "instalador/plano.hpp"

#include <set>

#include "comum/json.hpp"
#include "comum/texto.hpp"
#include "configuracao/configuracao.hpp"

namespace instalador {

namespace fs = std::filesystem;
using comum::json;

namespace {

const char* const LWJGL = "org/lwjgl/lwjgl/";

// The path follows the Maven layout of group, artifact, version and file. With pasta "lwjgl" it
// starts "org/lwjgl/lwjgl/lwjgl/2.9.4-nightly-20150209/", without a leading slash because
// trocar_lwjgl adds the one after the origin.
TrocaLwjgl troca(std::string nome, std::string pasta, std::string arquivo, std::string sha1, std::uint64_t tamanho) {
  return {std::move(nome), LWJGL + pasta + "/2.9.4-nightly-20150209/" + arquivo, std::move(sha1), tamanho};
}

// The two Java jars are the same on both systems, so the caller supplies just the row for the
// natives archive.
std::vector<TrocaLwjgl> trocas_com_nativos(TrocaLwjgl nativos) {
  return {troca("lwjgl-2.9.0.jar", "lwjgl", "lwjgl-2.9.4-nightly-20150209.jar",
                "697517568c68e78ae0b4544145af031c81082dfe", 1'047'168),
          troca("lwjgl_util-2.9.0.jar", "lwjgl_util", "lwjgl_util-2.9.4-nightly-20150209.jar",
                "d51a7c040a721d13efdfbd34f8b257b2df882ad0", 173'887),
          std::move(nativos)};
}

// Follows the names one level at a time and stops with null at the first missing member or
// non-object. Names are compared literally, so one holding "/" needs no escaping as it would in a
// JSON pointer. The result points into v and is valid only as long as v is.
const json* membro(const json& v, std::initializer_list<std::string_view> nomes) {
  const json* atual = &v;
  for (auto n : nomes) {
    if (!atual->is_object()) return nullptr;
    auto it = atual->find(n);
    if (it == atual->end()) return nullptr;
    atual = &*it;
  }
  return atual;
}

std::string texto_de(const json* v) { return v && v->is_string() ? v->get<std::string>() : std::string(); }

// A missing, fractional or negative number becomes 0, which ArquivoCliente reads as "no size
// given". Unsigned is tested first because a value above the signed 64-bit maximum would turn
// negative if read as signed.
std::uint64_t tamanho_de(const json* v) {
  if (!v || !v->is_number_integer()) return 0;
  if (v->is_number_unsigned()) return v->get<std::uint64_t>();
  auto n = v->get<std::int64_t>();
  return n < 0 ? 0 : static_cast<std::uint64_t>(n);
}

// An entry from a download object (an artifact, a classifier or a raw runtime file).
ArquivoCliente entrada_de(const json& d, const fs::path& pasta, const std::string& nome) {
  ArquivoCliente a;
  a.url = texto_de(membro(d, {"url"}));
  a.sha1 = texto_de(membro(d, {"sha1"}));
  a.tamanho = tamanho_de(membro(d, {"size"}));
  // An empty nome leaves no usable file path here; planejar_runtime passes one and sets destino
  // itself right after.
  a.destino = pasta / nome;
  return a;
}

std::string com_arch(std::string s) {
  // "natives-windows-${arch}" becomes "natives-windows-64". The 7 is the length of the
  // placeholder, and the loop ends because the replacement doesn't contain it.
  for (size_t p; (p = s.find("${arch}")) != std::string::npos;) s.replace(p, 7, "64");
  return s;
}

}  // namespace

Plataforma plataforma_linux() {
  return {"linux", "linux", "bin/java",
          trocas_com_nativos(troca("lwjgl-platform-2.9.0-natives-linux.jar", "lwjgl-platform",
                                   "lwjgl-platform-2.9.4-nightly-20150209-natives-linux.jar",
                                   "931074f46c795d2f7b30ed6395df5715cfd7675b", 578'680))};
}

Plataforma plataforma_windows() {
  // Library rules and the runtime index name the same system differently, hence "windows" beside
  // "windows-x64".
  return {"windows", "windows-x64", "bin/javaw.exe",
          trocas_com_nativos(troca("lwjgl-platform-2.9.0-natives-windows.jar", "lwjgl-platform",
                                   "lwjgl-platform-2.9.4-nightly-20150209-natives-windows.jar",
                                   "b84d5102b9dbfabfeb5e43c7e2828d98a7fc80e0", 613'748))};
}

Plataforma plataforma_do_produto() { return plataforma_linux(); }

Plataforma plataforma_da_configuracao(const configuracao::Configuracao& c) {
  Plataforma p = plataforma_do_produto();
  if (c.trocas_lwjgl.empty()) return p;
  auto j = comum::ler_json(c.trocas_lwjgl);
  const json* lista = j ? membro(*j, {p.os}) : nullptr;
  // Unparsable JSON, no member for this os, or a member that is not a list keep the pinned table.
  // An empty list is accepted and switches the substitution off.
  if (!lista || !lista->is_array()) return p;
  std::vector<TrocaLwjgl> trocas;
  // A row with missing members is kept with empty text or size 0, not dropped.
  for (const json& t : *lista)
    trocas.push_back({texto_de(membro(t, {"nome_manifesto"})), texto_de(membro(t, {"caminho_repositorio"})),
                      texto_de(membro(t, {"sha1"})), tamanho_de(membro(t, {"tamanho"}))});
  p.trocas = std::move(trocas);
  return p;
}

Origens origens_de(const configuracao::Configuracao& c, Plataforma plataforma) {
  const std::string meta = "https://" + c.hosts_fornecedor[0];
  // The values fill Origens in member order, so host 5 becomes recursos and host 4 bibliotecas.
  // Neither gets a trailing slash, since the planners add their own.
  return {meta + "/mc/game/version_manifest_v2.json",
          meta + "/v1/products/java-runtime/2ec0cc96c44e5a76b9c8b7c39df7210883d12871/all.json",
          "https://" + c.hosts_fornecedor[5],
          "https://" + c.hosts_fornecedor[4],
          prefixos_permitidos(c),
          std::move(plataforma)};
}

std::optional<std::string> texto_no_ponteiro(const json& valor, std::string_view ponteiro) {
  // The json_pointer constructor throws on bad syntax, such as a non-empty pointer without a
  // leading "/". The catch makes that the same answer as an absent or non-text value.
  try {
    json::json_pointer p{std::string(ponteiro)};
    if (!valor.contains(p)) return std::nullopt;
    auto& v = valor.at(p);
    if (!v.is_string()) return std::nullopt;
    return v.get<std::string>();
  } catch (const json::exception&) {
    return std::nullopt;
  }
}

std::string erro_sem_indice_de_sons() { return "manifesto sem índice de sons"; }

bool biblioteca_incluida(const json& biblioteca, std::string_view os) {
  auto* regras = membro(biblioteca, {"rules"});
  // No rules means the library is for every system, whereas an empty rules list falls through the
  // loop and excludes it.
  if (!regras || !regras->is_array()) return true;
  bool incluida = false;
  // The last rule that applies decides. With "allow" for everyone followed by "disallow" for
  // "osx", "linux" skips the second rule and gets true, while "osx" ends with false.
  for (auto& r : *regras) {
    auto* nome = membro(r, {"os", "name"});
    if (nome && nome->is_string() && nome->get<std::string>() != os) continue;
    auto* acao = membro(r, {"action"});
    incluida = acao && acao->is_string() && acao->get<std::string>() == "allow";
  }
  return incluida;
}

std::string trocar_lwjgl(ArquivoCliente& a, const std::string& nome, const Origens& o) {
  for (auto& t : o.plataforma.trocas) {
    if (t.nome_manifesto != nome) continue;
    a.url = o.bibliotecas + "/" + t.caminho_repositorio;
    a.sha1 = t.sha1;
    a.tamanho = t.tamanho;
    auto novo = ultimo_segmento(t.caminho_repositorio);
    // Only the file name changes: the folder the caller chose stays, so a natives archive remains
    // apart from the classpath jars.
    a.destino = a.destino.parent_path() / novo;
    return novo;
  }
  return nome;
}

// Two gaps make the plan fail: no client address, and a natives entry for this os without its
// download. Other missing parts are skipped or left empty, and a document without a library list
// gives a plan with the client jar alone.
std::expected<PlanoDoJogo, std::string> planejar_jogo(const json& versao, const sistema::Raiz& raiz, const Origens& o) {
  PlanoDoJogo plano;
  auto url_cliente = texto_no_ponteiro(versao, "/downloads/client/url");
  if (!url_cliente) return std::unexpected("manifesto sem client.jar");
  ArquivoCliente cliente;
  cliente.url = *url_cliente;
  cliente.sha1 = texto_no_ponteiro(versao, "/downloads/client/sha1").value_or("");
  cliente.tamanho = tamanho_de(membro(versao, {"downloads", "client", "size"}));
  cliente.destino = raiz.cliente_jar();
  plano.arquivos.push_back(std::move(cliente));

  auto* libs = membro(versao, {"libraries"});
  if (!libs || !libs->is_array()) return plano;

  for (auto& lib : *libs) {
    if (!biblioteca_incluida(lib, o.plataforma.os)) continue;
    // A library with natives for this os contributes just that archive; the continue below passes
    // over its ordinary artifact and keeps the archive out of nomes_classpath.
    if (auto* nat = membro(lib, {"natives", o.plataforma.os}); nat && nat->is_string()) {
      auto classificador = com_arch(nat->get<std::string>());
      auto* d = membro(lib, {"downloads", "classifiers", classificador});
      if (!d) return std::unexpected("nativo " + classificador + " sem download");
      auto nome = ultimo_segmento(texto_de(membro(*d, {"path"})));
      auto a = entrada_de(*d, raiz.bibliotecas_nativas(), nome);
      a.nativo = true;
      trocar_lwjgl(a, nome, o);
      plano.arquivos.push_back(std::move(a));
      continue;
    }
    auto* art = membro(lib, {"downloads", "artifact"});
    if (!art) continue;
    auto nome = ultimo_segmento(texto_de(membro(*art, {"path"})));
    auto a = entrada_de(*art, raiz.bibliotecas(), nome);
    nome = trocar_lwjgl(a, nome, o);
    // Compared after the substitution, because two manifest names can end as one file:
    // lwjgl-2.9.0.jar is renamed to lwjgl-2.9.4-nightly-20150209.jar, so a later entry already
    // bearing that name is dropped. The first keeps its place in the classpath order.
    if (std::ranges::find(plano.nomes_classpath, nome) != plano.nomes_classpath.end()) continue;
    plano.arquivos.push_back(std::move(a));
    plano.nomes_classpath.push_back(std::move(nome));
  }
  return plano;
}

std::vector<ArquivoCliente> planejar_recursos(const json& indice, const sistema::Raiz& raiz, const Origens& o) {
  std::vector<ArquivoCliente> v;
  auto* objetos = membro(indice, {"objects"});
  if (!objetos || !objetos->is_object()) return v;
  for (auto& [nome, valor] : objetos->items()) {
    auto hash = comum::minusculas_ascii(texto_de(membro(valor, {"hash"})));
    auto relativo = caminho_relativo_seguro(nome);
    // The hash is checked before it is cut and joined into the address, so substr has its two
    // characters and no separator can slip into the url. A bad entry is skipped without failing
    // the rest.
    if (!relativo || hash.size() != 40 || hash.find_first_not_of("0123456789abcdef") != std::string::npos) continue;
    ArquivoCliente a;
    // Objects are addressed by hash, under a folder of its first two digits: "ab12..." is fetched
    // from "/ab/ab12...". The target below uses the asset's name instead.
    a.url = o.recursos + "/" + hash.substr(0, 2) + "/" + hash;
    a.sha1 = hash;
    a.tamanho = tamanho_de(membro(valor, {"size"}));
    a.destino = raiz.recursos() / *relativo;
    v.push_back(std::move(a));
  }
  return v;
}

PlanoRuntime planejar_runtime(const json& manifesto, const sistema::Raiz& raiz) {
  PlanoRuntime p;
  auto* arquivos = membro(manifesto, {"files"});
  if (!arquivos || !arquivos->is_object()) return p;
  const auto java = raiz.java();
  for (auto& [caminho, valor] : arquivos->items()) {
    auto tipo = texto_de(membro(valor, {"type"}));
    auto relativo = caminho_relativo_seguro(caminho);
    if (!valor.is_object() || !relativo) continue;
    if (tipo == "file") {
      auto* raw = membro(valor, {"downloads", "raw"});
      if (!raw) continue;
      auto a = entrada_de(*raw, java, "");
      a.destino = java / *relativo;
      // Tells the downloader which folder the file must really lie in, since links from this same
      // plan may sit on its way.
      a.dentro_de = java;
      auto* exe = membro(valor, {"executable"});
      a.executavel = exe && exe->is_boolean() && exe->get<bool>();
      p.arquivos.push_back(std::move(a));
    } else if (tipo == "directory") {
      p.pastas.push_back(java / *relativo);
    } else if (tipo == "link") {
      fs::path alvo = texto_de(membro(valor, {"target"}));
      // A NUL would cut the path short when it reaches the system, and an absolute target ignores
      // the link's folder.
      if (alvo.empty() || alvo.is_absolute() || alvo.native().find('\0') != std::string::npos) continue;
      // Resolved from the link's own folder by text alone, without the disk. For a link "lib/a/x",
      // target "../b" gives "lib/b" and is kept, while "../../../b" gives "../b", which leaves the
      // Java folder and is dropped.
      auto resolvido = (relativo->parent_path() / alvo).lexically_normal();
      if (resolvido.empty() || *resolvido.begin() == "..") continue;
      p.links.push_back({java / *relativo, alvo});
    }
  }
  return p;
}

// nativo is part of the key, so a natives archive and an ordinary file with the same target both
// stay. The key copies the path before the entry is moved out.
std::vector<ArquivoCliente> deduplicar(std::vector<ArquivoCliente> arquivos) {
  std::set<std::pair<std::string, bool>> vistos;
  std::vector<ArquivoCliente> v;
  v.reserve(arquivos.size());
  for (auto& a : arquivos)
    if (vistos.emplace(a.destino.native(), a.nativo).second) v.push_back(std::move(a));
  return v;
}

std::string texto_bibliotecas(const std::vector<std::string>& nomes) {
  std::string s;
  for (size_t i = 0; i < nomes.size(); ++i) {
    if (i) s += '\n';
    s += nomes[i];
  }
  return s;
}

}  // namespace instalador
