#pragma once
// Vendor documents, entry checks and the download workers.
#include <atomic>
#include <cstdint>
#include <expected>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "comum/json_fwd.hpp"
#include "instalador/conexao.hpp"
#include "instalador/tipos.hpp"

namespace sistema {
class Aplicacao;
}

namespace instalador {

inline constexpr size_t LIMITE_DOCUMENTO = 64u << 20;

// Fetches and parses one vendor JSON document, checked against the expected SHA-1 when given
// (nullopt: no digest expected; an empty text: a digest was expected and is missing).
std::expected<comum::json, std::string> baixar_manifesto(ClienteHttp& cliente, const std::string& url,
                                                         const std::optional<std::string>& sha1);

// Error text of the first bad entry.
std::expected<void, std::string> conferir_entradas(const Prefixos& prefixos, const std::vector<ArquivoCliente>& lista);

using AvisoDeProgresso = std::function<void(const ProgressoInstalacao&)>;

// The most bytes a file may take while it downloads when its manifest gives no size, by kind.
// The vendor's documents put no figure on a file they do not size, so each cap is the largest
// file of that kind they list, with room for a newer build: the game's files (client jar,
// libraries, natives, asset objects) are at most a few MB (the 1.5.2 client jar, about 5 MB,
// is the largest), and the largest file of the Java 8 runtime is lib/rt.jar, about 63 MB.
struct TetosSemTamanho {
  std::uint64_t jogo = 64u << 20;
  std::uint64_t runtime = 128u << 20;
  std::uint64_t de(const ArquivoCliente& a) const { return a.dentro_de.empty() ? jogo : runtime; }
};

// The run state the six workers share.
struct EstadoDownloads {
  EstadoDownloads(const std::vector<ArquivoCliente>& a, ClienteHttp& c, AvisoDeProgresso p)
      : arquivos(a), cliente(c), progresso(std::move(p)), total(static_cast<std::uint32_t>(a.size())) {}
  const std::vector<ArquivoCliente>& arquivos;
  ClienteHttp& cliente;
  AvisoDeProgresso progresso;
  std::atomic<size_t> proximo{0};
  std::atomic<std::uint32_t> feitos{0};
  std::atomic<std::uint32_t> baixados{0};
  std::atomic<std::uint32_t> nativos_baixados{0};
  std::atomic<std::uint64_t> bytes_recebidos{0};
  const std::uint32_t total;
  TetosSemTamanho tetos;
  // Per file, true when its folder's listing, read before the workers start, did not hold
  // it: a fresh install learns from a few listings what thousands of opens would tell.
  std::vector<bool> ausentes;
  std::mutex trava;
  std::vector<std::string> falhas;
};

// One worker: takes files until the list is exhausted.
void baixar_arquivos(EstadoDownloads& estado);

// Runs `trabalhadores` workers over the list and waits for all of them; the files' folders are
// listed first.
void baixar_em_paralelo(EstadoDownloads& estado, int trabalhadores = 6);

// SHA-1 of a file read in 64 KiB blocks, lower-case hex; nothing when it cannot be read.
std::optional<std::string> sha1_do_arquivo(const std::filesystem::path& caminho);

std::string carga_de_progresso(const ProgressoInstalacao& p);
bool emitir_instalacao(sistema::Aplicacao& app, const ProgressoInstalacao& p);
void avisar_progresso(sistema::Aplicacao& app, const ProgressoInstalacao& p);

}  // namespace instalador
