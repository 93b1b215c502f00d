#include "app/instancia.hpp"

#include <fcntl.h>
#include <netdb.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <thread>

#include "comum/utf8.hpp"
#include "sistema/tcp.hpp"

namespace app {

namespace {

constexpr std::string_view MARCA = R"("app":"quorvel-launcher")";
constexpr std::size_t MAXIMO_RESPOSTA = 16384;
constexpr sistema::Milissegundos LIMITE_CONEXAO{800};
constexpr sistema::Milissegundos LIMITE_LEITURA{2000};
constexpr auto INTERVALO_DE_NOVA_TENTATIVA = std::chrono::milliseconds(250);
constexpr std::string_view OCUPADO_503 = "HTTP/1.1 503 ";

}  // namespace

int ligar_escuta(int porta) {
  if (porta < 0 || porta > 65535) return -1;
  addrinfo dicas{};
  dicas.ai_socktype = SOCK_STREAM;
  dicas.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV | AI_PASSIVE;
  addrinfo* lista = nullptr;
  if (::getaddrinfo("127.0.0.1", std::to_string(porta).c_str(), &dicas, &lista) != 0) return -1;
  int escuta = -1;
  for (const addrinfo* a = lista; a && escuta < 0; a = a->ai_next) {
    sistema::Descritor s(::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol));
    if (!s) continue;
    // On Linux this only lets a restarted launcher bind while the previous run's closed
    // connections linger in TIME_WAIT; a live listener still keeps the port to itself.
    const int um = 1;
    ::setsockopt(s.fd(), SOL_SOCKET, SO_REUSEADDR, &um, sizeof um);
    if (::bind(s.fd(), a->ai_addr, a->ai_addrlen) == 0 && ::listen(s.fd(), 128) == 0) escuta = s.soltar();
  }
  ::freeaddrinfo(lista);
  return escuta;
}

std::optional<std::string> consultar_instancia(std::string_view pedido, int porta) {
  auto conexao = sistema::conectar_tcp("127.0.0.1", porta, LIMITE_CONEXAO);
  if (!conexao) return std::nullopt;
  std::optional<std::string> resposta;
  if (sistema::escrever_tudo_tcp(conexao->fd(), pedido, std::nullopt)) {
    std::string lido;
    std::array<char, 4096> bloco{};
    for (;;) {
      const std::size_t cabe = std::min(bloco.size(), MAXIMO_RESPOSTA - lido.size());
      auto n = sistema::ler_tcp(conexao->fd(), std::span(bloco.data(), cabe), LIMITE_LEITURA);
      if (!n) break;  // even with bytes already read: no answer
      lido.append(bloco.data(), *n);
      if (*n == 0 || lido.size() >= MAXIMO_RESPOSTA) {
        if (comum::utf8_valido(lido)) resposta = std::move(lido);
        break;
      }
    }
  }
  return resposta;  // the socket closes here in every case
}

bool resposta_do_launcher(std::string_view resposta) { return resposta.find(MARCA) != std::string_view::npos; }

bool entregar_ao_launcher(int porta, std::chrono::milliseconds prazo) {
  const auto fim = std::chrono::steady_clock::now() + prazo;
  const auto ocupado = [](const std::optional<std::string>& r) { return !r || r->starts_with(OCUPADO_503); };
  const auto esperar = [&] {
    if (std::chrono::steady_clock::now() >= fim) return false;
    std::this_thread::sleep_for(INTERVALO_DE_NOVA_TENTATIVA);
    return true;
  };
  for (;;) {
    const auto estado = consultar_instancia(PEDIDO_ESTADO, porta);
    if (estado && resposta_do_launcher(*estado)) break;
    // Another program's answer: no launcher there.
    if (estado && !estado->empty()) return false;
    if (!esperar()) return false;
  }
  // The window is shown once the launcher has room for the request; the hand-over stands either way.
  while (ocupado(consultar_instancia(PEDIDO_MOSTRAR, porta)) && esperar()) {}
  return true;
}

bool travar_raiz(const std::filesystem::path& raiz) {
  // The root holds the remembered e-mail, the skins and the screenshots: its own account's only.
  std::error_code ec;
  if (raiz.has_parent_path()) std::filesystem::create_directories(raiz.parent_path(), ec);
  (void)::mkdir(raiz.c_str(), 0700);
  const int fd = ::open(raiz.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return true;  // a root that cannot be opened fails where it is written, with its own message
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    // Changed only once the lock is held, through the locked descriptor: the folder changed is the
    // one this run owns.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && (st.st_mode & 077) != 0) (void)::fchmod(fd, st.st_mode & 07700);
    return true;  // fd stays open: the lock lives with the process
  }
  const int erro = errno;
  ::close(fd);
  return erro != EWOULDBLOCK;
}

Inicio iniciar_instancia(const std::filesystem::path& raiz, int porta, std::chrono::milliseconds prazo) {
  if (travar_raiz(raiz)) {
    const int escuta = ligar_escuta(porta);
    return {.papel = Inicio::Papel::launcher, .escuta = escuta, .porta_ocupada = escuta < 0};
  }
  // The root's launcher runs without its endpoint when nothing holds the port.
  if (const int livre = ligar_escuta(porta); livre >= 0) {
    ::close(livre);
    return {.papel = Inicio::Papel::outro_dono};
  }
  return {.papel = entregar_ao_launcher(porta, prazo) ? Inicio::Papel::entregue : Inicio::Papel::outro_dono};
}

}  // namespace app
