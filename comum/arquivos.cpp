#include "comum/arquivos.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace comum {

namespace {
std::string texto_de_erro(const char* acao, const fs::path& caminho, int erro) {
  return std::string(acao) + " " + caminho.string() + ": " + std::strerror(erro);
}

std::expected<void, std::string> gravar_todo(int fd, std::string_view dados, const fs::path& caminho) {
  const char* p = dados.data();
  size_t falta = dados.size();
  while (falta > 0) {
    ssize_t n = ::write(fd, p, falta);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(texto_de_erro("não foi possível gravar", caminho, errno));
    }
    p += n;
    falta -= static_cast<size_t>(n);
  }
  return {};
}
}  // namespace

std::expected<std::string, std::string> ler_arquivo(const fs::path& caminho) {
  int fd = ::open(caminho.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::unexpected(texto_de_erro("não foi possível ler", caminho, errno));
  std::string dados;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      int e = errno;
      ::close(fd);
      return std::unexpected(texto_de_erro("não foi possível ler", caminho, e));
    }
    if (n == 0) break;
    dados.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return dados;
}

std::expected<void, std::string> criar_pastas(const fs::path& pasta) {
  std::error_code ec;
  fs::create_directories(pasta, ec);
  if (ec) return std::unexpected("não foi possível criar " + pasta.string() + ": " + ec.message());
  return {};
}

std::expected<void, std::string> gravar_arquivo(const fs::path& caminho, std::string_view dados) {
  int fd = ::open(caminho.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return std::unexpected(texto_de_erro("não foi possível gravar", caminho, errno));
  auto r = gravar_todo(fd, dados, caminho);
  if (::close(fd) != 0 && r) return std::unexpected(texto_de_erro("não foi possível gravar", caminho, errno));
  return r;
}

std::expected<void, std::string> substituir_arquivo(const fs::path& destino, const fs::path& temporario,
                                                    std::string_view dados) {
  int fd = ::open(temporario.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return std::unexpected(texto_de_erro("não foi possível gravar", temporario, errno));
  auto r = gravar_todo(fd, dados, temporario);
  if (r && ::fsync(fd) != 0) r = std::unexpected(texto_de_erro("não foi possível gravar", temporario, errno));
  if (::close(fd) != 0 && r) r = std::unexpected(texto_de_erro("não foi possível gravar", temporario, errno));
  if (r && ::rename(temporario.c_str(), destino.c_str()) != 0)
    r = std::unexpected(texto_de_erro("não foi possível substituir", destino, errno));
  if (!r) ::unlink(temporario.c_str());
  return r;
}

std::vector<std::string> linhas_de_texto(std::string_view texto) {
  std::vector<std::string> linhas;
  size_t inicio = 0;
  while (inicio < texto.size()) {
    size_t fim = texto.find('\n', inicio);
    size_t corte = fim == std::string_view::npos ? texto.size() : fim;
    std::string_view linha = texto.substr(inicio, corte - inicio);
    if (fim != std::string_view::npos && !linha.empty() && linha.back() == '\r') linha.remove_suffix(1);
    linhas.emplace_back(linha);
    if (fim == std::string_view::npos) break;
    inicio = fim + 1;
  }
  return linhas;
}

std::expected<fs::path, std::string> caminho_do_executavel() {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return std::unexpected(ec.message());
  return p;
}

}  // namespace comum
