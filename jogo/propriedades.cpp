#include "jogo/propriedades.hpp"

#include <array>
#include <set>

namespace jogo {

namespace {

// Next line of the text: split at "\n", a "\r" right before it dropped, no empty last line.
bool proxima_linha(std::string_view& resto, std::string_view& linha) {
  if (resto.empty()) return false;
  size_t fim = resto.find('\n');
  if (fim == std::string_view::npos) {
    linha = resto;
    resto = {};
    return true;
  }
  linha = resto.substr(0, fim);
  if (!linha.empty() && linha.back() == '\r') linha.remove_suffix(1);
  resto.remove_prefix(fim + 1);
  return true;
}

// End of the text once trailing white space is dropped; a white space char right after an
// unpaired backslash is part of the text (the writer escaped it).
size_t fim_sem_espaco(std::string_view texto) {
  size_t fim = 0, pos = 0;
  bool escapado = false;
  while (pos < texto.size()) {
    char32_t c = proximo_codigo(texto, pos);
    if (escapado) {
      escapado = false;
      fim = pos;
    } else if (c == U'\\') {
      escapado = true;
      fim = pos;
    } else if (!espaco_unicode(c)) {
      fim = pos;
    }
  }
  return fim;
}

int valor_hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads the (up to) four characters after "\u" starting at `pos`; advances past them.
std::optional<char32_t> ler_escape_u(std::string_view t, size_t& pos) {
  size_t inicio = pos;
  for (int i = 0; i < 4 && pos < t.size(); ++i) proximo_codigo(t, pos);
  std::string_view digitos = t.substr(inicio, pos - inicio);
  if (!digitos.empty() && digitos[0] == '+') digitos.remove_prefix(1);
  if (digitos.empty()) return std::nullopt;
  char32_t n = 0;
  for (char c : digitos) {
    int d = valor_hex(c);
    if (d < 0) return std::nullopt;
    n = n * 16 + static_cast<char32_t>(d);
  }
  return n;
}

void anexar_unidade_u(std::string& saida, unsigned unidade) {
  static constexpr char HEX[] = "0123456789abcdef";
  saida += "\\u";
  for (int d = 3; d >= 0; --d) saida += HEX[(unidade >> (4 * d)) & 0xF];
}

}  // namespace

MapaDePropriedades ler_properties(std::string_view texto) {
  MapaDePropriedades mapa;
  std::string_view resto = texto, linha;
  while (proxima_linha(resto, linha)) {
    linha = aparar_inicio(linha);
    if (linha.empty() || linha[0] == '#' || linha[0] == '!') continue;
    size_t sep = std::string_view::npos;
    bool escapado = false;
    for (size_t i = 0; i < linha.size(); ++i) {
      char c = linha[i];
      if (escapado) escapado = false;
      else if (c == ':' || c == '=') {
        sep = i;
        break;
      } else if (c == '\\') escapado = true;
    }
    std::string_view chave = sep == std::string_view::npos ? linha : linha.substr(0, sep);
    std::string_view valor = sep == std::string_view::npos ? std::string_view{} : aparar_inicio(linha.substr(sep + 1));
    chave = chave.substr(0, fim_sem_espaco(chave));
    mapa.insert_or_assign(desescapar_properties(chave), desescapar_properties(valor));
  }
  return mapa;
}

std::string desescapar_properties(std::string_view t) {
  std::string saida;
  saida.reserve(t.size());
  size_t i = 0;
  while (i < t.size()) {
    char c = t[i];
    if (c != '\\') {
      saida += c;
      ++i;
      continue;
    }
    if (i + 1 >= t.size()) break;  // a trailing backslash is dropped
    char e = t[i + 1];
    i += 2;
    switch (e) {
      case 't': saida += '\t'; break;
      case 'n': saida += '\n'; break;
      case 'r': saida += '\r'; break;
      case 'f': saida += '\f'; break;
      case 'u': {
        auto n = ler_escape_u(t, i);
        if (!n) break;
        if (*n >= 0xD800 && *n <= 0xDBFF) {
          if (i + 1 < t.size() && t[i] == '\\' && t[i + 1] == 'u') {
            size_t j = i + 2;
            auto baixo = ler_escape_u(t, j);
            if (baixo && *baixo >= 0xDC00 && *baixo <= 0xDFFF) {
              anexar_utf8(saida, 0x10000 + ((*n - 0xD800) << 10) + (*baixo - 0xDC00));
              i = j;
            }
          }
        } else if (*n < 0xDC00 || *n > 0xDFFF) {
          anexar_utf8(saida, *n);
        }
        break;
      }
      default: saida += e; break;
    }
  }
  return saida;
}

std::string escapar_properties(std::string_view texto, Parte parte) {
  std::string saida;
  saida.reserve(texto.size() + 8);
  size_t pos = 0;
  while (pos < texto.size()) {
    bool primeiro = pos == 0;
    char32_t c = proximo_codigo(texto, pos);
    if (c == ' ') {
      if (parte == Parte::chave || primeiro) saida += '\\';
      saida += ' ';
    } else if (c == '!' || c == '#' || c == ':' || c == '=' || c == '\\') {
      saida += '\\';
      saida += static_cast<char>(c);
    } else if (c > 0x20 && c <= 0x7E) {
      saida += static_cast<char>(c);
    } else if (c > 0xFFFF) {
      char32_t v = c - 0x10000;
      anexar_unidade_u(saida, 0xD800 + static_cast<unsigned>(v >> 10));
      anexar_unidade_u(saida, 0xDC00 + static_cast<unsigned>(v & 0x3FF));
    } else {
      anexar_unidade_u(saida, static_cast<unsigned>(c));
    }
  }
  return saida;
}

std::string mesclar_linhas(std::string_view texto, char sep, const std::map<std::string, std::string>& novos) {
  std::string saida;
  saida.reserve(texto.size() + 64);
  std::set<std::string_view> escritas;
  std::string_view resto = texto, linha;
  while (proxima_linha(resto, linha)) {
    size_t p = linha.find(sep);
    if (!linha.empty() && linha[0] != '#' && p != std::string_view::npos) {
      std::string_view chave = aparar(linha.substr(0, p));
      if (auto it = novos.find(std::string(chave)); it != novos.end()) {
        saida.append(it->first).append(1, sep).append(it->second).append(1, '\n');
        escritas.insert(it->first);
        continue;
      }
    }
    saida.append(linha).append(1, '\n');
  }
  for (auto& [chave, valor] : novos)
    if (!escritas.contains(chave)) saida.append(chave).append(1, sep).append(valor).append(1, '\n');
  return saida;
}

bool opcao_de_perfil_valida(std::string_view chave) {
  static constexpr std::array<std::string_view, 7> OPCOES = {"ao",          "clouds",       "fpsLimit",     "particles",
                                                             "enableVsync", "viewDistance", "fancyGraphics"};
  for (auto o : OPCOES)
    if (o == chave) return true;
  return false;
}

bool valor_de_opcao_valido(std::string_view valor) {
  if (valor.size() > 16) return false;
  for (char c : valor) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::optional<std::pair<std::string, std::string>> LeitorDeOpcoesPendentes::ler_opcoes_pendentes() {
  std::string_view linha;
  while (proxima_linha(resto_, linha)) {
    size_t p = linha.find(':');
    if (p == std::string_view::npos) continue;
    std::string_view chave = linha.substr(0, p), valor = linha.substr(p + 1);
    if (opcao_de_perfil_valida(chave) && valor_de_opcao_valido(valor))
      return std::pair{std::string(chave), std::string(valor)};
  }
  return std::nullopt;
}

}  // namespace jogo
