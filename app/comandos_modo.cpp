#include "app/comandos.hpp"
#include "comum/json.hpp"

namespace app::comandos {

// The page asks at start whether it runs in a simulated mode, which this program does not have.
Resposta modo_simulado(const Argumentos&, ContextoDeComandos&) { return Resposta::valor(comum::json(false)); }

// The support screen shows its staff tab bar only in a test version, which this program never is.
Resposta versao_de_teste(const Argumentos&, ContextoDeComandos&) { return Resposta::valor(comum::json(false)); }

}  // namespace app::comandos
