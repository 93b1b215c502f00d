#include "instalador/caminhos.hpp"

#include "configuracao/configuracao.hpp"

namespace instalador {

Prefixos prefixos_permitidos(const configuracao::Configuracao& c) {
  Prefixos p;
  for (size_t i = 0; i < p.size(); ++i) p[i] = "https://" + c.hosts_fornecedor[i] + "/";
  return p;
}

bool utf8_valido(std::string_view t, bool modificado) {
  size_t i = 0;
  while (i < t.size()) {
    auto c = static_cast<unsigned char>(t[i]);
    size_t n;
    char32_t v;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (modificado && c == 0xC0 && i + 1 < t.size() && static_cast<unsigned char>(t[i + 1]) == 0x80) {
      i += 2;  // the game's two-byte NUL
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      n = 1, v = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      n = 2, v = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = 3, v = c & 0x07;
    } else {
      return false;
    }
    if (i + n >= t.size()) return false;
    for (size_t k = 1; k <= n; ++k) {
      auto d = static_cast<unsigned char>(t[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      v = (v << 6) | (d & 0x3F);
    }
    if ((n == 2 && v < 0x800) || (n == 3 && (v < 0x10000 || v > 0x10FFFF)) || (!modificado && v >= 0xD800 && v <= 0xDFFF))
      return false;
    i += n + 1;
  }
  return true;
}

bool url_permitida(const Prefixos& prefixos, std::string_view url) {
  if (!utf8_valido(url)) return false;
  if (url.find_first_of("@\\ \n\r") != std::string_view::npos) return false;
  for (auto& p : prefixos)
    if (!p.empty() && url.starts_with(p)) return true;
  return false;
}

std::optional<std::filesystem::path> caminho_relativo_seguro(std::string_view texto) {
  if (texto.empty() || texto.front() == '/') return std::nullopt;
  if (texto.find_first_of(std::string_view("\\:\0", 3)) != std::string_view::npos) return std::nullopt;
  std::filesystem::path p;
  size_t inicio = 0;
  while (true) {
    size_t fim = texto.find('/', inicio);
    auto seg = texto.substr(inicio, fim == std::string_view::npos ? std::string_view::npos : fim - inicio);
    if (seg.empty() || seg == "." || seg == "..") return std::nullopt;
    p /= std::string(seg);
    if (fim == std::string_view::npos) break;
    inicio = fim + 1;
  }
  return p;
}

std::string ultimo_segmento(std::string_view texto) {
  auto p = texto.find_last_of("/\\");
  auto seg = p == std::string_view::npos ? texto : texto.substr(p + 1);
  if (seg == "." || seg == "..") return {};
  return std::string(seg);
}

}  // namespace instalador
