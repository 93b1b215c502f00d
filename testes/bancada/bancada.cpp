// quorvel-bancada: serves the page the launcher embeds over loopback HTTP, with the scripts the
// shell injects (window.__CASCA__, on this server's transport), so a headless browser drives
// the page against the launcher's command handler. Test program only.
//
//   quorvel-bancada [--porta N] [--versao V] [--referencia DIR]   prints "porta N" once it listens
//
// Routes: the embedded asset table, HTML with the shell's policy header and /__casca__.js (the
// shell's scripts) inserted before </head>; POST /__ipc/<comando> (the bridge; the shell's own
// commands under /__ipc/casca/, checked against the capability list and recorded);
// GET /__eventos (events as server-sent events); GET /__referencia/<arquivo> (files of
// --referencia, for benchmarks' reference pages); and for the tests: GET /__bancada/registro
// (each call as {comando, tamanho} with its arguments as `corpo` when they are JSON of at most
// 64 KiB, else the body's SHA-256 as `digesto`: bodies are never kept), GET /__bancada/recebidas
// (how many calls of the current key are in the record or held: a call is counted only once its
// entry is written), GET /__bancada/segurados (how many calls are held), GET
// /__bancada/em_andamento (how many calls are taken and not yet answered), POST
// /__bancada/principal {parada} (holds the main thread, where calls are recorded and run, until
// {parada: false} or limpar), POST /__bancada/emitir {evento, payload}, POST /__bancada/roteiro
// {comando: {json|bytes|rejeitar|segurar, caminho?}} (canned replies that win over the handler
// and over the shell's own commands, such as casca/abridor/open; bytes is a list of values or a
// size; segurar holds the call until POST /__bancada/soltar {comando, json|rejeitar|repassar},
// repassar handing it to the command's own handler then (for the shell's own, the bench's); with caminho, only the calls whose
// `caminho` argument is that text; null drops the script), POST /__bancada/limpar, and
// POST /__bancada/encerrar (limpar with a new invoke key, once the calls already taken have
// been answered).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/contexto.hpp"
#include "app/despachante.hpp"
#include "casca/ativos.hpp"
#include "casca/nucleo.hpp"
#include "casca/ponte.hpp"
#include "comum/cripto.hpp"
#include "comum/inicio.hpp"
#include "comum/json.hpp"
#include "sistema/aplicacao.hpp"

namespace {

using comum::json;

// ---- the record the tests read ----

struct Registro {
  std::mutex m;
  json invocacoes = json::array();
  json abertos = json::array();
  json janela = json::array();         // the shell's own window commands from the page
  json janela_nativa = json::array();  // casca::Janela operations made by the handler
  json aplicacao = json::array();      // sistema::Aplicacao calls other than events

  void anotar(json& lista, json item) {
    std::lock_guard l(m);
    lista.push_back(std::move(item));
  }
  std::string texto() {
    std::lock_guard l(m);
    return comum::escrever_json(json{{"invocacoes", invocacoes},
                                     {"abertos", abertos},
                                     {"janela", janela},
                                     {"janela_nativa", janela_nativa},
                                     {"aplicacao", aplicacao}});
  }
  void limpar() {
    std::lock_guard l(m);
    for (json* j : {&invocacoes, &abertos, &janela, &janela_nativa, &aplicacao}) *j = json::array();
  }
};
Registro registro;

// ---- the main thread: commands run here one at a time, as in the shell ----

class FilaPrincipal {
 public:
  FilaPrincipal() : t_([this] { rodar(); }) {}
  void postar(std::function<void()> fn) {
    {
      std::lock_guard l(m_);
      fila_.push_back(std::move(fn));
    }
    cv_.notify_one();
  }
  bool nesta_thread() const { return std::this_thread::get_id() == t_.get_id(); }

 private:
  void rodar() {
    for (;;) {
      std::function<void()> fn;
      {
        std::unique_lock l(m_);
        cv_.wait(l, [&] { return !fila_.empty(); });
        fn = std::move(fila_.front());
        fila_.pop_front();
      }
      fn();
    }
  }
  std::mutex m_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> fila_;
  std::thread t_;
};
FilaPrincipal* principal = nullptr;

// ---- events: every open /__eventos stream gets each one ----

std::mutex m_eventos;
std::vector<int> ouvintes;

bool enviar_tudo(int fd, std::string_view dados) {
  while (!dados.empty()) {
    ssize_t n = ::send(fd, dados.data(), dados.size(), MSG_NOSIGNAL);
    if (n <= 0) return false;
    dados.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

void emitir_evento(const std::string& evento, const json& payload) {
  std::string linha = "data: " + comum::escrever_json(json{{"event", evento}, {"payload", payload}}) + "\n\n";
  std::lock_guard l(m_eventos);
  std::erase_if(ouvintes, [&](int fd) {
    if (enviar_tudo(fd, linha)) return false;
    ::close(fd);
    return true;
  });
}

// ---- fakes of the shell's window and of the application ----

class JanelaFalsa final : public casca::Janela {
 public:
  casca::Resultado<double> fator_de_escala() override { return 1.0; }
  casca::Resultado<std::pair<std::uint32_t, std::uint32_t>> tamanho_interno_fisico() override {
    return std::pair{static_cast<std::uint32_t>(t_.largura), static_cast<std::uint32_t>(t_.altura)};
  }
  casca::Resultado<void> definir_tamanho_minimo(std::optional<casca::Tamanho> t) override {
    return anota("definir_tamanho_minimo", t ? json{t->largura, t->altura} : json());
  }
  casca::Resultado<void> definir_tamanho_maximo(std::optional<casca::Tamanho> t) override {
    return anota("definir_tamanho_maximo", t ? json{t->largura, t->altura} : json());
  }
  casca::Resultado<void> definir_redimensionavel(bool sim) override { return anota("definir_redimensionavel", sim); }
  casca::Resultado<void> definir_tamanho(casca::Tamanho t) override {
    t_ = t;
    return anota("definir_tamanho", json{t.largura, t.altura});
  }
  casca::Resultado<void> centralizar() override { return anota("centralizar", nullptr); }
  casca::Resultado<void> minimizar() override { return anota("minimizar", nullptr); }
  casca::Resultado<void> desminimizar() override { return anota("desminimizar", nullptr); }
  casca::Resultado<bool> maximizada() override { return maximizada_; }
  casca::Resultado<void> maximizar() override {
    maximizada_ = true;
    return anota("maximizar", nullptr);
  }
  casca::Resultado<void> desmaximizar() override {
    maximizada_ = false;
    return anota("desmaximizar", nullptr);
  }
  casca::Resultado<bool> visivel() override { return visivel_; }
  casca::Resultado<void> mostrar() override {
    visivel_ = true;
    return anota("mostrar", nullptr);
  }
  casca::Resultado<void> esconder() override {
    visivel_ = false;
    return anota("esconder", nullptr);
  }
  casca::Resultado<void> focar() override { return anota("focar", nullptr); }

 private:
  casca::Resultado<void> anota(const char* op, json args) {
    registro.anotar(registro.janela_nativa, json{{"op", op}, {"args", std::move(args)}});
    return {};
  }
  casca::Tamanho t_{300, 340};
  bool maximizada_ = false;
  bool visivel_ = true;
};

class AplicacaoFalsa final : public sistema::Aplicacao {
 public:
  bool emitir(const std::string& evento, const std::string& payload_json) override {
    auto p = comum::ler_json(payload_json);
    emitir_evento(evento, p ? *p : json());
    return true;
  }
  void mostrar_janela_principal() override { registro.anotar(registro.aplicacao, "mostrar_janela_principal"); }
  void definir_dica_bandeja(const std::string& texto) override {
    registro.anotar(registro.aplicacao, json{{"dica_bandeja", texto}});
  }
  bool executar_na_principal(std::function<void()> fn) override {
    principal->postar(std::move(fn));
    return true;
  }
  void executar_na_principal_e_esperar(std::function<void()> fn) override {
    if (principal->nesta_thread()) return fn();
    std::promise<void> feito;
    principal->postar([&] {
      fn();
      feito.set_value();
    });
    feito.get_future().wait();
  }
};

// ---- one answer to one invocation ----

struct Resposta {
  int status = 200;
  std::string tipo;
  std::string corpo;
  std::string csp;  // Content-Security-Policy header, when set

  Resposta() = default;
  Resposta(int s, std::string t, std::string c, std::string politica = {})
      : status(s), tipo(std::move(t)), corpo(std::move(c)), csp(std::move(politica)) {}
};

class ResolvedorBancada final : public casca::Resolvedor {
 public:
  void json(std::string texto) override { dar({200, "application/json", std::move(texto)}); }
  void bytes(std::string dados) override { dar({200, "application/octet-stream", std::move(dados)}); }
  void rejeitar(std::string texto) override { dar({400, "text/plain; charset=utf-8", std::move(texto)}); }

  Resposta esperar() {
    std::unique_lock l(m_);
    if (!cv_.wait_for(l, std::chrono::minutes(5), [&] { return r_.has_value(); }))
      return {504, "text/plain; charset=utf-8", "sem resposta do comando"};
    return *r_;
  }

 private:
  void dar(Resposta r) {
    {
      std::lock_guard l(m_);
      if (r_) return;
      r_ = std::move(r);
    }
    cv_.notify_all();
  }
  std::mutex m_;
  std::condition_variable cv_;
  std::optional<Resposta> r_;
};

std::mutex m_roteiro;
json roteiro = json::object();
// Calls held by a {"segurar": true} script until /__bancada/soltar answers them, with what
// they asked, so that one can still reach its own handler.
struct Segurado {
  casca::Invocacao inv;
  casca::ResolvedorPtr r;
};
std::multimap<std::string, Segurado> segurados;

// A script with a caminho applies only to the calls whose `caminho` argument is that text.
bool roteiro_vale(const json& c, const casca::Invocacao& inv) {
  if (!c.contains("caminho")) return true;
  auto args = comum::ler_json(inv.corpo);
  return args && args->is_object() && args->contains("caminho") && (*args)["caminho"] == c["caminho"];
}

JanelaFalsa janela_falsa;
AplicacaoFalsa aplicacao_falsa;
app::ContextoDeComandos contexto;

// Calls taken under the current key and already in the record (or held): the tests' barrier
// compares it with what their pages sent, so it never counts a call whose entry is not written.
std::atomic<long> recebidas{0};

// A canned reply for the call when the tests scripted one for it; false otherwise. `anotar` runs
// once the call is held, or before its reply leaves: a test that sees the count or has the reply
// finds the call in the record, and a held one among the held.
bool pelo_roteiro(const casca::Invocacao& inv, casca::ResolvedorPtr& r, const std::function<void()>& anotar) {
  std::lock_guard l(m_roteiro);
  auto it = roteiro.find(inv.comando);
  if (it == roteiro.end() || !roteiro_vale(*it, inv)) return false;
  const json& c = *it;
  if (c.value("segurar", false)) {
    segurados.emplace(inv.comando, Segurado{inv, std::move(r)});
    anotar();
    return true;
  }
  anotar();
  if (c.contains("rejeitar")) r->rejeitar(c["rejeitar"].get<std::string>());
  else if (c.contains("bytes")) {
    // A list of byte values, or a size for a reply of that many bytes (benchmarks).
    std::string dados;
    if (c["bytes"].is_array())
      for (auto& b : c["bytes"]) dados.push_back(static_cast<char>(b.get<int>()));
    else dados.assign(c["bytes"].get<size_t>(), 'q');
    r->bytes(std::move(dados));
  } else r->json(comum::escrever_json(c.value("json", json())));
  return true;
}

// On the main thread, as the shell runs every call; without the script, straight to the handler.
// A call with its note is recorded and counted there before any reply, once the script has held
// it: a test that has seen the count reads it in the record and can release it.
void rodar_na_principal(casca::Invocacao inv, casca::ResolvedorPtr r, bool com_roteiro,
                        std::optional<json> anotacao = std::nullopt) {
  principal->postar([inv = std::move(inv), r = std::move(r), com_roteiro, anotacao = std::move(anotacao)]() mutable {
    const auto anotar = [&] {
      if (!anotacao) return;
      registro.anotar(registro.invocacoes, std::move(*anotacao));
      anotacao.reset();
      ++recebidas;
    };
    bool conhecido;
    if (com_roteiro) {
      casca::ResolvedorPtr resolvedor = r;
      const bool roteirizado = pelo_roteiro(inv, resolvedor, anotar);
      anotar();
      conhecido = roteirizado || app::despachar_comando(inv, r, contexto);
    } else {
      conhecido = app::despachar_comando(inv, r, contexto);
    }
    if (!conhecido) r->rejeitar("comando desconhecido: " + inv.comando);
  });
}

// ---- HTTP ----

struct Pedido {
  std::string metodo, caminho;
  std::vector<std::pair<std::string, std::string>> cabecalhos;
  std::string corpo;
  bool corpo_excedido = false;  // longer than its command's maximum: read past, not kept
  std::optional<std::string> cabecalho(std::string_view n) const {
    for (auto& [k, v] : cabecalhos)
      if (k == n) return v;
    return std::nullopt;
  }
};

std::optional<Pedido> ler_pedido(int fd, std::string& buffer) {
  size_t fim;
  while ((fim = buffer.find("\r\n\r\n")) == std::string::npos) {
    if (buffer.size() > 65536) return std::nullopt;
    char b[16384];
    ssize_t n = ::recv(fd, b, sizeof b, 0);
    if (n <= 0) return std::nullopt;
    buffer.append(b, static_cast<size_t>(n));
  }
  Pedido p;
  std::istringstream cab(buffer.substr(0, fim));
  std::string linha;
  std::getline(cab, linha);
  std::istringstream primeira(linha);
  primeira >> p.metodo >> p.caminho;
  size_t tamanho = 0;
  while (std::getline(cab, linha)) {
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    auto dois = linha.find(':');
    if (dois == std::string::npos) continue;
    std::string k = linha.substr(0, dois), v = linha.substr(dois + 1);
    std::ranges::transform(k, k.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    v.erase(0, v.find_first_not_of(" \t"));
    if (k == "content-length") std::from_chars(v.data(), v.data() + v.size(), tamanho);
    p.cabecalhos.emplace_back(std::move(k), std::move(v));
  }
  buffer.erase(0, fim + 4);
  // A command's body over its maximum is read past as it arrives, as the shell stops reading it.
  if (p.metodo == "POST" && p.caminho.starts_with("/__ipc/")) {
    casca::Invocacao cabeca;
    cabeca.comando = p.caminho.substr(0, p.caminho.find('?')).substr(7);
    cabeca.cabecalhos = p.cabecalhos;
    if (tamanho > app::maximo_do_corpo(cabeca)) {
      p.corpo_excedido = true;
      size_t resto = tamanho;
      for (;;) {
        const size_t daqui = std::min(resto, buffer.size());
        buffer.erase(0, daqui);
        resto -= daqui;
        if (resto == 0) return p;
        char b[65536];
        ssize_t n = ::recv(fd, b, sizeof b, 0);
        if (n <= 0) return std::nullopt;
        buffer.append(b, static_cast<size_t>(n));
      }
    }
  }
  // Room for the whole body at once: growing by doubling would hold up to twice its size.
  if (buffer.size() < tamanho) buffer.reserve(tamanho);
  while (buffer.size() < tamanho) {
    char b[65536];
    ssize_t n = ::recv(fd, b, sizeof b, 0);
    if (n <= 0) return std::nullopt;
    buffer.append(b, static_cast<size_t>(n));
  }
  // The usual case, a body with nothing after it, moves instead of copying.
  if (buffer.size() == tamanho) {
    p.corpo = std::move(buffer);
    buffer.clear();
  } else {
    p.corpo = buffer.substr(0, tamanho);
    buffer.erase(0, tamanho);
  }
  return p;
}

bool responder(int fd, const Resposta& r) {
  std::string cab = "HTTP/1.1 " + std::to_string(r.status) + (r.status < 300 ? " OK" : " Erro") +
                    "\r\nContent-Type: " + r.tipo + "\r\nContent-Length: " + std::to_string(r.corpo.size()) +
                    (r.csp.empty() ? "" : "\r\nContent-Security-Policy: " + r.csp) +
                    "\r\nCache-Control: no-store\r\nConnection: keep-alive\r\n\r\n";
  return enviar_tudo(fd, cab) && enviar_tudo(fd, r.corpo);
}

// What the launcher's shell is built from: the embedded assets, the policy, the capability
// list and the version.
casca::Contexto contexto_da_casca;
// The invoke key, as the shell's, with the scripts that carry it and the policy that names
// their digests. POST /__bancada/encerrar makes a new one, so a page closed in one test cannot
// land a late call in the next.
struct Sessao {
  std::string chave;
  std::string scripts;
  std::string csp;
};
std::mutex m_sessao;
Sessao sessao;
Sessao sessao_atual() {
  std::lock_guard l(m_sessao);
  return sessao;
}
void nova_sessao() {
  Sessao s;
  s.chave = casca::nova_chave_de_invocacao();
  // The shell's scripts, with requests to this server's /__ipc and events from /__eventos.
  auto scripts =
      casca::scripts_da_casca(s.chave, contexto_da_casca.versao, contexto_da_casca.site, {"/__ipc", "/__eventos"});
  for (auto& linha : scripts) s.scripts += linha + "\n";
  s.csp = casca::csp_com_digestos(contexto_da_casca.csp, casca::digestos_de_scripts(scripts));
  std::lock_guard l(m_sessao);
  sessao = std::move(s);
}
// Calls not yet answered, held ones included, counted before their key is read.
std::atomic<int> em_andamento{0};
std::string pasta_referencia;

std::optional<std::string> ler_arquivo(const std::string& caminho) {
  std::ifstream f(caminho, std::ios::binary);
  if (!f) return std::nullopt;
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

bool caminho_seguro(const std::string& c) {
  if (c.empty() || c[0] != '/' || c.find("..") != std::string::npos || c.find("//") != std::string::npos) return false;
  return std::ranges::all_of(c, [](unsigned char ch) { return std::isalnum(ch) || std::strchr("/._-", ch); });
}

const Resposta NAO_ENCONTRADO{404, "text/plain; charset=utf-8", "não encontrado"};

// As the shell serves its asset scheme; the shell's scripts, which it injects at document
// start, come first in the head.
Resposta servir_ativo(std::string caminho) {
  if (caminho == "/") caminho = "/index.html";
  auto dados = casca::abrir_ativo(*contexto_da_casca.ativos, caminho);
  if (!dados) return NAO_ENCONTRADO;
  if (!caminho.ends_with(".html")) return {200, std::string(casca::tipo_de_conteudo(caminho)), std::move(*dados)};
  auto pos = dados->find("</head>");
  if (pos != std::string::npos) dados->insert(pos, "<script src=\"/__casca__.js\"></script>\n");
  return {200, std::string(casca::tipo_de_conteudo(caminho)), std::move(*dados), sessao_atual().csp};
}

Resposta servir_referencia(const std::string& caminho) {
  if (pasta_referencia.empty() || !caminho_seguro(caminho)) return NAO_ENCONTRADO;
  auto dados = ler_arquivo(pasta_referencia + caminho);
  if (!dados) return NAO_ENCONTRADO;
  return {200, std::string(casca::tipo_de_conteudo(caminho)), std::move(*dados)};
}

// The shell's own commands: the same capability check; the opener (after the shell's check of
// the address) and the window commands are recorded instead of done.
Resposta comando_da_casca(const casca::Invocacao& inv) {
  auto lido = casca::ler_comando_da_casca(contexto_da_casca.capacidade, inv);
  if (!lido) return {400, "text/plain; charset=utf-8", lido.error()};
  if (lido->grupo == "abridor" && lido->comando == "open") {
    if (!lido->args["url"].is_string()) return {400, "text/plain; charset=utf-8", "argumento url ausente"};
    const std::string url = lido->args["url"].get<std::string>();
    if (!casca::url_permitida(contexto_da_casca.padrao_abrir, url))
      return {400, "text/plain; charset=utf-8", "endereço não permitido: " + url};
    registro.anotar(registro.abertos, url);
  } else if (lido->grupo == "janela") {
    registro.anotar(registro.janela, json{{"comando", lido->comando}, {"args", lido->args}});
  } else if (lido->grupo == "app" && lido->comando == "version") {
    return {200, "application/json", comum::escrever_json(json(contexto_da_casca.versao))};
  }
  return {200, "application/json", "null"};
}

// What the record keeps of a call's body: its size, and the arguments when they are a small
// JSON text (every command's ordinary arguments); any other body only by its digest, so tests
// can send packs of hundreds of MB without the bench keeping them.
constexpr size_t MAXIMO_REGISTRADO = 64 * 1024;
json anotacao_da_chamada(const std::string& comando, const std::string& corpo) {
  json a{{"comando", comando}, {"tamanho", static_cast<std::uint64_t>(corpo.size())}};
  if (corpo.size() <= MAXIMO_REGISTRADO)
    if (auto lido = comum::ler_json(corpo)) {
      a["corpo"] = std::move(*lido);
      return a;
    }
  a["digesto"] = comum::sha256_hex(corpo);
  return a;
}

Resposta invocar(Pedido& p, std::string comando) {
  // Counted before the key is read: a call that passes the check is always seen by encerrar.
  ++em_andamento;
  struct Fim {
    ~Fim() { --em_andamento; }
  } fim;
  if (p.cabecalho(std::string(casca::CABECALHO_CHAVE)) != sessao_atual().chave)
    return {403, "text/plain; charset=utf-8", "chave de invocação inválida"};
  casca::Invocacao inv;
  inv.comando = std::move(comando);
  inv.janela = "principal";
  inv.corpo = std::move(p.corpo);
  inv.corpo_excedido = p.corpo_excedido;
  for (auto& [k, v] : p.cabecalhos)
    if (k != casca::CABECALHO_CHAVE) inv.cabecalhos.emplace_back(k, v);
  // Counted once in the record (or held), so a test that has seen the count reads the call there.
  if (inv.comando.starts_with("casca/")) {
    // A scripted reply (a refusing or held opener) wins over the bench's own.
    auto r = std::make_shared<ResolvedorBancada>();
    casca::ResolvedorPtr dado = r;
    if (pelo_roteiro(inv, dado, [] { ++recebidas; })) return r->esperar();
    auto feito = comando_da_casca(inv);
    ++recebidas;
    return feito;
  }
  auto anotacao = anotacao_da_chamada(inv.comando, inv.corpo);
  auto r = std::make_shared<ResolvedorBancada>();
  rodar_na_principal(std::move(inv), r, true, std::move(anotacao));
  return r->esperar();
}

// The main thread held for a test (POST /__bancada/principal {parada: true}) until it lets go
// ({parada: false}) or the bench is cleaned: the calls taken meanwhile wait there, as behind a
// slow command on a loaded machine.
std::mutex m_parada;
std::condition_variable cv_parada;
std::shared_ptr<bool> parada;  // the hold in place, set to true when it lets go

void parar_principal() {
  auto solta = std::make_shared<bool>(false);
  {
    std::lock_guard l(m_parada);
    if (parada) return;
    parada = solta;
  }
  std::promise<void> presa;
  auto presa_ja = presa.get_future();
  principal->postar([&presa, solta] {
    presa.set_value();
    std::unique_lock l(m_parada);
    cv_parada.wait(l, [&] { return *solta; });
  });
  presa_ja.wait();
}

void seguir_principal() {
  {
    std::lock_guard l(m_parada);
    if (!parada) return;
    *parada = true;
    parada.reset();
  }
  cv_parada.notify_all();
}

void limpar_bancada() {
  seguir_principal();
  registro.limpar();
  std::lock_guard l(m_roteiro);
  roteiro = json::object();
  for (auto& [nome, segurado] : segurados) segurado.r->rejeitar("a bancada foi limpa");
  segurados.clear();
}

void atender(int fd) {
  std::string buffer;
  while (auto p = ler_pedido(fd, buffer)) {
    std::string caminho = p->caminho.substr(0, p->caminho.find('?'));
    Resposta r;
    if (p->metodo == "GET" && caminho == "/__eventos") {
      std::string cab = "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nCache-Control: no-store\r\n\r\n: ok\n\n";
      if (!enviar_tudo(fd, cab)) break;
      std::lock_guard l(m_eventos);
      ouvintes.push_back(fd);
      return;  // the stream stays open; emitir_evento writes to it
    } else if (p->metodo == "GET" && caminho == "/__casca__.js") {
      r = {200, "text/javascript; charset=utf-8", sessao_atual().scripts};
    } else if (p->metodo == "POST" && caminho.starts_with("/__ipc/")) {
      r = invocar(*p, caminho.substr(7));
    } else if (p->metodo == "GET" && caminho.starts_with("/__referencia/")) {
      r = servir_referencia(caminho.substr(13));
    } else if (p->metodo == "GET" && caminho == "/__bancada/recebidas") {
      r = {200, "application/json", comum::escrever_json(json(recebidas.load()))};
    } else if (p->metodo == "GET" && caminho == "/__bancada/em_andamento") {
      r = {200, "application/json", comum::escrever_json(json(em_andamento.load()))};
    } else if (p->metodo == "POST" && caminho == "/__bancada/principal") {
      auto j = comum::ler_json(p->corpo);
      if (j && j->is_object() && (*j)["parada"].is_boolean()) {
        if ((*j)["parada"].get<bool>()) parar_principal();
        else seguir_principal();
        r = {200, "application/json", "null"};
      } else {
        r = {400, "text/plain", "esperado {parada}"};
      }
    } else if (p->metodo == "GET" && caminho == "/__bancada/segurados") {
      std::lock_guard l(m_roteiro);
      r = {200, "application/json", comum::escrever_json(json(static_cast<std::int64_t>(segurados.size())))};
    } else if (p->metodo == "GET" && caminho == "/__bancada/registro") {
      r = {200, "application/json", registro.texto()};
    } else if (p->metodo == "POST" && caminho == "/__bancada/limpar") {
      limpar_bancada();
      r = {200, "application/json", "null"};
    } else if (p->metodo == "POST" && caminho == "/__bancada/encerrar") {
      // With no page open: calls under the old key are refused from here on, and the ones
      // already taken (the held ones let go) are waited for (bounded); what they wrote meanwhile
      // goes, and the count starts again, so none lands in the next test's record or count.
      nova_sessao();
      limpar_bancada();
      const auto prazo = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (em_andamento.load() > 0 && std::chrono::steady_clock::now() < prazo)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      registro.limpar();
      recebidas = 0;
      r = {200, "application/json", comum::escrever_json(json{{"em_andamento", em_andamento.load()}})};
    } else if (p->metodo == "POST" && caminho == "/__bancada/emitir") {
      auto j = comum::ler_json(p->corpo);
      if (j && j->is_object() && (*j)["evento"].is_string()) {
        emitir_evento((*j)["evento"].get<std::string>(), j->value("payload", json()));
        r = {200, "application/json", "null"};
      } else {
        r = {400, "text/plain", "esperado {evento, payload}"};
      }
    } else if (p->metodo == "POST" && caminho == "/__bancada/roteiro") {
      auto j = comum::ler_json(p->corpo);
      if (j && j->is_object()) {
        std::lock_guard l(m_roteiro);
        for (auto& [k, v] : j->items()) {
          if (v.is_null()) roteiro.erase(k);
          else roteiro[k] = v;
        }
        r = {200, "application/json", "null"};
      } else {
        r = {400, "text/plain", "esperado um objeto"};
      }
    } else if (p->metodo == "POST" && caminho == "/__bancada/soltar") {
      // {comando, json}, {comando, rejeitar} or {comando, repassar: true}: answers every held
      // call of that command, the last through its own handler, on the main thread as any call.
      auto j = comum::ler_json(p->corpo);
      if (j && j->is_object() && (*j)["comando"].is_string()) {
        std::lock_guard l(m_roteiro);
        auto [de, ate] = segurados.equal_range((*j)["comando"].get<std::string>());
        json soltos = static_cast<std::int64_t>(std::distance(de, ate));
        for (auto it = de; it != ate; ++it) {
          auto& [inv, resolvedor] = it->second;
          if (j->contains("rejeitar")) resolvedor->rejeitar((*j)["rejeitar"].get<std::string>());
          else if (j->value("repassar", false) && inv.comando.starts_with("casca/")) {
            // The shell's own command, as it would have run unscripted (an opener then records).
            auto feito = comando_da_casca(inv);
            if (feito.status == 200) resolvedor->json(std::move(feito.corpo));
            else resolvedor->rejeitar(std::move(feito.corpo));
          } else if (j->value("repassar", false)) rodar_na_principal(std::move(inv), resolvedor, false);
          else resolvedor->json(comum::escrever_json(j->value("json", json())));
        }
        segurados.erase(de, ate);
        r = {200, "application/json", comum::escrever_json(soltos)};
      } else {
        r = {400, "text/plain", "esperado {comando, json|rejeitar|repassar}"};
      }
    } else if (p->metodo == "GET") {
      r = servir_ativo(caminho);
    } else {
      r = {405, "text/plain", "metodo"};
    }
    if (!responder(fd, r)) break;
  }
  ::close(fd);
}

}  // namespace

int main(int argc, char** argv) {
  comum::iniciar_processo();
  contexto_da_casca = app::gerar_contexto();
  int porta = 0;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--porta") porta = std::atoi(argv[i + 1]);
    else if (a == "--versao") contexto_da_casca.versao = argv[i + 1];
    else if (a == "--referencia") pasta_referencia = argv[i + 1];
  }
  nova_sessao();

  static FilaPrincipal fila;
  principal = &fila;
  contexto.janela = [](const std::string& rotulo) -> casca::Janela* {
    return rotulo == "principal" ? &janela_falsa : nullptr;
  };
  contexto.aplicacao = &aplicacao_falsa;
  contexto.encerrar_launcher = [] { registro.anotar(registro.aplicacao, "encerrar_launcher"); };

  int escuta = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int um = 1;
  ::setsockopt(escuta, SOL_SOCKET, SO_REUSEADDR, &um, sizeof um);
  sockaddr_in end{};
  end.sin_family = AF_INET;
  end.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  end.sin_port = htons(static_cast<uint16_t>(porta));
  if (::bind(escuta, reinterpret_cast<sockaddr*>(&end), sizeof end) != 0 || ::listen(escuta, 128) != 0) {
    std::perror("quorvel-bancada");
    return 1;
  }
  socklen_t tam = sizeof end;
  ::getsockname(escuta, reinterpret_cast<sockaddr*>(&end), &tam);
  std::printf("porta %d\n", ntohs(end.sin_port));
  std::fflush(stdout);

  for (;;) {
    int fd = ::accept4(escuta, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    // Small replies go out at once instead of waiting for the peer's delayed ACK.
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &um, sizeof um);
    std::thread(atender, fd).detach();
  }
}
