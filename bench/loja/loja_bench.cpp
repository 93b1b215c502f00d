// catalogo_loja through the real dispatcher over a 100-entry catalogue of the fake network,
// beside `curl | jq` fetching and filtering the same reply; then the latency of catalogo_loja
// while 0, 4 or 16 friends long polls (GET /amigos/escutar, held 25 s) occupy blocking
// threads: the pool grows, so the short command does not wait behind them.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "api/sessao.hpp"
#include "app/despachante.hpp"
#include "bench/principal_benchmark.hpp"
#include "configuracao/configuracao.hpp"
#include "testes/app/resolvedor.hpp"
#include "testes/rede-falsa/rede_falsa.hpp"

namespace {

using comum::json;

testes::RedeFalsa& rede() {
  static testes::RedeFalsa& r = [&]() -> testes::RedeFalsa& {
    auto& x = testes::rede_falsa();
    json produtos = json::array();
    for (int i = 0; i < 100; ++i)
      produtos.push_back({{"produto", "produto_" + std::to_string(i)},
                          {"categoria", i % 2 ? "booster" : "creditos"},
                          {"nome", "  Produto número " + std::to_string(i) + "  "},
                          {"descricao", "Uma descrição de tamanho médio, com acentuação e pontuação."},
                          {"preco", 1.005 + i}});
    if (!x.controle("catalogo", {{"produtos", produtos}})) std::abort();
    // A session of the fake network for the friends routes.
    if (!api::entrar_com_senha(configuracao::atual(), "ana@quorvel.test", "senha-da-ana").ok) std::abort();
    return x;
  }();
  return r;
}

app::ContextoDeComandos ctx;

void catalogo_loja(benchmark::State& s) {
  rede();
  for (auto _ : s) {
    auto r = teste::chamar(ctx, "catalogo_loja", "{}");
    if (r.conteudo.find("produto_99") == std::string::npos) s.SkipWithError("catálogo incompleto");
    benchmark::DoNotOptimize(r);
  }
}

void curl_jq(benchmark::State& s) {
  auto& r = rede();
  const std::string comando =
      "curl -s --compressed --noproxy '*' --cacert " + r.ca +
      " --connect-to api.quorvel.test:443:127.0.0.1:" + std::to_string(r.porta) +
      " https://api.quorvel.test/loja/catalogo | jq -c '{ok, aberta, produtos: [.produtos[:100][] "
      "| select(.preco > 0 and .preco <= 100000) | {produto, categoria, nome: (.nome | gsub(\"^\\\\s+|\\\\s+$\"; "
      "\"\")), "
      "descricao, centavos: (.preco * 100 | round)}]}' > /dev/null";
  for (auto _ : s)
    if (std::system(comando.c_str()) != 0) s.SkipWithError("curl | jq falhou");
}

// Long polls started before the timing; each holds a blocking thread until its 25 s end.
void com_escutas(benchmark::State& s) {
  rede();
  std::vector<std::shared_ptr<teste::Resolvedor>> escutas;
  for (int i = 0; i < s.range(0); ++i) {
    auto r = std::make_shared<teste::Resolvedor>();
    app::despachar_comando({.comando = "amigos",
                            .janela = "principal",
                            .corpo = R"({"metodo":"GET","caminho":"/amigos/escutar"})",
                            .cabecalhos = {}},
                           r, ctx);
    escutas.push_back(r);
  }
  for (auto _ : s) {
    auto r = teste::chamar(ctx, "catalogo_loja", "{}");
    benchmark::DoNotOptimize(r);
  }
  s.counters["escutas"] = static_cast<double>(s.range(0));
}

BENCHMARK(catalogo_loja)->Name("catalogo_loja_100_produtos")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(curl_jq)->Name("curl_jq_referencia")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(com_escutas)
    ->Name("catalogo_loja_com_escutas")
    ->Arg(0)
    ->Arg(4)
    ->Arg(16)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

QUORVEL_BENCHMARK_MAIN()
