#pragma once
// The pack converter: a pack made for a later game version becomes a ZIP in the 1.5.2
// layout, with the label of the version it came from and its share of the 1.5.2 block and
// item textures. Also the pack-analysis helpers the pack library shares with it.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "comum/json_fwd.hpp"
#include "comum/zip.hpp"

namespace texturas {

struct PacoteConvertido {
  std::string bytes;   // the new ZIP
  std::string origem;  // label of the version the pack came from
  std::uint32_t porcento = 0;
};

inline constexpr std::string_view ARQUIVOS_DEMAIS = "O pacote tem arquivos demais.";

// What a pack may demand. The defaults are the product's; tests lower them.
struct Limites {
  std::uint64_t entradas = 20'000;          // central directory, directories included
  std::uint64_t por_entrada = 64ull << 20;  // read (the declared size is only a first capacity)
  std::uint64_t total = 800ull << 20;       // all entries read, each once
  std::uint64_t pacote = 1ull << 30;        // the archive itself
  std::uint32_t quadros = 4'096;            // lines of one animation text
  std::uint64_t faixa = 256ull << 20;       // a decoded clock or compass strip
  int nivel_deflate = 1;                    // entries other than PNGs (those are stored)
};

enum class TipoFormato { Moderno, Antigo152, Antigo14, NaoEPacote };
struct Formato {
  TipoFormato tipo = TipoFormato::NaoEPacote;
  std::string raiz;  // prefix of the pack's entries inside the archive
  bool operator==(const Formato&) const = default;
};

enum class Nomenclatura { Antiga, Intermediaria, Nova };

struct PackMcmeta {
  std::uint32_t pack_format = 0;
  std::string descricao;
};

// `nome` is the name the pack came with; it only names the result when the pack has no
// description. Every failure is a Portuguese text for the user.
std::expected<PacoteConvertido, std::string> converter_pacote(std::string_view bytes, std::string_view nome,
                                                              const Limites& limites = {});
// The same for a pack file, read entry by entry through the archive's index.
std::expected<PacoteConvertido, std::string> converter_arquivo(const std::filesystem::path& arquivo,
                                                               std::string_view nome, const Limites& limites = {});

Formato detectar_formato(std::span<const std::string> nomes);
Formato detectar_formato(std::span<const std::string_view> nomes);
// detectar_formato one name at a time, for a reader that keeps no list of the names: `ver` each
// name in archive order; when `quer_segunda_volta`, `rever` each again in the same order; then
// `formato` is detectar_formato's answer over the same names.
class DeteccaoDeFormato {
 public:
  void ver(std::string_view nome);
  bool quer_segunda_volta() const;
  void rever(std::string_view nome);
  Formato formato() const;
  // The layout's root is the archive's top, whatever names follow: a pack.mcmeta at the top
  // roots any modern layout there, and then the first mark decides.
  bool raiz_vazia_certa() const { return mcmeta_ && mcmeta_->empty() && (moderno_ || (blocos_ && blocos_->empty())); }

 private:
  // The prefix before the first of each mark, and the shortest folders of pack.mcmeta and pack.txt.
  std::optional<std::string> moderno_, blocos_, itens_, mcmeta_, pack_txt_;
  bool terrain_ = false, pastas_152_ = false;
};
std::uint32_t porcentagem_152(std::span<const std::string> nomes, std::string_view raiz);
// Share of the 452 textures a 1.5.2 pack can hold, from how many were written (at most 100).
std::uint32_t porcento_de(std::uint64_t contagem);
PackMcmeta ler_pack_mcmeta(std::string_view bytes);
std::string texto_de_componente(const comum::json& valor);
std::string versao_do_formato(std::uint32_t pack_format);
std::string limpar_descricao(std::string_view texto);
// Animation text of one texture: its mcmeta (when the pack has one) and the frame count of
// its image; nothing when it is not animated.
std::optional<std::string> texto_de_animacao(std::optional<std::string_view> mcmeta, std::uint64_t quadros,
                                             std::string_view nome_152, std::uint32_t maximo_de_linhas = 4'096);
// Frames stacked in an image, from its PNG header (1 when it is not a square multiple).
std::uint64_t quadros_da_imagem(std::string_view png);

// The level an entry goes into a pack at: a PNG is stored (comum::zip::GUARDAR), as its
// image data are deflated already; anything else at `nivel`.
int nivel_da_entrada(std::string_view bytes, int nivel);

// Adds the entry unless its name was written already in this conversion, at nivel_da_entrada.
std::expected<bool, std::string> gravar_entrada_unica(comum::zip::Escritor& saida, std::set<std::string>& gravados,
                                                      std::string_view nome, std::string_view bytes, int nivel);
bool tem_subpasta(const std::set<std::string>& gravados);

}  // namespace texturas
