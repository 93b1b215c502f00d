// One install (or verify-only pass) from the fake vendor into a folder; prints wall time,
// counts and peak resident memory as one JSON line. Run through medir.sh.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>

#include "comum/arquivos.hpp"
#include "comum/inicio.hpp"
#include "comum/json.hpp"
#include "configuracao/configuracao.hpp"
#include "instalador/instalador.hpp"

// Times one instalar_cliente call, with progress ignored, and prints its outcome as JSON. Origins
// come from the current configuration, except that fornecedor.json under the first argument
// supplies the swap list. The exit code is 2 for a wrong argument count or unparsable JSON, 1 for
// a failed install and 0 otherwise.
int main(int argc, char** argv) {
  comum::iniciar_processo();
  if (argc != 3) {
    std::fprintf(stderr, "uso: bench_instalador PASTA_DA_REDE RAIZ\n");
    return 2;
  }
  using namespace instalador;
  auto o = origens_de(configuracao::atual(), plataforma_linux());
  auto f = comum::ler_json(comum::ler_arquivo(std::filesystem::path(argv[1]) / "fornecedor.json").value_or("{}"));
  if (!f) return 2;
  // The configured swaps must go first, or the loop would append to them.
  o.plataforma.trocas.clear();
  for (auto& t : (*f)["trocas"]["linux"])
    o.plataforma.trocas.push_back({t["nome_manifesto"], t["caminho_repositorio"], t["sha1"], t["tamanho"]});
  auto inicio = std::chrono::steady_clock::now();
  auto r = instalar_cliente(
      o, argv[2], [](const ProgressoInstalacao&) {}, opcoes_do_produto(configuracao::atual()),
      enderecos_do_jogo(configuracao::atual()));
  auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count();
  // On Linux ru_maxrss is in KiB and covers the whole process life, including the set-up before
  // the clock starts.
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  std::printf("{\"ok\":%s,\"total\":%u,\"baixados\":%u,\"ms\":%.1f,\"pico_kib\":%ld}\n", r.ok ? "true" : "false",
              r.total, r.baixados, ms, u.ru_maxrss);
  return r.ok ? 0 : 1;
}
