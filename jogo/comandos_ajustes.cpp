/*
 * Joins the page's JSON to the preferences and game settings, looking up the data root again on
 * each call. Both save commands answer with the values the save returned, not with what the page
 * sent, so the page can show any corrections.
 */
#include "jogo/comandos_ajustes.hpp"

#include "configuracao/configuracao.hpp"
#include "jogo/config_jogo.hpp"
#include "jogo/preferencias.hpp"
#include "sistema/pasta_raiz.hpp"

namespace jogo::comandos {

std::string ler_preferencias() {
  return comum::escrever_json(preferencias_para_pagina(ler_arquivo_preferencias(sistema::pasta_raiz())));
}

std::expected<std::string, std::string> salvar_preferencias(const comum::json& mudanca) {
  auto p = aplicar_mudanca_preferencias(sistema::pasta_raiz(), mudanca);
  if (!p) return std::unexpected(p.error());
  return comum::escrever_json(preferencias_para_pagina(*p));
}

std::string ler_config_jogo() { return serializar_config_jogo(jogo::ler_config_jogo(sistema::pasta_raiz())); }

// Shape errors return before anything is written. The server address comes from the launcher's
// settings, not from the page.
std::expected<std::string, std::string> salvar_config_jogo(const comum::json& config) {
  auto c = config_jogo_de_json(config);
  if (!c) return std::unexpected(c.error());
  auto salvo = jogo::salvar_config_jogo(sistema::pasta_raiz(), *c, configuracao::atual().endereco_jogo());
  if (!salvo) return std::unexpected(salvo.error());
  return serializar_config_jogo(*salvo);
}

}  // namespace jogo::comandos
