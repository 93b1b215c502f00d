#pragma once
// Whole-file reads and writes, replace-by-rename, and text lines.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace comum {

namespace fs = std::filesystem;

// The words a player reads for a system error (an errno value): Portuguese, never the system's
// own text, which belongs in the diagnostic line only.
std::string palavras_do_erro(int erro);
// A refusal of work on a file, "<acao> <caminho>: <palavras_do_erro>"; the system's own text goes
// to the diagnostic line ([arquivos]), but for a missing file.
std::string recusa_de_arquivo(std::string_view acao, const fs::path& caminho, int erro);

// Reads the whole file. The error is a short Portuguese text naming the file.
std::expected<std::string, std::string> ler_arquivo(const fs::path& caminho);
// At most `maximo` bytes of the file, never through a link at its name.
std::expected<std::string, std::string> ler_arquivo_ate(const fs::path& caminho, std::uint64_t maximo);

// Creates the folder and its parents; the error names the folder.
std::expected<void, std::string> criar_pastas(const fs::path& pasta);

// Writes the whole file in place (created or truncated): a crash or a full disk can leave it
// empty, so only for files no reader relies on (tests' fixtures); others are replaced
// (Substituicao, substituir_arquivo).
std::expected<void, std::string> gravar_arquivo(const fs::path& caminho, std::string_view dados);

// When a replacement reaches the disk. `agora`: the temporary is flushed before the rename
// and the folder after it. `adiada`: neither; for a writer of many files that checks each of
// them again on its next run, and flushes them all at once at its end
// (descarregar_sistema_de_arquivos).
enum class Descarga { agora, adiada };

// What a replacement does with a link at the target's name. `seguir`, for the player's own
// files (a player may share one with another install through a link): the link stays and the
// file it finally names is replaced, through a temporary beside that file, named the same way
// (the target's name in it changed for that file's). `manter`, for the files the launcher owns
// (game files, the agent, an update, a pack put in place by concluir_sem_substituir): a link
// there is replaced by the new file, never written through.
enum class Enlace { seguir, manter };

// A replacement written piece by piece: the temporary is opened without following a link
// at its name, written, flushed to disk and only then renamed over the target (and the
// folder flushed), so after a crash the target is either the old file or the whole new one.
// The new file keeps the mode of the one it replaces (`modo` is for a file that was not
// there); a link at the target's name is taken as `enlace` says. An empty folder at the
// temporary's name is removed; one holding anything refuses the save. Every refusal names the
// target, never the temporary. Dropped before concluir, the temporary is removed.
class Substituicao {
 public:
  // errno of a failed open, beside its text.
  struct Erro {
    int codigo = 0;
    std::string texto;
  };
  static std::expected<Substituicao, Erro> abrir(fs::path destino, fs::path temporario, unsigned modo = 0644,
                                                 Enlace enlace = Enlace::manter);
  Substituicao(Substituicao&& o) noexcept;
  Substituicao& operator=(Substituicao&&) = delete;
  ~Substituicao();

  std::expected<void, std::string> gravar(std::string_view pedaco);
  // The temporary's descriptor, for reading it back or changing its mode before concluir.
  int descritor() const { return fd_; }
  // Flush (unless adiada), close and rename; the temporary is removed when any step fails.
  std::expected<void, std::string> concluir(Descarga descarga = Descarga::agora);
  // Flush, close and rename to the first of nome(1), nome(2), ... under which nothing exists,
  // never replacing anything (see renomear_sem_substituir). The name taken; nothing when
  // `nome` runs out first (the temporary is then removed, as on any failure).
  std::expected<std::optional<fs::path>, std::string> concluir_sem_substituir(
      const std::function<std::optional<fs::path>(int)>& nome);

 private:
  Substituicao(fs::path destino, fs::path arquivo, fs::path temporario, int fd)
      : destino_(std::move(destino)), arquivo_(std::move(arquivo)), temporario_(std::move(temporario)), fd_(fd) {}
  std::expected<void, std::string> fechar(Descarga descarga);
  fs::path destino_;  // the player's name for the file, which every refusal gives
  fs::path arquivo_;  // the file renamed over: destino_, or the file a link there names
  fs::path temporario_;
  int fd_ = -1;
  bool entregue_ = false;
};

#ifdef QUORVEL_TESTES
// Called with the target before each flush of a replacement (tests look at the thread).
void ao_descarregar_no_teste(std::function<void(const fs::path&)> f);
#endif

// Writes `temporario` whole, flushes it and renames it over `destino` (a Substituicao), so a
// reader never sees a half-written file. The temporary is removed when anything fails.
std::expected<void, std::string> substituir_arquivo(const fs::path& destino, const fs::path& temporario,
                                                    std::string_view dados, Enlace enlace = Enlace::manter);

// Flushes everything written to the file system that holds `pasta` (syncfs), in one call.
std::expected<void, std::string> descarregar_sistema_de_arquivos(const fs::path& pasta);

// Renames `de` to `para` only when nothing exists at `para`, in one step where the file system
// allows (renameat2 with RENAME_NOREPLACE; else a link and an unlink for a file, an exclusive
// mkdir and a rename onto it for a folder). False when `para` exists; errno on failure.
std::expected<bool, int> renomear_sem_substituir(const fs::path& de, const fs::path& para);

// Start-up clean-up of temporaries a killed run left: removes `caminho` when it is a regular
// file (never a link or a folder: an empty folder there is removed by the next save).
void apagar_temporario(const fs::path& caminho);
// The same for every regular file of `pasta` whose name ends with `sufixo` (and is longer),
// with `subpastas` also below it; links are never followed.
void apagar_temporarios(const fs::path& pasta, std::string_view sufixo, bool subpastas = false);

// Splits at each "\n"; a "\r" right before it is dropped. A final line without "\n" counts.
std::vector<std::string> linhas_de_texto(std::string_view texto);

// Path of the running executable, when it can be had.
std::expected<fs::path, std::string> caminho_do_executavel();

}  // namespace comum
