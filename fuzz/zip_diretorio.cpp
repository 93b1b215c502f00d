// A pack file's central directory read straight from the file (the texture panel's icons): any
// bytes give the names or an error, and every entry reads or fails, never past what it declares.
#include <sys/mman.h>
#include <unistd.h>

#include <string>

#include "comum/zip.hpp"
#include "fuzz/alvo.hpp"

QUORVEL_ALVO_FUZZ(texto) {
  const int fd = ::memfd_create("pacote", MFD_CLOEXEC);
  EXIGIR(fd >= 0);
  EXIGIR(::write(fd, texto.data(), texto.size()) == static_cast<ssize_t>(texto.size()));
  if (auto d = comum::zip::Diretorio::abrir("/proc/self/fd/" + std::to_string(fd), 1u << 20)) {
    EXIGIR(d->nomes().size() * 46 <= texto.size());
    for (std::size_t i = 0; i < d->nomes().size(); ++i)
      if (auto dados = d->ler(i, 1u << 20)) EXIGIR(dados->size() == d->tamanho_declarado(i));
  }
  ::close(fd);
}
