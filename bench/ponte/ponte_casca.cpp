// Bridge round trips through the real shell: a bench page in a real web view times a trivial
// command answered by the launcher's dispatcher, a 1 MiB byte reply, and a fetch of a static
// 1 MiB asset from the same shell, then hands the figures back through "fim".
//   dbus-run-session -- bench_ponte_casca [voltas]   (needs a display)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/contexto.hpp"
#include "app/despachante.hpp"
#include "casca/casca.hpp"
#include "comum/inicio.hpp"
#include "comum/json.hpp"

namespace bench_ponte {
const casca::TabelaDeAtivos& ativos();
}

int main(int argc, char** argv) {
  comum::iniciar_processo();
  const int voltas = argc > 1 ? std::atoi(argv[1]) : 300;
  if (voltas < 1) {
    std::fprintf(stderr, "uso: %s [voltas]\n", argv[0]);
    return 2;
  }

  casca::Contexto ctx;
  ctx.nome_produto = "Bancada da ponte";
  ctx.versao = "0.0.0";
  casca::ConfigJanela j;
  j.rotulo = "principal";
  j.titulo = "ponte";
  j.largura = 320;
  j.altura = 200;
  ctx.janelas.push_back(j);
  ctx.csp = app::politica_de_seguranca("https://api.teste");
  ctx.capacidade = app::capacidade_principal();
  ctx.ativos = &bench_ponte::ativos();

  const std::string mib(1 << 20, 'q');
  std::string resultados;
  casca::Casca* casca_ptr = nullptr;
  app::ContextoDeComandos comandos;
  comandos.janela = [&](const std::string& rotulo) { return casca_ptr->janela(rotulo); };

  casca::Montagem m;
  m.tratador = [&](const casca::Invocacao& inv, casca::ResolvedorPtr r) {
    if (inv.comando == "voltas") {
      r->json(std::to_string(voltas));
    } else if (inv.comando == "bytes_1mib") {
      r->bytes(mib);
    } else if (inv.comando == "fim") {
      resultados = inv.corpo;
      r->json("null");
      casca_ptr->sair(0);
    } else {
      return app::despachar_comando(inv, std::move(r), comandos);
    }
    return true;
  };

  auto c = casca::Casca::criar(std::move(m), std::move(ctx));
  if (!c) {
    std::fprintf(stderr, "a casca não abriu: %s\n", c.error().c_str());
    return 1;
  }
  casca_ptr = c->get();
  if (int codigo = (*c)->executar(); codigo != 0) return codigo;

  auto r = comum::ler_json(resultados);
  if (!r || !r->is_object() || r->contains("erro")) {
    std::fprintf(stderr, "a página falhou: %s\n", resultados.c_str());
    return 1;
  }
  for (const char* nome : {"comando trivial (modo_simulado)", "resposta de 1 MiB em bytes",
                           "referência: fetch de ativo estático de 1 MiB"}) {
    const comum::json& v = (*r)[nome];
    for (const char* k : {"n", "mediana", "p95", "media"})
      if (!v.contains(k) || !v[k].is_number()) {
        std::fprintf(stderr, "resultado incompleto: %s\n", resultados.c_str());
        return 1;
      }
    std::printf("%s\n  n=%d  mediana %.2f ms  p95 %.2f ms  média %.3f ms\n", nome, v["n"].get<int>(),
                v["mediana"].get<double>(), v["p95"].get<double>(), v["media"].get<double>());
  }
  return 0;
}
