#pragma once
// The data home of a bench run: the folder named by argument `indice`, or `padrao` under the
// system's temporary folder; emptied and made XDG_DATA_HOME, so the launcher's own code finds its
// data root inside it.
#include <cstdlib>
#include <filesystem>

inline std::filesystem::path pasta_de_dados(int argc, char** argv, int indice, const char* padrao) {
  const auto pasta =
      argc > indice ? std::filesystem::path(argv[indice]) : std::filesystem::temp_directory_path() / padrao;
  std::filesystem::remove_all(pasta);
  std::filesystem::create_directories(pasta);
  ::setenv("XDG_DATA_HOME", pasta.c_str(), 1);
  return pasta;
}
