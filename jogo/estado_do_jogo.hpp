#pragma once
// Process-wide state of the running game: read by the local endpoint, the commands and the
// option profiles; written only by the game launch and its watcher.
#include <atomic>

#include "comum/texto_protegido.hpp"

namespace jogo {

// True from just before the game process starts until its watcher sees it end.
extern std::atomic<bool> jogo_rodando;

// The secret of the running game's launch; never on disk, never sent to the page.
comum::TextoProtegido& segredo_de_lancamento();

}  // namespace jogo
