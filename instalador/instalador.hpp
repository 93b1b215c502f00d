#pragma once
// The client installer: vendor documents to a verified client under the data root.
#include <cstdint>
#include <filesystem>
#include <string>

#include "comum/json_fwd.hpp"
#include "instalador/conexao.hpp"
#include "instalador/downloads.hpp"
#include "instalador/plano.hpp"
#include "instalador/servidores.hpp"
#include "instalador/uma_por_raiz.hpp"
#include "sistema/raiz.hpp"

namespace sistema {
class Aplicacao;
}

namespace instalador {

ResultadoInstalacao instalar_cliente(const Origens& origens, const sistema::Raiz& raiz,
                                     const AvisoDeProgresso& progresso, const comum::http::Opcoes& http,
                                     const EnderecosDoJogo& jogo);

// The runtime's folders and links under `java` (links.cpp), made through the real folders
// only, never through a link. Removed, before and after: every link under `java` that the
// plan does not list with its target, and every planned link that really leads outside
// `java` (through the links on disk, not only by its text).
void remover_links_indevidos(const PlanoRuntime& runtime, const std::filesystem::path& java);
void criar_pastas_e_links(const PlanoRuntime& runtime, const std::filesystem::path& java);

// Unpacks every natives archive of the list into R/natives, flat; error text on failure. Each
// file is renamed into place unflushed: the caller flushes the file system once after.
std::expected<void, std::string> extrair_nativos(const std::vector<ArquivoCliente>& lista, const sistema::Raiz& raiz);

// After a successful install the agent archive is written into the root; when that fails the
// result turns into a failure with the writer's text, the counts unchanged.
ResultadoInstalacao concluir_com_agente(ResultadoInstalacao r, const sistema::Raiz& raiz);

// The blocking body of the install command: the product's sources from the settings, the
// installer with progress events, then the agent archive. One at a time per data root: an
// ask while one runs on the same root waits for it and gives its result (`instalacoes`, the
// process's own unless a test gives its own).
ResultadoInstalacao preparar_cliente_sincrono(const sistema::Raiz& raiz, const configuracao::Configuracao& c,
                                              sistema::Aplicacao& app,
                                              UmaPorRaiz& instalacoes = instalacoes_do_processo());

// {ok, erro, baixados, total, java_proprio}.
comum::json_ordenado para_json(const ResultadoInstalacao& r);

// The check of an installed client's files, as far as it goes: fixed progress for the
// count the page has seen.
struct Conferencia {
  std::uint32_t conferidos = 0;
  std::uint32_t total = 0;
  bool concluido = false;
  std::string manifesto;
};
Conferencia conferir_cliente(std::uint32_t ja_feitos);
// {conferidos, total, divergentes (always empty), concluido, manifesto}.
comum::json_ordenado para_json(const Conferencia& c);

}  // namespace instalador
