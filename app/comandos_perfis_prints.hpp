#pragma once
// Dispatcher handlers of the option profiles and the screenshots (all main-thread commands).
#include "app/despachante.hpp"

namespace app::comandos {

Resposta perfil_atual(const Argumentos& a, ContextoDeComandos& ctx);
Resposta ler_perfis(const Argumentos& a, ContextoDeComandos& ctx);
Resposta salvar_perfis(const Argumentos& a, ContextoDeComandos& ctx);
Resposta aplicar_perfil(const Argumentos& a, ContextoDeComandos& ctx);

Resposta listar_prints(const Argumentos& a, ContextoDeComandos& ctx);
Resposta ler_print(const Argumentos& a, ContextoDeComandos& ctx);
Resposta abrir_prints(const Argumentos& a, ContextoDeComandos& ctx);
Resposta copiar_print(const Argumentos& a, ContextoDeComandos& ctx);

}  // namespace app::comandos
