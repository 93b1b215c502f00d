#pragma once
// The shell's self-update plug-in: reads the release manifest from its endpoints in order,
// asks the application's comparator whether the published release is an update, downloads
// the platform's artifact with progress, checks its minisign signature with the configured
// key and installs it. Generic: everything it knows comes through Ajustes.
//
// Release manifest (JSON):
//   {"versao": "1.20.1", "notas": "texto" | null,
//    "plataformas": {"linux-x86_64": {"url": "https://...", "assinatura": "<.minisig text>"}, ...}}
//
// On Linux the artifact is the new executable: it is streamed beside the running one under a
// temporary name (at most limite_do_artefato bytes), checked, made executable, renamed over
// it and started once this process has ended.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "casca/contexto.hpp"
#include "casca/minisign.hpp"
#include "casca/ponte.hpp"
#include "comum/arquivos.hpp"
#include "comum/http.hpp"

namespace casca::atualizador {

// MAJOR.MINOR.PATCH[-pre-release][+build], as semantic versioning writes them.
struct Versao {
  std::uint64_t maior = 0;
  std::uint64_t menor = 0;
  std::uint64_t correcao = 0;
  std::string pre;    // without the "-"
  std::string build;  // without the "+"
};
std::optional<Versao> ler_versao(std::string_view texto);

// True when `publicada` should be installed over `atual`.
using Comparador = std::function<bool(const Versao& atual, const Versao& publicada)>;

struct Lancamento {
  std::string versao;
  std::optional<std::string> notas;
  std::string url;         // the platform's artifact, https
  std::string assinatura;  // the artifact's .minisig text
};

// How an installed release takes over. Tests point these at a copy in a temporary folder.
struct FimDaInstalacao {
  std::filesystem::path executavel;  // empty: the running executable
  // Starts the new executable; empty: once this process has ended (see iniciar_depois_de_sair).
  std::function<Resultado<void>(const std::filesystem::path&)> iniciar;
  // Ends this process; empty: exit code 0 at once.
  std::function<void()> sair;
};

// The artifact is streamed to disk and refused once it grows past this.
inline constexpr std::uint64_t LIMITE_DO_ARTEFATO = 256u << 20;  // 256 MiB

// Bounds of one check: each manifest request, and all of them together. A host that accepts
// and never answers, or sends a byte now and then, holds the check no longer than this. No
// request starts with less than `minimo` of the total left: that endpoint is out of time.
struct PrazosDaVerificacao {
  std::chrono::milliseconds por_endereco{5'000};
  std::chrono::milliseconds total{8'000};
  std::chrono::milliseconds minimo{1'000};
};

// The download's floor: a host that sends fewer than `taxa_minima` bytes per second over a
// `janela` ends it, checked as bytes arrive and on a timer while none do. A transfer that
// keeps the floor runs to its end, however long that takes (the artifact's limit bounds it).
struct RitmoDoDownload {
  std::uint32_t taxa_minima = 1024;
  std::chrono::seconds janela{15};
};

// The clock the check's total and the download's floor are measured on.
using Relogio = std::function<std::chrono::steady_clock::time_point()>;

struct Ajustes {
  ConfigAtualizador config;  // endpoints, public key, Windows install mode
  std::string versao_atual;
  std::string plataforma = "linux-x86_64";
  // The signature's trusted comment must read "<produto> <versao> <plataforma>" with the
  // manifest's version, so a signed artifact cannot be served under another label.
  std::string produto;
  std::uint64_t limite_do_artefato = LIMITE_DO_ARTEFATO;
  comum::http::Opcoes http;  // its read time-out (nothing arrives) also bounds the download
  PrazosDaVerificacao prazos;
  RitmoDoDownload ritmo;
  Relogio relogio;  // empty: std::chrono::steady_clock
  Comparador comparador;
  std::function<void()> antes_de_sair;  // the shell's clean-up
  FimDaInstalacao fim;
};

// Receives each downloaded piece's length and the announced length (Content-Length), if any.
using Progresso = std::function<void(std::size_t pedaco, std::optional<std::uint64_t> total)>;

class Atualizador {
 public:
  // Fails when the key, an endpoint, the version or a hook is unusable.
  static Resultado<Atualizador> montar(Ajustes ajustes);

  // The published release when the comparator calls it an update, nothing when not; an error
  // when no endpoint gave a usable manifest within the check's bounds (the text names each
  // endpoint's failure).
  Resultado<std::optional<Lancamento>> verificar();

  // Download, signature check, replacement and hand-over; on success the process ends and
  // this returns only when FimDaInstalacao::sair returns. Any failure leaves the running
  // executable as it was.
  Resultado<void> instalar(const Lancamento& lancamento, const Progresso& progresso);

  const Ajustes& ajustes() const { return a_; }

 private:
  Atualizador(Ajustes a, minisign::ChavePublica chave, Versao atual)
      : a_(std::move(a)), chave_(chave), atual_(std::move(atual)) {}
  Resultado<void> baixar(const Lancamento& l, const Progresso& progresso, comum::Substituicao& destino);
  std::chrono::steady_clock::time_point agora() const {
    return a_.relogio ? a_.relogio() : std::chrono::steady_clock::now();
  }

  Ajustes a_;
  minisign::ChavePublica chave_;
  Versao atual_;
};

// A release manifest's text: its version, notes and the platform's address (https) and
// signature (well formed); any other shape is an error.
Resultado<Lancamento> ler_manifesto(std::string_view texto, const std::string& plataforma);

// The name the new executable is written under, beside the running one, until its rename.
std::filesystem::path temporario_do_executavel(const std::filesystem::path& executavel);
// Removes what an install killed before its rename left under that name (a file, never a
// link or a folder); nothing else beside the executable is touched.
void limpar_instalacao_interrompida(const std::filesystem::path& executavel);

// Forks a child that waits until this process has ended, then runs `executavel` in a new
// session with every descriptor above standard error closed. Only the fork can fail here.
Resultado<void> iniciar_depois_de_sair(const std::filesystem::path& executavel);

}  // namespace casca::atualizador
