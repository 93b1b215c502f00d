// An oversized argument through the bridge's body reading and the dispatcher: a body of about
// 76 MB (a JSON array of 19 million numbers under the command's first key; `salvar_skin` by
// default, or `salvar_visuais`, `renomear_skin`...), read the way the shell reads a request
// body and handed to the launcher's dispatcher, timed until its answer.
//   /usr/bin/time -v build/bench/ponte/bench_corpo_grande [MB] [command]   (peak memory from
//   time -v; the bench itself holds the body it sends, about MB of it)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/despachante.hpp"
#include "casca/nucleo.hpp"
#include "comum/inicio.hpp"

namespace {

class Resolvedor : public casca::Resolvedor {
 public:
  void json(std::string t) override { resposta = "json " + t; }
  void bytes(std::string d) override { resposta = "bytes (" + std::to_string(d.size()) + ")"; }
  void rejeitar(std::string t) override { resposta = "recusa: " + t; }
  std::string resposta;
};

}  // namespace

int main(int argc, char** argv) {
  comum::iniciar_processo();
  const double mb = argc > 1 ? std::atof(argv[1]) : 76;
  if (mb <= 0) {
    std::fprintf(stderr, "uso: %s [MB]\n", argv[0]);
    return 2;
  }
  const std::string comando = argc > 2 ? argv[2] : "salvar_skin";
  std::string chave = "x";
  for (const app::Comando& c : app::tabela_de_comandos())
    if (c.nome == comando && !c.argumentos[0].chave.empty()) chave = c.argumentos[0].chave;
  std::string enviado = "{\"" + chave + "\":[";
  const std::size_t alvo = static_cast<std::size_t>(mb * 1e6);
  enviado.reserve(alvo + 8);
  while (enviado.size() + 6 < alvo) enviado += "255,";
  enviado += "255]}";

  const auto inicio = std::chrono::steady_clock::now();
  casca::Invocacao inv{comando, "principal", "", {}};
  std::size_t lido = 0;
  auto corpo = casca::ler_corpo_ate(
      [&](char* destino, std::size_t n) -> std::ptrdiff_t {
        n = std::min(n, enviado.size() - lido);
        std::memcpy(destino, enviado.data() + lido, n);
        lido += n;
        return static_cast<std::ptrdiff_t>(n);
      },
      app::maximo_do_corpo(inv));
  if (corpo) inv.corpo = std::move(*corpo);
  else inv.corpo_excedido = true;
  auto r = std::make_shared<Resolvedor>();
  app::ContextoDeComandos ctx;
  app::despachar_comando(inv, r, ctx);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count();

  std::printf("corpo enviado: %zu bytes; lido: %zu bytes\n", enviado.size(), lido);
  std::printf("resposta: %s\n", r->resposta.c_str());
  std::printf("leitura e despacho: %.1f ms\n", ms);
  return 0;
}
