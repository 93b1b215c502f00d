#pragma once
// The launcher preferences of this PC: preferencias.json in the data root.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "comum/json_fwd.hpp"
#include "sistema/raiz.hpp"

namespace jogo {

struct Preferencias {
  std::uint32_t versao = 1;
  bool migrado_do_navegador = false;
  std::optional<std::uint32_t> memoria_mb;
  std::optional<bool> trilho_recolhido;
  std::optional<bool> lembrar_email;
  std::optional<std::string> email;
  std::optional<std::string> skin_escolhida;
  std::map<std::string, std::string> config_jogo;  // backup of config.properties

  bool operator==(const Preferencias&) const = default;
};

bool email_valido(std::string_view texto);
bool skin_escolhida_valida(std::string_view texto);

Preferencias normalizar_preferencias(Preferencias p);

// The record from the text of preferencias.json; nothing when the text is not a valid record.
std::optional<Preferencias> preferencias_de_texto(std::string_view texto);
// Pretty JSON text, members in record order, no line end at the end.
std::string texto_de_preferencias(const Preferencias& p);
// All eight members with `config_jogo` always {}, as the page sees them.
comum::json_ordenado para_json(const Preferencias& p);

// Never fails: the defaults when the file is missing, unreadable or invalid.
Preferencias ler_arquivo_preferencias(const sistema::Raiz& raiz);
// Writes through preferencias.json.tmp and a rename; the error is the file system's text.
std::expected<void, std::string> gravar_arquivo_preferencias(const sistema::Raiz& raiz, const Preferencias& p);

// Applies the page's change (every member checked first, nothing written on a rejection)
// and gives the saved record.
std::expected<Preferencias, std::string> aplicar_mudanca_preferencias(const sistema::Raiz& raiz,
                                                                      const comum::json& mudanca);

}  // namespace jogo
