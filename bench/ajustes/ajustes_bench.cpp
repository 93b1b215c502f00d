// ler_config_jogo runs on every focus of the window, on the main thread: it must stay well
// under a millisecond for a realistic file. The reference is Java's own Properties.load of
// the same file, timed inside one JVM run after a warm-up.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "comum/arquivos.hpp"
#include "comum/inicio.hpp"
#include "jogo/config_jogo.hpp"

namespace {

namespace fs = std::filesystem;
// Set by preparar before the benchmarks run, shared by all of them, and deleted by main at the
// end.
fs::path raiz;
constexpr const char* SERVIDOR = "jogar.quorvel.com.br:25603";

jogo::ConfigJogo config_cheia() {
  jogo::ConfigJogo c;
  bool ligado = true;
  // The flag flips before it is stored, so the first module is off, the second on, the third off,
  // and so on: the file holds both values.
  for (auto nome : jogo::TABELA_MODULOS) c.modulos[std::string(nome)] = ligado = !ligado;
  // Twenty macros on keys A to T; i = 0 gives key "A" with "/g Olá pessoal: #0". The accented
  // letter, the colon and the hash exercise characters that the properties format may escape.
  for (int i = 0; i < 20; ++i)
    c.macros.push_back({std::string(1, static_cast<char>('A' + i)), "/g Ol\xC3\xA1 pessoal: #" + std::to_string(i)});
  c.autoclick = {"MOUSE5", "dir", 80};
  return c;
}

// An agent-written file: its header, HUD blocks, numeric choices, then the launcher's keys.
void preparar() {
  raiz = fs::temp_directory_path() / ("q-bench-ajustes-" + std::to_string(::getpid()));
  fs::create_directories(raiz / "quorvel");
  std::string agente =
      "#QuorvelCliente (gravado pelo jogo). O launcher le este arquivo.\n#Mon Jan 01 00:00:00 BRT 2024\n";
  for (auto bloco : {"info", "pocoes", "armadura", "keystrokes", "itens", "placar", "chat"})
    agente += std::string("hud.") + bloco + "=0.0125,0.5,1.25\n";
  for (auto k : {"entidades.distancia=64",  "npcs.distancia=32",    "blocos.distancia=48", "nomes.distancia=0",
                 "hologramas.distancia=48", "video.anisotropico=0", "video.antialias=4",   "cor.intensidade=1",
                 "contorno.cor=0",          "mira.estilo=1",        "mira.cor=1",          "dano.cor=2",
                 "particulas.tamanho=2",    "particulas.cor=0",     "padroes=4",           "freelook.tecla=R",
                 "placar.tecla=P",          "modulo.capas=1",       "modulo.skins=1",      "modulo.ping_tab=0"})
    agente += std::string(k) + "\n";
  (void)comum::gravar_arquivo(raiz / "quorvel" / "config.properties", agente);
  // Runs after the agent's lines are on disk, so that the launcher's keys join them in one file. A
  // failed save aborts, since timings of an incomplete file would mislead.
  if (!jogo::salvar_config_jogo(raiz, config_cheia(), SERVIDOR)) std::abort();
}

// Each iteration goes back to the file, so the time covers reading it as well as building the
// ConfigJogo.
void BM_ler_config_jogo(benchmark::State& s) {
  for (auto _ : s) benchmark::DoNotOptimize(jogo::ler_config_jogo(raiz));
}
BENCHMARK(BM_ler_config_jogo)->Unit(benchmark::kMicrosecond);

// The configuration is built once, outside the timing, and every iteration saves the same values
// over a file that already has them.
void BM_salvar_config_jogo(benchmark::State& s) {
  jogo::ConfigJogo c = config_cheia();
  for (auto _ : s) benchmark::DoNotOptimize(jogo::salvar_config_jogo(raiz, c, SERVIDOR));
}
BENCHMARK(BM_salvar_config_jogo)->Unit(benchmark::kMicrosecond);

// The file is read once before the loop, leaving only the parsing in the figure. Set beside
// BM_ler_config_jogo, it shows how much of that time is not parsing. The dereference relies on
// preparar having written the file.
void BM_ler_properties_em_memoria(benchmark::State& s) {
  std::string texto = *comum::ler_arquivo(raiz / "quorvel" / "config.properties");
  for (auto _ : s) benchmark::DoNotOptimize(jogo::ler_properties(texto));
}
BENCHMARK(BM_ler_properties_em_memoria)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  comum::iniciar_processo();
  preparar();
  fs::path arquivo = raiz / "quorvel" / "config.properties";
  std::cout << "arquivo: " << fs::file_size(arquivo) << " bytes, "
            << comum::linhas_de_texto(*comum::ler_arquivo(arquivo)).size() << " linhas\n";
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Java loads the very file the benchmarks used, in the state their last save left it, so this
  // must come before remove_all. The quotes keep paths with spaces as single arguments.
  std::string cmd = std::string("'") + QUORVEL_JAVA + "' -cp '" + QUORVEL_CLASSES_CARGA + "' CargaPropriedades '" +
                    arquivo.string() + "' 20000";
  int rc = std::system(cmd.c_str());
  fs::remove_all(raiz);
  // A failed Java reference makes the whole run fail, even though the C++ figures were already
  // printed.
  return rc == 0 ? 0 : 1;
}
