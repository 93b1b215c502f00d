/*
 * Parses minisign public keys and signature files and checks data against them with libsodium.
 * Both parsers split the text into lines, decode the Base64 ones strictly and copy fixed offsets
 * into plain structs, so a struct they return has already passed the length and algorithm checks.
 * Verification then takes a parsed key and signature and stops at the first failure: key id, then
 * the data, then the trusted comment. Failures come back as Portuguese text; only a libsodium that
 * cannot start aborts the process.
 */
#include "casca/minisign.hpp"

#include <sodium.h>

#include <cstdlib>
#include <optional>
#include <vector>

namespace casca::minisign {

namespace {

// TRUSTED ends in a space and UNTRUSTED does not, because the trusted text is cut right after its
// prefix and must match the signed bytes exactly.
constexpr std::string_view UNTRUSTED = "untrusted comment:";
constexpr std::string_view TRUSTED = "trusted comment: ";

// The static local runs sodium_init once, even with several threads arriving together. It returns
// 1 when the library was already initialised, hence the test for >= 0.
void iniciar_sodium() {
  static const bool pronto = [] { return sodium_init() >= 0; }();
  if (!pronto) std::abort();
}

// With an end pointer given, libsodium reports success even when it stops early at a foreign
// character, so the decode counts only if `fim` reached the end. A trailing space or line break
// therefore fails.
std::optional<std::vector<std::uint8_t>> de_base64(std::string_view texto) {
  std::vector<std::uint8_t> bytes(texto.size() / 4 * 3 + 3);
  std::size_t n = 0;
  const char* fim = nullptr;
  if (sodium_base642bin(bytes.data(), bytes.size(), texto.data(), texto.size(), nullptr, &n, &fim,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      fim != texto.data() + texto.size())
    return std::nullopt;
  bytes.resize(n);
  return bytes;
}

// The file's lines without their "\r\n" or "\n"; a final line without an end counts.
std::vector<std::string_view> linhas(std::string_view texto) {
  // The views point into `texto`, which must outlive them. Empty text gives no lines, and
  // "a\r\nb\n" gives "a" and "b".
  std::vector<std::string_view> v;
  while (!texto.empty()) {
    auto p = texto.find('\n');
    std::string_view l = texto.substr(0, p);
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    v.push_back(l);
    // Without this exit, npos + 1 would wrap to 0, nothing would be removed and the loop would
    // never end.
    if (p == std::string_view::npos) break;
    texto.remove_prefix(p + 1);
  }
  return v;
}

// Reads exactly N bytes without a bound of its own; callers check the decoded size first.
template <std::size_t N>
void copiar(std::array<std::uint8_t, N>& destino, const std::uint8_t* origem) {
  for (std::size_t i = 0; i < N; ++i) destino[i] = origem[i];
}

}  // namespace

std::string id_em_texto(const std::array<std::uint8_t, 8>& id) {
  static constexpr char d[] = "0123456789ABCDEF";
  std::string s;
  // Counts down from the last byte, so an id stored as 01 … AB prints as "AB…01".
  for (std::size_t i = id.size(); i-- > 0;) {
    s.push_back(d[id[i] >> 4]);
    s.push_back(d[id[i] & 15]);
  }
  return s;
}

Resultado<ChavePublica> ler_chave_publica(std::string_view texto) {
  auto l = linhas(texto);
  if (l.size() < 2 || !l[0].starts_with(UNTRUSTED))
    return std::unexpected(std::string("chave pública do minisign malformada"));
  auto b = de_base64(l[1]);
  // 42 is 2 algorithm bytes, 8 of id and 32 of key, which gives the offsets 2 and 10 below.
  if (!b || b->size() != 42) return std::unexpected(std::string("chave pública do minisign malformada"));
  if ((*b)[0] != 'E' || (*b)[1] != 'd')
    return std::unexpected(std::string("chave pública do minisign com algoritmo desconhecido"));
  ChavePublica c;
  copiar(c.id, b->data() + 2);
  copiar(c.chave, b->data() + 10);
  return c;
}

// Two layers of Base64: the outer one yields the key file's text, whose second line is decoded
// again. The view into `texto` is enough because the key is copied into arrays.
Resultado<ChavePublica> ler_chave_publica_base64(std::string_view base64) {
  auto texto = de_base64(base64);
  if (!texto) return std::unexpected(std::string("chave pública do minisign não é Base64"));
  return ler_chave_publica(std::string_view(reinterpret_cast<const char*>(texto->data()), texto->size()));
}

Resultado<Assinatura> ler_assinatura(std::string_view texto) {
  const std::string malformada = "assinatura do minisign malformada";
  auto l = linhas(texto);
  if (l.size() < 4 || !l[0].starts_with(UNTRUSTED) || !l[2].starts_with(TRUSTED)) return std::unexpected(malformada);
  auto sig = de_base64(l[1]);
  auto global = de_base64(l[3]);
  // 74 is 2 + 8 + 64 bytes, and the global signature is a bare 64.
  if (!sig || sig->size() != 74 || !global || global->size() != 64) return std::unexpected(malformada);
  Assinatura a;
  if ((*sig)[0] != 'E' || ((*sig)[1] != 'd' && (*sig)[1] != 'D'))
    return std::unexpected(std::string("assinatura do minisign com algoritmo desconhecido"));
  a.prehash = (*sig)[1] == 'D';
  copiar(a.id, sig->data() + 2);
  copiar(a.assinatura, sig->data() + 10);
  a.comentario_confiavel = std::string(l[2].substr(TRUSTED.size()));
  copiar(a.global, global->data());
  return a;
}

Resultado<void> verificar(const ChavePublica& chave, const Assinatura& a, std::string_view dados) {
  iniciar_sodium();
  // Comparing ids first gives a message naming both keys; a match proves nothing by itself, the
  // two verifications below do.
  if (a.id != chave.id)
    return std::unexpected("assinatura feita por outra chave (" + id_em_texto(a.id) + ", esperada " +
                           id_em_texto(chave.id) + ")");
  int r;
  if (a.prehash) {
    std::array<std::uint8_t, crypto_generichash_BYTES_MAX> resumo{};
    crypto_generichash(resumo.data(), resumo.size(), reinterpret_cast<const unsigned char*>(dados.data()), dados.size(),
                       nullptr, 0);
    r = crypto_sign_verify_detached(a.assinatura.data(), resumo.data(), resumo.size(), chave.chave.data());
  } else {
    r = crypto_sign_verify_detached(a.assinatura.data(), reinterpret_cast<const unsigned char*>(dados.data()),
                                    dados.size(), chave.chave.data());
  }
  if (r != 0) return std::unexpected(std::string("assinatura não confere com o arquivo"));

  // The trusted comment is signed together with the file's signature.
  std::vector<std::uint8_t> global(a.assinatura.begin(), a.assinatura.end());
  global.insert(global.end(), a.comentario_confiavel.begin(), a.comentario_confiavel.end());
  if (crypto_sign_verify_detached(a.global.data(), global.data(), global.size(), chave.chave.data()) != 0)
    return std::unexpected(std::string("comentário confiável da assinatura adulterado"));
  return {};
}

}  // namespace casca::minisign
