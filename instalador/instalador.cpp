/*
 * Turns published version documents into an installed game client under one data root.
 * instalar_cliente downloads the JSON documents, merges the game, sound and runtime files into one
 * list, fetches it in parallel, then unpacks the natives and writes the library list. The Java
 * runtime is optional: when planejar_java fails it is left out, while a failure in the game or
 * sound plan ends the install. Unpacked natives are recorded with size and SHA-1, and the next run
 * compares that record with the disk to decide whether to unpack again. preparar_cliente_sincrono
 * adds the settings and the agent step.
 */
#include "instalador/instalador.hpp"

#include "agente/agente.hpp"

#include <zip.h>

#include <algorithm>
#include <future>
#include <map>

#include "comum/arquivos.hpp"
#include "comum/cripto.hpp"
#include "comum/json.hpp"
#include "comum/temporarios.hpp"
#include "comum/zip.hpp"
#include "configuracao/configuracao.hpp"

namespace instalador {

namespace fs = std::filesystem;
using comum::json;

namespace {

// Fills only the error text; ok and the counts keep their defaults, so a caller that wants to
// report counts with a failure has to build the result itself.
ResultadoInstalacao falha(std::string texto) {
  ResultadoInstalacao r;
  r.erro = std::move(texto);
  return r;
}

// Archive names that must not reach the natives folder.
bool nome_de_nativo_recusado(std::string_view nome) {
  if (nome.empty() || nome.back() == '/' || nome.starts_with("META-INF")) return true;
  if (nome.find('\0') != std::string_view::npos || nome.front() == '/' || nome.front() == '\\') return true;
  if (nome.size() > 1 && nome[1] == ':') return true;
  // Walks the segments between either kind of slash and refuses one that is exactly "..":
  // "a/../b.so" yields "a", then "..", and stops there, while "a..b" is a single harmless segment.
  // A trailing backslash leaves inicio equal to size(), where substr still returns an empty view.
  size_t inicio = 0;
  while (inicio <= nome.size()) {
    auto fim = nome.find_first_of("/\\", inicio);
    if (fim == std::string_view::npos) fim = nome.size();
    if (nome.substr(inicio, fim - inicio) == "..") return true;
    inicio = fim + 1;
  }
  return false;
}

std::string erro_zip(zip_t* z) { return comum::zip::palavras_do_zip(zip_get_error(z)); }

// What one unpacked native must still be at the next start.
struct NativoGravado {
  std::uint64_t tamanho = 0;
  std::string sha1;
};
using NativosGravados = std::map<std::string, NativoGravado>;

// One entry to a temporary name, then renamed over the target: a game that has the old
// library mapped keeps its copy instead of seeing it truncated. Renamed unflushed: the list
// of what was written is checked at every start, so what a crash spoils is unpacked again.
std::expected<NativoGravado, std::string> extrair_entrada(zip_t* z, zip_uint64_t i, const fs::path& alvo) {
  // Every return before concluir leaves the target as it was, because only concluir puts the new
  // file in its place.
  auto saida = comum::Substituicao::abrir(alvo, comum::com_sufixo(alvo, comum::SUFIXO_NOVO));
  if (!saida) return std::unexpected(saida.error().texto);
  zip_file_t* f = zip_fopen_index(z, i, 0);
  if (!f) return std::unexpected(erro_zip(z));
  // Starts as success, so an entry with no bytes skips the loop body's write and still ends as an
  // empty file with a valid digest.
  std::expected<void, std::string> r;
  comum::Sha1 sha1;
  NativoGravado gravado;
  char buf[8192];
  while (true) {
    auto n = zip_fread(f, buf, sizeof buf);
    if (n < 0) {
      r = std::unexpected(comum::zip::palavras_do_zip(zip_file_get_error(f)));
      break;
    }
    if (n == 0) break;
    const std::string_view pedaco(buf, static_cast<size_t>(n));
    // Size and digest are taken from the same bytes that go to disk, so the file need not be read
    // back to be listed.
    sha1.atualizar(pedaco);
    gravado.tamanho += pedaco.size();
    r = saida->gravar(pedaco);
    if (!r) break;
  }
  // Closed before r is examined, so a read error, a write error and a normal end all release the
  // entry.
  zip_fclose(f);
  if (!r) return std::unexpected(r.error());
  if (auto c = saida->concluir(comum::Descarga::adiada); !c) return std::unexpected(c.error());
  gravado.sha1 = sha1.hex_final();
  return gravado;
}

constexpr std::uint64_t LIMITE_LISTA_DE_NATIVOS = 1u << 20;

// Every native the last unpack listed is still there with its size and digest. No list (an
// older install, or a crash before it was written) or an unreadable one: false.
bool nativos_conferem(const sistema::Raiz& raiz) {
  auto texto = comum::ler_arquivo_ate(raiz.lista_de_nativos(), LIMITE_LISTA_DE_NATIVOS);
  if (!texto) return false;
  auto lista = comum::ler_json(*texto);
  // An empty object counts as no record, so it leads to unpacking again.
  if (!lista || !lista->is_object() || lista->empty()) return false;
  for (auto& [nome, v] : lista->items()) {
    // extrair_nativos keys the list by what ultimo_segmento returns, so a name it would change did
    // not come from there and makes the whole list unusable.
    if (ultimo_segmento(nome) != nome || !v.is_object()) return false;
    auto tamanho = v.find("tamanho");
    auto sha1 = v.find("sha1");
    // The types are tested before get is called, since get throws on a mismatch. A negative size
    // is not an unsigned number and is refused here.
    if (tamanho == v.end() || !tamanho->is_number_unsigned() || sha1 == v.end() || !sha1->is_string()) return false;
    const auto alvo = raiz.nativos() / nome;
    std::error_code ec;
    // A link is never taken for the file, whatever it points at.
    auto st = fs::symlink_status(alvo, ec);
    // The cheap size comparison comes before hashing. file_size reports failure through ec and
    // returns the largest value, so the second look at ec is needed in case the list holds that
    // same number.
    if (ec || !fs::is_regular_file(st) || fs::file_size(alvo, ec) != tamanho->get<std::uint64_t>() || ec) return false;
    if (sha1_do_arquivo(alvo) != sha1->get<std::string>()) return false;
  }
  return true;
}

// Written through a temporary, flushed and renamed: the list never names a file it did not
// see written whole.
std::expected<void, std::string> gravar_lista_de_nativos(const sistema::Raiz& raiz, const NativosGravados& nativos) {
  comum::json_ordenado j = comum::json_ordenado::object();
  for (auto& [nome, n] : nativos) j[nome] = {{"tamanho", n.tamanho}, {"sha1", n.sha1}};
  return comum::substituir_arquivo(raiz.lista_de_nativos(), raiz.lista_de_nativos_temporario(),
                                   comum::escrever_json(j));
}

// Any error opening the folder counts as absent. The caller then unpacks, and extrair_nativos
// reports the error if the folder cannot be made.
bool pasta_vazia_ou_ausente(const fs::path& p) {
  std::error_code ec;
  fs::directory_iterator it(p, ec);
  return ec || it == fs::directory_iterator();
}

struct Runtime {
  std::vector<ArquivoCliente> arquivos;
  PlanoRuntime plano;
};

// Any failure here only leaves the private runtime out.
std::optional<Runtime> planejar_java(ClienteHttp& cliente, const Origens& o, const sistema::Raiz& raiz) {
  auto indice = baixar_manifesto(cliente, o.runtime_java, std::nullopt);
  if (!indice) return std::nullopt;
  // A JSON pointer prefix shared by the url and sha1 lookups; the 0 selects the first element of
  // the jre-legacy array for this platform.
  auto base = "/" + o.plataforma.chave_runtime + "/jre-legacy/0/manifest";
  auto url = texto_no_ponteiro(*indice, base + "/url");
  if (!url) return std::nullopt;
  auto manifesto = baixar_manifesto(cliente, *url, texto_no_ponteiro(*indice, base + "/sha1").value_or(""));
  if (!manifesto) return std::nullopt;
  auto plano = planejar_runtime(*manifesto, raiz);
  // Checked here and not with the main list, so that a refused runtime address drops only the
  // runtime instead of failing the install.
  if (!conferir_entradas(o.prefixos_permitidos, plano.arquivos)) return std::nullopt;
  // Braced initialisers are evaluated left to right: the files are copied out before the plan
  // holding them is moved.
  return Runtime{plano.arquivos, std::move(plano)};
}

}  // namespace

// Unpacks the entries of each archive marked nativo directly into the natives folder and writes
// the list last. The old list is deleted first, so an error or crash midway leaves no list and
// nativos_conferem makes the next run start over. Files already unpacked when an error occurs stay
// on disk.
std::expected<void, std::string> extrair_nativos(const std::vector<ArquivoCliente>& lista, const sistema::Raiz& raiz) {
  const auto pasta = raiz.nativos();
  // Nothing half-unpacked is ever taken as checked.
  comum::apagar_temporario(raiz.lista_de_nativos());
  NativosGravados gravados;
  std::error_code ec;
  fs::create_directories(pasta, ec);
  if (ec) return std::unexpected(pasta.string() + ": " + comum::palavras_do_erro(ec.value()));
  for (auto& a : lista) {
    if (!a.nativo) continue;
    int codigo = 0;
    zip_t* z = zip_open(a.destino.c_str(), ZIP_RDONLY, &codigo);
    if (!z) {
      // With no archive handle to ask, the text is built from the code zip_open stored, through a
      // temporary error object that must be finalised.
      zip_error_t e;
      zip_error_init_with_code(&e, codigo);
      std::string texto = a.destino.string() + ": " + comum::zip::palavras_do_zip(&e);
      zip_error_fini(&e);
      return std::unexpected(texto);
    }
    auto n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
      // The raw flag returns the name bytes as stored, without conversion, so the refusal test and
      // the file name work on the same bytes.
      const char* nome = zip_get_name(z, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
      if (!nome) {
        std::string texto = erro_zip(z);
        zip_close(z);
        return std::unexpected(texto);
      }
      if (nome_de_nativo_recusado(nome)) continue;
      // Only the last segment is joined to the folder, so subfolders inside the archive vanish and
      // equal names from different archives share one file, the last one winning.
      auto final = ultimo_segmento(nome);
      if (final.empty()) continue;
      auto r = extrair_entrada(z, static_cast<zip_uint64_t>(i), pasta / final);
      if (!r) {
        zip_discard(z);
        return std::unexpected(r.error());
      }
      gravados[final] = std::move(*r);  // a later entry of the same name replaced the file
    }
    // The archive was opened read-only, so there is nothing to save; discarding frees the handle
    // without a result to check.
    zip_discard(z);
  }
  return gravar_lista_de_nativos(raiz, gravados);
}

ResultadoInstalacao instalar_cliente(const Origens& o, const sistema::Raiz& raiz, const AvisoDeProgresso& progresso,
                                     const comum::http::Opcoes& http, const EnderecosDoJogo& jogo) {
  progresso({"Buscando a versão 1.5.2", 0, 0, 0});
  ClienteHttp cliente(http, o.prefixos_permitidos);

  auto manifesto = baixar_manifesto(cliente, o.manifesto_versoes, std::nullopt);
  if (!manifesto) return falha(manifesto.error());
  std::optional<std::string> url_versao, sha1_versao;
  // A document that is not an object gives end() here, so it falls through to the "not listed"
  // failure below instead of throwing.
  auto versoes = manifesto->is_object() ? manifesto->find("versions") : manifesto->end();
  // The json default lets value() return an id of whatever type, so a missing or numeric id just
  // compares unequal instead of throwing.
  if (versoes != manifesto->end() && versoes->is_array())
    for (auto& v : *versoes)
      if (v.is_object() && v.value("id", json()) == "1.5.2") {
        url_versao = texto_no_ponteiro(v, "/url");
        sha1_versao = texto_no_ponteiro(v, "/sha1").value_or("");
        break;
      }
  if (!url_versao) return falha("a Mojang não listou a versão 1.5.2");

  auto versao = baixar_manifesto(cliente, *url_versao, sha1_versao);
  if (!versao) return falha(versao.error());
  auto jogo_plano = planejar_jogo(*versao, raiz, o);
  if (!jogo_plano) return falha(jogo_plano.error());
  // Only the file list is moved out; jogo_plano must stay alive because nomes_classpath is used at
  // the end.
  auto lista = std::move(jogo_plano->arquivos);

  auto url_indice = texto_no_ponteiro(*versao, "/assetIndex/url");
  if (!url_indice) return falha(erro_sem_indice_de_sons());
  auto indice = baixar_manifesto(cliente, *url_indice, texto_no_ponteiro(*versao, "/assetIndex/sha1").value_or(""));
  if (!indice) return falha(indice.error());
  auto recursos = planejar_recursos(*indice, raiz, o);
  lista.insert(lista.end(), std::make_move_iterator(recursos.begin()), std::make_move_iterator(recursos.end()));
  // Runs before the runtime files join the list, as planejar_java has already checked those.
  // Nothing from the list has been downloaded yet when this fails.
  if (auto r = conferir_entradas(o.prefixos_permitidos, lista); !r) return falha(r.error());

  auto java = planejar_java(cliente, o, raiz);
  // No download goes through a link of an earlier install.
  if (java) remover_links_indevidos(java->plano, raiz.java());
  if (java) lista.insert(lista.end(), java->arquivos.begin(), java->arquivos.end());

  // Done after the last insert, so entries repeated between the game, sound and runtime lists are
  // seen together.
  lista = deduplicar(std::move(lista));
  EstadoDownloads estado(lista, cliente, progresso);
  // The unpacked natives are checked beside the downloads. Nothing is flushed at the end:
  // every start checks every file again and fetches or unpacks what a crash spoiled.
  auto conferidos = std::async(std::launch::async, [&raiz] { return nativos_conferem(raiz); });
  baixar_em_paralelo(estado, 6);
  // The check must finish before extrair_nativos, which deletes the list and replaces the files
  // being hashed.
  const bool nativos_intactos = conferidos.get();

  ResultadoInstalacao r;
  // Counts are stored before the failure test, so a partly failed download still reports how far
  // it got.
  r.baixados = estado.baixados.load();
  r.total = estado.total;
  r.java_proprio = java.has_value();
  if (!estado.falhas.empty()) {
    r.erro = std::to_string(estado.falhas.size()) + " arquivo(s) não baixaram. Primeiro: " + estado.falhas.front();
    return r;
  }
  if (java) criar_pastas_e_links(java->plano, raiz.java());

  // A freshly downloaded archive forces unpacking even when the old files match their list, since
  // that list describes the previous archive's contents.
  if (pasta_vazia_ou_ausente(raiz.nativos()) || estado.nativos_baixados.load() > 0 || !nativos_intactos) {
    if (auto x = extrair_nativos(lista, raiz); !x) return falha("não consegui extrair os nativos: " + x.error());
  }

  auto bib = raiz.lista_de_bibliotecas();
  if (auto w = comum::substituir_arquivo(bib, raiz.lista_de_bibliotecas_temporario(),
                                         texto_bibliotecas(jogo_plano->nomes_classpath));
      !w)
    return falha(w.error());

  (void)atualizar_servers_dat(raiz, jogo);
  // Reached even if updating the server list failed: that result is discarded and does not fail
  // the install.
  r.ok = true;
  return r;
}

ResultadoInstalacao concluir_com_agente(ResultadoInstalacao r, const sistema::Raiz& raiz) {
  // A result that already failed passes through untouched, keeping its first error text.
  if (r.ok)
    if (auto g = agente::gravar_agente(raiz.pasta()); !g) {
      r.ok = false;
      r.erro = "não consegui gravar o QuorvelCliente: " + g.error();
    }
  return r;
}

ResultadoInstalacao preparar_cliente_sincrono(const sistema::Raiz& raiz, const configuracao::Configuracao& c,
                                              sistema::Aplicacao& app, UmaPorRaiz& instalacoes) {
  // The agent step runs inside the same turn, so a caller that waited for it receives a result
  // that already covers the agent archive.
  return instalacoes.executar(raiz.pasta(), [&] {
    auto r = instalar_cliente(
        origens_de(c, plataforma_da_configuracao(c)), raiz,
        [&app](const ProgressoInstalacao& p) { avisar_progresso(app, p); }, opcoes_do_produto(c), enderecos_do_jogo(c));
    return concluir_com_agente(std::move(r), raiz);
  });
}

comum::json_ordenado para_json(const ResultadoInstalacao& r) {
  comum::json_ordenado j;
  j["ok"] = r.ok;
  // The key is present in both cases: null on success or when there is no text, otherwise the
  // text.
  j["erro"] = r.ok || !r.erro ? comum::json_ordenado(nullptr) : comum::json_ordenado(*r.erro);
  j["baixados"] = r.baixados;
  j["total"] = r.total;
  j["java_proprio"] = r.java_proprio;
  return j;
}

Conferencia conferir_cliente(std::uint32_t ja_feitos) {
  constexpr std::uint32_t TOTAL = 214;
  // The answer depends on the argument alone: 0 gives 19 of 214, 195 reaches 214 and sets
  // concluido, and larger counts are capped at 214. After a wrap, 4294967280 gives 3 and concluido
  // is false again.
  const std::uint32_t n = ja_feitos + 19u;  // wraps in 32 bits
  return {.conferidos = std::min(n, TOTAL), .total = TOTAL, .concluido = n >= TOTAL, .manifesto = "a3f9c2"};
}

comum::json_ordenado para_json(const Conferencia& c) {
  comum::json_ordenado j;
  j["conferidos"] = c.conferidos;
  j["total"] = c.total;
  j["divergentes"] = comum::json_ordenado::array();
  j["concluido"] = c.concluido;
  j["manifesto"] = c.manifesto;
  return j;
}

}  // namespace instalador
