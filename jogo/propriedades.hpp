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

// The settings code reads text through the general helpers, unqualified.
using comum::anexar_utf8;
using comum::aparar;
using comum::aparar_fim;
using comum::aparar_inicio;
using comum::espaco_unicode;
using comum::proximo_codigo;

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
