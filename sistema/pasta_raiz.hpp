#pragma once
#include <filesystem>

#include "sistema/raiz.hpp"

namespace sistema {

// The data root shared by the launcher, the game and the agent. Computed afresh at every
// call; never created or checked here: each writer creates the folders it needs.
//   1. $XDG_DATA_HOME/.quorvel, else $HOME/.local/share/.quorvel (the per-user data folder);
//   2. else "cliente" beside the executable;
//   3. else "cliente" relative to the working directory.
std::filesystem::path pasta_raiz();

// The layout of the data root computed now.
Raiz raiz_atual();

// The agent folder inside the data root.
std::filesystem::path pasta_agente();

}  // namespace sistema
