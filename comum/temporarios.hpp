#pragma once
// The suffixes of the temporaries written beside a file, named once for every writer and for
// the start-up clean-up that removes what a killed run left. They are the names earlier runs
// wrote, so what an older version left is still recognised.
#include <filesystem>
#include <string_view>

namespace comum {

// A file replaced whole through a rename: the launcher's settings and lists, the agent's
// exchange files, the wardrobe's, the desktop entry.
inline constexpr std::string_view SUFIXO_TEMPORARIO = ".tmp";
// The same, for the agent's archive and its config.properties, the installer's lists and
// unpacked natives, and the self-update's executable.
inline constexpr std::string_view SUFIXO_NOVO = ".novo";
// A file filled piece by piece before its rename: a download, a converted pack.
inline constexpr std::string_view SUFIXO_PARCIAL = ".parcial";
// Beside a file of the game's own (options.txt, servers.dat), a name that says whose it is.
inline constexpr std::string_view SUFIXO_DO_LAUNCHER = ".quorvel";

// `arquivo` with `sufixo` added to its name.
inline std::filesystem::path com_sufixo(std::filesystem::path arquivo, std::string_view sufixo) {
  arquivo += sufixo;
  return arquivo;
}

}  // namespace comum
