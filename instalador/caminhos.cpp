/*
 * Judges addresses and names by their text alone, without touching disk or network: prefixes built
 * from the settings feed the URL check, and names are split into segments or cut to their last
 * one.
 */
#include "instalador/caminhos.hpp"

#include "comum/utf8.hpp"
#include "configuracao/configuracao.hpp"

namespace instalador {

Prefixos prefixos_permitidos(const configuracao::Configuracao& c) {
  Prefixos p;
  for (size_t i = 0; i < p.size(); ++i) p[i] = "https://" + c.hosts_fornecedor[i] + "/";
  return p;
}

bool url_permitida(const Prefixos& prefixos, std::string_view url) {
  if (!comum::utf8_valido(url)) return false;
  if (url.find_first_of("@\\ \n\r") != std::string_view::npos) return false;
  // An empty prefix is skipped because every text starts with it, so it would let any URL through.
  for (auto& p : prefixos)
    if (!p.empty() && url.starts_with(p)) return true;
  return false;
}

std::optional<std::filesystem::path> caminho_relativo_seguro(std::string_view texto) {
  if (texto.empty() || texto.front() == '/') return std::nullopt;
  // The explicit length 3 keeps the NUL in the set; without it the view would end before it.
  if (texto.find_first_of(std::string_view("\\:\0", 3)) != std::string_view::npos) return std::nullopt;
  std::filesystem::path p;
  size_t inicio = 0;
  while (true) {
    size_t fim = texto.find('/', inicio);
    auto seg = texto.substr(inicio, fim == std::string_view::npos ? std::string_view::npos : fim - inicio);
    // "a//b" and "a/" both yield an empty segment and are refused whole, not normalised.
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
