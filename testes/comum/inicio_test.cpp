#include "comum/inicio.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string ler(const fs::path& p) {
  std::ifstream f(p);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// A bench that starts differently from the launcher measures another program: the launcher's
// main, the page tests' bench and every bench that runs the launcher's code start with the same
// call, before anything else.
TEST(Inicio, TodoProgramaComecaComoOLauncher) {
  const fs::path fonte(QUORVEL_FONTE);
  // Programs that run none of the launcher's code in their own process.
  const std::map<std::string, std::string> de_fora = {
      {"bench/inicio/medir.cpp", "starts the launcher's own binary"},
      {"bench/inicio/minimo.cpp", "the reference program"},
      {"bench/agente/agente_bench.cpp", "starts only Java"},
  };
  std::vector<fs::path> programas = {fonte / "app/main.cpp", fonte / "testes/bancada/bancada.cpp"};
  for (auto& e : fs::recursive_directory_iterator(fonte / "bench"))
    if (e.path().extension() == ".cpp" && !de_fora.contains(e.path().lexically_relative(fonte).string()))
      programas.push_back(e.path());
  // The first statement of main, in a file or in the macro of the Google Benchmark programs.
  const std::regex main_(R"(\bint main\([^)]*\) \{[\s\\]*([^;]*;))");
  auto primeira = [&](const fs::path& p) {
    const std::string texto = ler(p);
    std::smatch m;
    return std::regex_search(texto, m, main_) ? std::optional<std::string>(m[1]) : std::nullopt;
  };
  EXPECT_EQ(primeira(fonte / "bench/principal_benchmark.hpp"), "comum::iniciar_processo();");
  int vistos = 0;
  for (auto& p : programas) {
    SCOPED_TRACE(p.lexically_relative(fonte).string());
    const std::string texto = ler(p);
    EXPECT_EQ(texto.find("BENCHMARK_MAIN();"), std::string::npos) << "QUORVEL_BENCHMARK_MAIN() starts as the launcher";
    if (texto.find("QUORVEL_BENCHMARK_MAIN()") != std::string::npos) {
      ++vistos;
      continue;
    }
    if (auto p1 = primeira(p)) {
      ++vistos;
      EXPECT_EQ(*p1, "comum::iniciar_processo();");
    } else {
      EXPECT_EQ(texto.find("main("), std::string::npos) << "a main the check does not read";
    }
  }
  // The launcher, the page tests' bench and the programs of bench/ (a new bench adds one).
  EXPECT_GE(vistos, 20);
}

}  // namespace
