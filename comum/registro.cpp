#include "comum/registro.hpp"

#include <unistd.h>

#include <cerrno>
#include <string>

namespace comum {

void registrar(std::string_view area, std::string_view mensagem) {
  std::string linha;
  linha.reserve(area.size() + mensagem.size() + 4);
  linha += '[';
  linha += area;
  linha += "] ";
  for (char c : mensagem) linha += (c == '\n' || c == '\r') ? ' ' : c;
  linha += '\n';
  // Unbuffered, so the line is out even when the process ends at once after it.
  std::string_view resto = linha;
  while (!resto.empty()) {
    const ssize_t n = ::write(STDERR_FILENO, resto.data(), resto.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    resto.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace comum
