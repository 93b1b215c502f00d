// A pack file's central directory read straight from the file (the texture panel's icons): any
// bytes give the names or an error, and every entry reads or fails, never past what it declares.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>

#include "comum/zip.hpp"
#include "fuzz/alvo.hpp"

QUORVEL_ALVO_FUZZ(texto) {
  // A regular file of its own: the reader opens no link, /proc/self/fd/N included.
  static const std::string caminho = "/tmp/quorvel-fuzz-zip-" + std::to_string(::getpid());
  const int fd = ::open(caminho.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  EXIGIR(fd >= 0);
  EXIGIR(::write(fd, texto.data(), texto.size()) == static_cast<ssize_t>(texto.size()));
  ::close(fd);
  if (auto d = comum::zip::Diretorio::abrir(caminho, 1u << 20)) {
    EXIGIR(d->quantidade() * 46 <= texto.size());
    for (std::size_t i = 0; i < d->quantidade(); ++i)
      if (auto dados = d->ler(i, 1u << 20)) EXIGIR(dados->size() == d->tamanho_declarado(i));
  }
}
