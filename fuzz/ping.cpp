// The game server's legacy ping reply: the body's bytes after its 3-byte head, as the socket
// gives them (at most 512 UTF-16 big-endian units), decoded to units and read into a reply.
#include <string_view>

#include "api/servidor.hpp"
#include "comum/utf8.hpp"
#include "fuzz/alvo.hpp"

QUORVEL_ALVO_FUZZ(texto) {
  if (texto.size() > 2 * 512) return;
  const std::u16string u = api::unidades_utf16_be(texto);
  EXIGIR(u.size() == texto.size() / 2);
  // Every surrogate left is half of a pair.
  for (std::size_t i = 0; i < u.size(); ++i) {
    if (u[i] >= 0xD800 && u[i] <= 0xDBFF) {
      EXIGIR(i + 1 < u.size() && u[i + 1] >= 0xDC00 && u[i + 1] <= 0xDFFF);
      ++i;
    } else {
      EXIGIR(u[i] < 0xDC00 || u[i] > 0xDFFF);
    }
  }
  if (const auto m = api::ler_resposta_de_ping(u)) {
    EXIGIR(comum::utf8_valido(m->versao));
    EXIGIR(m->versao.size() <= 3 * u.size());
  }
}
