#pragma once
// Text machinery of the plain-text settings shared with the game and the agent: the Java
// properties text of config.properties, the key-separator-value line merge used on
// options.txt and config.properties, and the pending-options file. Pure text functions.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "comum/utf8.hpp"

namespace jogo {

using comum::espaco_unicode;
std::string_view aparar_inicio(std::string_view texto);
std::string_view aparar_fim(std::string_view texto);
std::string_view aparar(std::string_view texto);

// The text with every invalid UTF-8 sequence replaced by U+FFFD.
std::string utf8_com_substituicao(std::string_view texto);

// Steps over the code points of UTF-8 text; an invalid sequence gives U+FFFD and moves one byte.
char32_t proximo_codigo(std::string_view texto, size_t& pos);
using comum::anexar_utf8;

using MapaDePropriedades = std::map<std::string, std::string>;

MapaDePropriedades ler_properties(std::string_view texto);
std::string desescapar_properties(std::string_view texto);

// Escapes one key or one value; the output is pure ASCII. Blanks are written as they are,
// except (as Java's own writer does, so that both readers agree) every blank of a key and
// the leading blank of a value, which get a backslash.
enum class Parte { chave, valor };
std::string escapar_properties(std::string_view texto, Parte parte = Parte::valor);

// Rewrites the "key<sep>value" lines whose trimmed key is in `novos`, then appends the keys
// not found, in key order. Every output line ends with "\n".
std::string mesclar_linhas(std::string_view texto, char sep, const std::map<std::string, std::string>& novos);

// The seven game options an option profile may carry, and the rule of their values.
bool opcao_de_perfil_valida(std::string_view chave);
bool valor_de_opcao_valido(std::string_view valor);

// Walks the lines of opcoes-pendentes.txt.
class LeitorDeOpcoesPendentes {
 public:
  explicit LeitorDeOpcoesPendentes(std::string_view texto) : resto_(texto) {}
  // The next valid (key, value) pair, or nothing at the end.
  std::optional<std::pair<std::string, std::string>> ler_opcoes_pendentes();

 private:
  std::string_view resto_;
};

}  // namespace jogo
