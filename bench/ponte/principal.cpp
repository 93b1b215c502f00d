// Every main-thread command of the table, and every one with a queue of its own (the saves',
// the icons'), at its body maximum: for each argument, bodies that fill the row's maximum with
// the costliest shapes of its type (a list of empty objects, of numbers, of texts; an object of
// many members; a text of escapes; a byte array), each sent through the launcher's dispatcher
// the way the shell does, timed until the dispatch returns (the main thread is held that long;
// a queued row answers later, and its answer is waited for untimed); among them, as many long
// texts as the row's count of values allows. Beside each, the reference: the same body read by
// the JSON parser alone.
//   build/bench/ponte/bench_principal [rounds]
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/despachante.hpp"
#include "comum/inicio.hpp"
#include "comum/json.hpp"

namespace {

// A row with a queue of its own (the saves') answers from the pool: the answer is waited for
// after the timed dispatch.
class Resolvedor : public casca::Resolvedor {
 public:
  void json(std::string t) override { guardar("json " + t.substr(0, 60)); }
  void bytes(std::string d) override { guardar("bytes (" + std::to_string(d.size()) + ")"); }
  void rejeitar(std::string t) override { guardar("recusa: " + t.substr(0, 60)); }
  std::string esperar() {
    std::unique_lock l(m_);
    cv_.wait(l, [&] { return pronta_; });
    return resposta_;
  }

 private:
  void guardar(std::string r) {
    std::lock_guard l(m_);
    resposta_ = std::move(r);
    pronta_ = true;
    cv_.notify_all();
  }
  std::mutex m_;
  std::condition_variable cv_;
  bool pronta_ = false;
  std::string resposta_;
};

using T = app::TipoDeArgumento;

// The smallest valid value of a type.
std::string minimo(T tipo) {
  switch (tipo) {
    case T::texto: return "\"a\"";
    case T::u32: return "0";
    case T::booleano: return "false";
    case T::bytes:
    case T::lista: return "[]";
    case T::objeto: return "{}";
    case T::valor: return "null";
  }
  return "null";
}

// `abre` + as many `item`s as fit in `espaco` (joined by commas) + `fecha`.
std::string repetido(const std::string& abre, const std::string& item, const std::string& fecha, std::size_t espaco) {
  std::string s = abre;
  while (s.size() + item.size() + 1 + fecha.size() <= espaco) {
    if (s.size() > abre.size()) s += ',';
    s += item;
  }
  return s + fecha;
}

struct Forma {
  std::string nome;
  std::string valor;
};

// As many texts as `n` values allow, together filling `espaco`; `chaves` makes them an object.
std::string textos_longos(std::size_t n, std::size_t espaco, bool chaves) {
  const std::size_t cada = espaco / n > 8 ? espaco / n - 8 : 1;
  std::string s = chaves ? "{" : "[";
  for (std::size_t i = 0; i < n; ++i) {
    std::string item =
        (chaves ? "\"" + std::to_string(i) + "\":" : std::string()) + "\"" + std::string(cada, 'x') + "\"";
    if (s.size() + item.size() + 2 > espaco) break;
    if (i) s += ',';
    s += item;
  }
  return s + (chaves ? "}" : "]");
}

// The costly shapes of one argument's value in `espaco` characters; `valores`, the most values
// the row takes.
std::vector<Forma> formas(const app::Argumento& arg, std::size_t espaco, std::size_t valores) {
  switch (arg.tipo) {
    case T::texto:
      return {{"texto de escapes", "\"" + repetido("", "\\u00e9", "", espaco - 2) + "\""},
              {"texto simples", "\"" + std::string(espaco - 2, 'a') + "\""}};
    case T::bytes: return {{"bytes", repetido("[", "255", "]", std::min(espaco, 4 * arg.maximo + 1))}};
    case T::u32: return {{"número", "4294967295"}};
    case T::booleano: return {{"booleano", "true"}};
    case T::lista:
    case T::objeto:
    case T::valor: {
      std::vector<Forma> f;
      if (arg.tipo != T::objeto) {
        f.push_back({"lista de {}", repetido("[", "{}", "]", espaco)});
        f.push_back({"lista de números", repetido("[", "0", "]", espaco)});
        f.push_back({"lista de textos", repetido("[", "\"\"", "]", espaco)});
        f.push_back({"lista de textos longos", textos_longos(valores - app::FOLGA_DE_VALORES - 8, espaco, false)});
      }
      if (arg.tipo != T::lista) {
        std::string o = "{";
        for (std::size_t i = 0;; ++i) {
          std::string m = "\"" + std::to_string(i) + "\":0";
          if (o.size() + m.size() + 2 > espaco) break;
          if (i) o += ',';
          o += m;
        }
        f.push_back({"objeto de membros", o + "}"});
        f.push_back({"objeto com lista de {}", repetido("{\"a\":[", "{}", "]}", espaco)});
        f.push_back({"objeto de textos longos", textos_longos(valores - app::FOLGA_DE_VALORES - 8, espaco, true)});
      }
      return f;
    }
  }
  return {};
}

double ms_desde(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

// Times `voltas` calls of one body and prints its line; keeps the slowest call seen.
struct Medidor {
  int voltas;
  app::ContextoDeComandos ctx;
  double pior = 0;
  std::string pior_de;

  void medir(const casca::Invocacao& inv, const std::string& forma) {
    std::vector<double> tempos, referencia;
    std::string resposta;
    for (int v = 0; v < voltas; ++v) {
      auto r = std::make_shared<Resolvedor>();
      const auto t = std::chrono::steady_clock::now();
      app::despachar_comando(inv, r, ctx);
      tempos.push_back(ms_desde(t));
      resposta = r->esperar();
      const auto t2 = std::chrono::steady_clock::now();
      auto j = comum::ler_json(inv.corpo);
      referencia.push_back(ms_desde(t2));
    }
    std::ranges::sort(tempos);
    std::ranges::sort(referencia);
    const double med = tempos[tempos.size() / 2], ref = referencia[referencia.size() / 2];
    std::printf("%-22s %-24s %9zu %11.2f %11.2f %7.2f  %s\n", inv.comando.c_str(), forma.c_str(), inv.corpo.size(), med,
                ref, ref > 0 ? med / ref : 0.0, resposta.c_str());
    if (tempos.back() > pior) {
      pior = tempos.back();
      pior_de = inv.comando + " (" + forma + ")";
    }
  }
};

int main(int argc, char** argv) {
  comum::iniciar_processo();
  const int voltas = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const auto dados = std::filesystem::temp_directory_path() / ("bench-principal-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dados);
  ::setenv("XDG_DATA_HOME", dados.c_str(), 1);
  Medidor medidor{.voltas = voltas, .ctx = {}, .pior = 0, .pior_de = {}};
  std::printf("%-22s %-24s %9s %11s %11s %7s\n", "comando", "forma", "bytes", "mediana ms", "ref. ms", "razão");
  for (const app::Comando& c : app::tabela_de_comandos()) {
    // A row with a queue of its own holds the main thread for its body's checks and hand-off.
    if ((c.modo != app::Modo::principal && !c.fila.definida()) || c.argumentos[0].chave.empty()) continue;
    casca::Invocacao inv{std::string(c.nome), "principal", "", {}};
    const std::size_t maximo = app::maximo_do_corpo(c, inv);
    for (std::size_t k = 0; k < c.argumentos.size() && !c.argumentos[k].chave.empty(); ++k) {
      // The others at their smallest; this one takes the rest of the body.
      std::string resto = "{";
      for (std::size_t o = 0; o < c.argumentos.size() && !c.argumentos[o].chave.empty(); ++o)
        if (o != k) resto += "\"" + std::string(c.argumentos[o].chave) + "\":" + minimo(c.argumentos[o].tipo) + ",";
      const std::string chave = "\"" + std::string(c.argumentos[k].chave) + "\":";
      const std::size_t espaco = maximo - resto.size() - chave.size() - 1;
      for (const Forma& f : formas(c.argumentos[k], espaco, app::maximo_de_valores(c))) {
        inv.corpo = resto + chave + f.valor + "}";
        medidor.medir(inv, f.nome);
      }
    }
  }
  // The largest real bodies: 12 looks with 20,000-byte skins, 10 full profiles, the settings
  // with 40 macros of 100 characters.
  std::string visuais = "{\"visuais\":[", perfis = "{\"perfis\":[", macros;
  for (int i = 0; i < 12; ++i)
    visuais += std::string(i ? "," : "") + "{\"nome\":\"Visual " + std::to_string(i) +
               "\",\"skin\":\"data:image/png;base64," + std::string(20000 - 22, 'A') + "\",\"capa\":\"" +
               std::string(32, 'c') + "\",\"asas\":\"" + std::string(32, 'a') + "\"}";
  std::string valores;
  for (int m = 0; m < 59; ++m)
    valores += std::string(m ? "," : "") + "\"modulo.m" + std::to_string(m) + "\":\"0123456789abcdef\"";
  for (int i = 0; i < 10; ++i)
    perfis += std::string(i ? "," : "") + "{\"nome\":\"Perfil " + std::to_string(i) + "\",\"valores\":{" + valores +
              "},\"opcoes\":{\"ao\":\"1\",\"viewDistance\":\"12\"}}";
  for (int i = 0; i < 40; ++i)
    macros += std::string(i ? "," : "") + "{\"tecla\":\"F" + std::to_string(i % 12 + 1) + "\",\"comando\":\"/" +
              std::string(99, 'x') + "\"}";
  const std::pair<const char*, std::string> reais[] = {
      {"salvar_visuais", visuais + "]}"},
      {"salvar_perfis", perfis + "]}"},
      {"salvar_config_jogo", "{\"config\":{\"modulos\":{\"fps\":true},\"macros\":[" + macros + "]}}"},
  };
  for (const auto& [comando, corpo] : reais)
    medidor.medir(casca::Invocacao{comando, "principal", corpo, {}}, "corpo real");
  std::printf("maior tempo de uma chamada: %.2f ms, %s\n", medidor.pior, medidor.pior_de.c_str());
  std::filesystem::remove_all(dados);
  return 0;
}
