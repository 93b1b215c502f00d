#include "app/servidor_local.hpp"

#include <sys/socket.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <span>
#include <string_view>
#include <thread>
#include <vector>

#include "comum/cripto.hpp"
#include "comum/json.hpp"
#include "comum/texto.hpp"
#include "comum/threads.hpp"
#include "comum/utf8.hpp"
#include "configuracao/configuracao.hpp"
#include "sistema/tcp.hpp"

namespace app {

namespace {

using Relogio = std::chrono::steady_clock;
using namespace std::string_view_literals;

constexpr int MAXIMO_CONEXOES = 8;
constexpr auto PRAZO_CABECA = std::chrono::seconds(3);
constexpr sistema::Milissegundos LIMITE_ESCRITA{2000};
constexpr std::size_t BLOCO_LEITURA = 1024;
constexpr std::size_t LIMITE_CABECA = 8192;
constexpr auto INTERVALO_BILHETE = std::chrono::seconds(3);

// Connections being served, counted before their thread starts.
std::atomic<int> conexoes_locais{0};

// Instant of the last ticket request that passed the secret check.
std::mutex trava_bilhete;
std::optional<Relogio::time_point> ultimo_bilhete_local;

constexpr auto PROIBIDO = "HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"sv;
constexpr auto NAO_ACHADO = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"sv;
constexpr auto MOSTRADA = "HTTP/1.1 204 No Content\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"sv;
constexpr auto DEMAIS = "HTTP/1.1 429 Too Many Requests\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"sv;
constexpr auto GATEWAY_RUIM = "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"sv;

std::vector<std::string_view> partir(std::string_view texto, std::string_view separador) {
  std::vector<std::string_view> pedacos;
  for (;;) {
    const auto p = texto.find(separador);
    pedacos.push_back(texto.substr(0, p));
    if (p == std::string_view::npos) return pedacos;
    texto.remove_prefix(p + separador.size());
  }
}

// The trimmed value of the first header line named `nome` (lower case), ignoring case.
std::optional<std::string> ler_cabecalho(std::span<const std::string_view> linhas, std::string_view nome) {
  for (const auto linha : linhas) {
    const auto dois_pontos = linha.find(':');
    if (dois_pontos == std::string_view::npos) continue;
    if (comum::iguais_sem_caixa_ascii(comum::aparar_ascii(linha.substr(0, dois_pontos)), nome))
      return std::string(comum::aparar_ascii(linha.substr(dois_pontos + 1)));
  }
  return std::nullopt;
}

// Whether a header line's name, trimmed, starts with `prefixo` (lower case), ignoring case.
bool tem_cabecalho_com_prefixo(std::span<const std::string_view> linhas, std::string_view prefixo) {
  for (const auto linha : linhas) {
    const auto dois_pontos = linha.find(':');
    if (dois_pontos == std::string_view::npos) continue;
    const auto nome = comum::aparar_ascii(linha.substr(0, dois_pontos));
    if (nome.size() >= prefixo.size() && comum::iguais_sem_caixa_ascii(nome.substr(0, prefixo.size()), prefixo))
      return true;
  }
  return false;
}

// A browser's request: a page's <img> or fetch without CORS sends no Origin, but always one of
// these. The second start sends only the request line and Host.
bool pedido_de_navegador(std::span<const std::string_view> linhas) {
  return ler_cabecalho(linhas, "origin") || ler_cabecalho(linhas, "referer") ||
         tem_cabecalho_com_prefixo(linhas, "sec-fetch-");
}

bool host_local(const std::optional<std::string>& host) {
  if (!host) return false;
  const auto porta = ":" + std::to_string(configuracao::atual().porta_local);
  for (const std::string& aceito :
       {std::string("127.0.0.1"), std::string("localhost"), "127.0.0.1" + porta, "localhost" + porta})
    if (comum::iguais_sem_caixa_ascii(*host, aceito)) return true;
  return false;
}

std::string bloco_cors(const std::optional<std::string>& origem, const FontesDoServidorLocal& fontes) {
  if (!origem) return {};
  for (const auto& site : fontes.origens_site)
    if (*origem == site)
      return "Access-Control-Allow-Origin: " + site +
             "\r\nAccess-Control-Allow-Private-Network: true\r\nVary: Origin\r\n";
  return {};
}

std::string resposta_json(std::string_view cors, const comum::json_ordenado& corpo) {
  const auto texto = comum::escrever_json(corpo);
  return "HTTP/1.1 200 OK\r\n" + std::string(cors) +
         "Content-Type: application/json\r\nCache-Control: no-store\r\nContent-Length: " +
         std::to_string(texto.size()) + "\r\nConnection: close\r\n\r\n" + texto;
}

std::string resposta_estado(std::string_view cors, const FontesDoServidorLocal& fontes) {
  comum::json_ordenado estado;
  estado["app"] = "quorvel-launcher";
  estado["jogo_aberto"] = fontes.jogo_rodando();
  estado["logado"] = fontes.nick_da_sessao().has_value();
  estado["nick"] = comum::ou_nulo(fontes.nick_da_sessao());
  estado["versao"] = fontes.versao;
  return resposta_json(cors, estado);
}

std::string rota_bilhete(const std::optional<std::string>& origem, const std::optional<std::string>& segredo_pedido,
                         const FontesDoServidorLocal& fontes) {
  // Only the game asks for tickets; a browser page always sends an origin.
  if (origem) return std::string(PROIBIDO);
  const auto segredo = fontes.segredo_de_lancamento();
  // An empty secret is never a secret: it would match an empty header.
  if (!segredo_pedido || !segredo || segredo->empty()) return std::string(PROIBIDO);
  if (!comum::iguais_tempo_constante(*segredo_pedido, *segredo)) return std::string(PROIBIDO);
  {
    std::lock_guard trava(trava_bilhete);
    const auto agora = fontes.agora ? fontes.agora() : Relogio::now();
    // Stored before the API is asked, so a failed request counts too.
    if (ultimo_bilhete_local &&
        std::chrono::duration_cast<std::chrono::seconds>(agora - *ultimo_bilhete_local) < INTERVALO_BILHETE)
      return std::string(DEMAIS);
    ultimo_bilhete_local = agora;
  }
  const auto bilhete = fontes.pedir_bilhete();
  if (!bilhete) return std::string(GATEWAY_RUIM);
  comum::json_ordenado corpo;
  corpo["bilhete"] = *bilhete;
  return resposta_json({}, corpo);
}

}  // namespace

std::optional<std::string> responder_cabeca(std::string_view bytes, const FontesDoServidorLocal& fontes) {
  // Only a whole head is judged: one cut at the cap (or by the peer) may have lost the very
  // headers that tell a browser's request apart.
  const auto fim_da_cabeca = bytes.find("\r\n\r\n");
  const bool inteira = fim_da_cabeca != std::string_view::npos && fim_da_cabeca + 4 <= LIMITE_CABECA;
  if (inteira) bytes = bytes.substr(0, fim_da_cabeca + 4);
  const auto texto = comum::utf8_com_substituicao(bytes);
  auto linhas = partir(texto, "\r\n");
  const auto pedacos = partir(linhas.front(), " ");
  if (pedacos.size() < 2 || pedacos[0].empty() || pedacos[1].empty()) return std::nullopt;
  if (!inteira) return std::string(PROIBIDO);
  const auto metodo = pedacos[0];
  const auto caminho = pedacos[1].substr(0, pedacos[1].find('?'));

  std::size_t fim = 1;
  while (fim < linhas.size() && !linhas[fim].empty()) ++fim;
  const std::span<const std::string_view> cabecalhos(linhas.data() + 1, fim - 1);
  const auto host = ler_cabecalho(cabecalhos, "host");
  const auto origem = ler_cabecalho(cabecalhos, "origin");
  const auto segredo = ler_cabecalho(cabecalhos, "x-quorvel-segredo");

  if (!host_local(host)) return std::string(PROIBIDO);
  if (metodo == "POST" && caminho == "/bilhete") return rota_bilhete(origem, segredo, fontes);
  if (metodo == "GET" && caminho == "/mostrar") {
    if (pedido_de_navegador(cabecalhos)) return std::string(PROIBIDO);
    fontes.mostrar_janela_na_thread_principal();
    return std::string(MOSTRADA);
  }
  if (metodo == "GET" && caminho == "/estado") return resposta_estado(bloco_cors(origem, fontes), fontes);
  if (metodo == "OPTIONS" && caminho == "/estado")
    return "HTTP/1.1 204 No Content\r\n" + bloco_cors(origem, fontes) +
           "Access-Control-Allow-Methods: GET\r\nAccess-Control-Max-Age: 600\r\nContent-Length: 0\r\n"
           "Connection: close\r\n\r\n";
  return std::string(NAO_ACHADO);
}

namespace {

// The head within the 3-second deadline, or nothing (error, time-out, deadline).
std::optional<std::string> ler_cabeca(int fd) {
  const auto prazo = Relogio::now() + PRAZO_CABECA;
  std::string cabeca;
  std::array<char, BLOCO_LEITURA> bloco{};
  for (;;) {
    const auto agora = Relogio::now();
    if (agora >= prazo) return std::nullopt;
    const auto n = sistema::ler_tcp(fd, bloco, std::chrono::ceil<sistema::Milissegundos>(prazo - agora));
    if (!n) return std::nullopt;
    if (*n == 0) return cabeca;
    cabeca.append(bloco.data(), *n);
    if (cabeca.find("\r\n\r\n") != std::string::npos || cabeca.size() >= LIMITE_CABECA) return cabeca;
  }
}

static_assert(OCUPADO.size() - OCUPADO.find("\r\n\r\n") - 4 == 41, "Content-Length of OCUPADO");

// Past the cap, on the accept thread: the busy answer, written without waiting (it fits an
// empty send buffer). What already arrived is read first, so the close ends the stream
// instead of resetting it under the answer.
void responder_ocupado(sistema::Descritor conexao) {
  std::array<char, BLOCO_LEITURA> descarte{};
  for (int i = 0; i < 8 && ::recv(conexao.fd(), descarte.data(), descarte.size(), MSG_DONTWAIT) > 0; ++i) {}
  (void)::send(conexao.fd(), OCUPADO.data(), OCUPADO.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
  sistema::encerrar_tcp(conexao);
}

void atender_conexao(sistema::Descritor conexao, std::shared_ptr<const FontesDoServidorLocal> fontes) {
  if (const auto cabeca = ler_cabeca(conexao.fd()))
    if (const auto resposta = responder_cabeca(*cabeca, *fontes))
      (void)sistema::escrever_tudo_tcp(conexao.fd(), *resposta, LIMITE_ESCRITA);
  sistema::encerrar_tcp(conexao);
  conexoes_locais.fetch_sub(1);
}

}  // namespace

void aceitar_conexoes(int escuta, std::shared_ptr<const FontesDoServidorLocal> fontes) {
  for (;;) {
    sistema::Descritor conexao(::accept4(escuta, nullptr, nullptr, SOCK_CLOEXEC));
    if (!conexao) {
      // A peer that gave up before the accept is routine; anything else (out of descriptors,
      // memory) would repeat at once, so wait a little before the next try.
      if (errno != EINTR && errno != ECONNABORTED) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      continue;
    }
    if (conexoes_locais.fetch_add(1) >= MAXIMO_CONEXOES) {
      conexoes_locais.fetch_sub(1);
      responder_ocupado(std::move(conexao));
      continue;
    }
    comum::iniciar_thread_solta(
        [conexao = std::move(conexao), fontes]() mutable { atender_conexao(std::move(conexao), fontes); });
  }
}

}  // namespace app
