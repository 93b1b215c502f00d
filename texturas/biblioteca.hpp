#pragma once
// The launcher's view of the game's texturepacks folder: listing and inspecting packs,
// their icons, the selected pack (textura.properties for the agent, the skin: line of
// options.txt for the game), deleting packs and the conversion records texturas.json.
// Every pack name from the page passes nome_de_pacote_valido before it reaches the disk.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "comum/json_fwd.hpp"
#include "sistema/raiz.hpp"

namespace texturas {

struct Info {
  std::string origem;
  std::uint32_t porcento = 0;
  bool operator==(const Info&) const = default;
};
using Registros = std::map<std::string, Info>;

struct Pacote {
  std::string arquivo;
  std::string nome;
  std::string descricao;
  std::string origem;
  std::uint32_t porcento = 0;
  std::uint32_t resolucao = 0;
  std::uint64_t tamanho = 0;
  bool pasta = false;
  bool tem_icone = false;
  bool precisa_converter = false;
  std::string problema;
  bool operator==(const Pacote&) const = default;
};

struct Listagem {
  std::string ativo;
  std::vector<Pacote> pacotes;
};

inline constexpr std::size_t MAX_PACOTES = 200;
inline constexpr std::size_t MAX_NOMES_DE_PASTA = 50'000;
inline constexpr std::uint64_t MAX_PACK_MCMETA = 65'536;
inline constexpr std::uint64_t MAX_PACK_TXT = 4'096;
inline constexpr std::uint64_t MAX_PEDRA = 64ull << 20;
inline constexpr std::uint64_t MAX_ICONE = 2ull << 20;

inline constexpr std::string_view PROBLEMA_ABRIR = "Não consegui abrir esse arquivo.";
inline constexpr std::string_view PROBLEMA_14 = "Pacote da 1.4 ou anterior: esse formato não funciona na 1.5.2.";
inline constexpr std::string_view PROBLEMA_NAO_E_PACOTE = "Não parece um pacote de textura.";
inline constexpr std::string_view PACOTE_SUMIU = "Esse pacote não está mais na pasta.";
inline constexpr std::string_view CONVERTA_ANTES = "Converta esse pacote antes de usar.";
inline constexpr std::string_view NOME_INVALIDO = "Nome inválido.";
inline constexpr std::string_view NAO_APAGUEI =
    "Não consegui apagar. Se o jogo estiver usando esse pacote, feche o jogo e tente de novo.";

// 1 to 120 bytes, not starting with '.', none of / \ : * ? " < > |, no "..", no C0 or DEL
// (a line feed would add lines to options.txt), and not the originals folder.
bool nome_de_pacote_valido(std::string_view nome);
// The display name: a folder's own name; a file's without its trailing ".zip", then ".ZIP".
std::string nome_de_exibicao(std::string_view arquivo, bool pasta);

// A pack opened for reading: its entry names ('/' separators) and a way to read them.
class FontePacote {
 public:
  static std::expected<FontePacote, std::string> abrir(const std::filesystem::path& caminho);
  FontePacote(FontePacote&&) noexcept;
  FontePacote& operator=(FontePacote&&) noexcept;
  ~FontePacote();

  const std::vector<std::string>& nomes() const;
  bool tem(std::string_view nome) const;
  // Nothing when absent, larger than `limite`, or unreadable. `ate` bytes at most are read
  // (the whole entry by default).
  std::optional<std::string> ler(std::string_view nome, std::uint64_t limite,
                                 std::optional<std::uint64_t> ate = std::nullopt) const;

 private:
  struct Estado;
  explicit FontePacote(std::unique_ptr<Estado> e);
  std::unique_ptr<Estado> e_;
};

// "<o_que> <path>: <the player's words for erro>" (comum::recusa_de_arquivo).
std::string erro_do_sistema(std::string_view o_que, const std::filesystem::path& p, int erro);

// Walks a pack folder depth first without following symbolic links; only regular files are
// handed over (relative path with '/', full path, the size the walk saw). `visitar` returns
// false to stop. A folder that cannot be listed fails with the system's text.
std::expected<void, std::string> percorrer_pasta(
    const std::filesystem::path& pasta,
    const std::function<bool(const std::string& relativo, const std::filesystem::path& caminho, std::uint64_t tamanho)>&
        visitar);

// The hidden name of a pack being written in `pasta`: "." + the pack's name + "." + a number
// of its own (process id, "-", counter) + ".parcial". Held while the object lives, so that
// apagar_textura leaves it alone.
class TemporarioDePacote {
 public:
  TemporarioDePacote(const std::filesystem::path& pasta, std::string_view nome);
  TemporarioDePacote(const TemporarioDePacote&) = delete;
  TemporarioDePacote& operator=(const TemporarioDePacote&) = delete;
  ~TemporarioDePacote();
  const std::filesystem::path& caminho() const { return caminho_; }

 private:
  std::filesystem::path caminho_;
};
// Whether a name in texturepacks is such a temporary; with `de`, only one of the pack `de`.
bool e_temporario_de_pacote(std::string_view nome, std::optional<std::string_view> de = std::nullopt);

Listagem listar_texturas(const sistema::Raiz& raiz);
Pacote inspecionar_pacote(const sistema::Raiz& raiz, std::string_view arquivo, const Registros& registros);
// The pack's pack.png bytes, or the empty text. A ZIP pack's icon is read through its central
// directory alone, walked in place. Icons stay in memory (up to MAX_CACHE_DE_ICONES, the oldest
// dropped first) by file name, size and modification time, and a folder pack's also by its icon
// file's. Safe from any thread.
inline constexpr std::uint64_t MAX_CACHE_DE_ICONES = 16ull << 20;
inline constexpr std::ptrdiff_t LEITURAS_DE_ICONE_JUNTAS = 4;
std::string icone_textura(const sistema::Raiz& raiz, std::string_view arquivo);
// Runs `trabalho` (an icone_textura call and its answer) on the blocking pool, at most
// LEITURAS_DE_ICONE_JUNTAS at once: the bound of the panel's icon reads. The others wait in a
// queue, holding no thread each while the panel asks for every pack's icon together.
void na_fila_de_icones(std::move_only_function<void()> trabalho);
// For tests: every call of na_fila_de_icones calls `espera` first (empty: none), so a test can
// hold the icon reads there.
void segurar_leituras_de_icone(std::function<void()> espera);
// Calls waiting in the queue of na_fila_de_icones.
std::size_t icones_na_fila();
// Writes textura.properties and, with the game closed, the skin: line of options.txt. True
// when options.txt was rewritten. "" is the game's own textures.
std::expected<bool, std::string> aplicar_pacote(const sistema::Raiz& raiz, std::string_view arquivo, bool jogo_rodando);
std::string ler_pacote_ativo(const sistema::Raiz& raiz);
std::expected<void, std::string> apagar_textura(const sistema::Raiz& raiz, std::string_view arquivo, bool jogo_rodando);
std::expected<void, std::string> abrir_texturas(const sistema::Raiz& raiz);

// options.txt with every skin: line set to the value (appended when there is none).
std::string com_linha_skin(std::string_view options, std::string_view valor);

// texturas.json. A bad record is skipped; a missing or broken file gives no records.
Registros ler_texturas_json(const sistema::Raiz& raiz);
Registros registros_de_texto(std::string_view texto);
void guardar_info(Registros& registros, const std::string& arquivo, Info info);
std::expected<void, std::string> gravar_texturas_json(const sistema::Raiz& raiz, const Registros& registros);
// What an ended launcher may have left of this module: the hidden pack temporaries and the
// temporaries of texturas.json and textura.properties. Only for start-up, while nothing of this module runs.
void limpar_temporarios(const sistema::Raiz& raiz);
// Read, change and write back under one process-wide lock, so two conversions finishing
// together both keep their record. Write errors are ignored. Gives the records as written.
Registros mudar_registros(const sistema::Raiz& raiz, const std::function<void(Registros&)>& mudar);

comum::json_ordenado para_json(const Pacote& p);
comum::json_ordenado para_json(const Listagem& l);

}  // namespace texturas
