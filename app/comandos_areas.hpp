#pragma once
// Dispatcher handlers of the commands whose work lies in the subsystem modules.
#include "app/despachante.hpp"

namespace app::comandos {

// Account.
Resposta entrar(const Argumentos& a, ContextoDeComandos& ctx);
Resposta entrar_codigo(const Argumentos& a, ContextoDeComandos& ctx);
Resposta esquecer_desafio(const Argumentos& a, ContextoDeComandos& ctx);
Resposta sessao_ativa(const Argumentos& a, ContextoDeComandos& ctx);
Resposta eu(const Argumentos& a, ContextoDeComandos& ctx);
Resposta impressao_dispositivo(const Argumentos& a, ContextoDeComandos& ctx);
Resposta falha_de_login();
Resposta falha_de_eu();

// Game state and settings.
Resposta jogo_aberto(const Argumentos& a, ContextoDeComandos& ctx);
Resposta iniciar_jogo(const Argumentos& a, ContextoDeComandos& ctx);
Resposta ler_preferencias(const Argumentos& a, ContextoDeComandos& ctx);
Resposta salvar_preferencias(const Argumentos& a, ContextoDeComandos& ctx);
Resposta ler_config_jogo(const Argumentos& a, ContextoDeComandos& ctx);
Resposta salvar_config_jogo(const Argumentos& a, ContextoDeComandos& ctx);

// Game installation.
Resposta preparar_cliente(const Argumentos& a, ContextoDeComandos& ctx);
Resposta falha_de_preparar_cliente();
Resposta conferir_cliente(const Argumentos& a, ContextoDeComandos& ctx);

// The Play tab's public data; never an error towards the page.
Resposta estado_servidor(const Argumentos& a, ContextoDeComandos& ctx);
Resposta novidades(const Argumentos& a, ContextoDeComandos& ctx);
Resposta medir_servidor(const Argumentos& a, ContextoDeComandos& ctx);
Resposta falha_de_estado_servidor();
Resposta falha_de_novidades();
Resposta falha_de_medir_servidor();

// Self-update.
Resposta verificar_atualizacao(const Argumentos& a, ContextoDeComandos& ctx);
Resposta instalar_atualizacao(const Argumentos& a, ContextoDeComandos& ctx);

}  // namespace app::comandos
