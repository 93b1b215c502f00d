/*
 * Puts OpenSSL's digests and Base64, the kernel's random source and the Brotli decoder behind
 * plain string and span calls. The digests share algorithm objects fetched on first use and kept
 * for the life of the process. Sha1 takes its data in pieces: atualizar as often as needed, then
 * hex_final once. A digest that can't be set up or a failed random read aborts, while bad Brotli
 * data comes back as an error.
 */
#include "comum/cripto.hpp"

#include <brotli/decode.h>
#include <openssl/evp.h>
#include <sys/random.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace comum {

namespace {
// Fetched once: handing EVP_sha1() to each digest makes OpenSSL 3 look the algorithm up in
// its providers every time, which costs more than hashing a small file.
const EVP_MD* buscado(const char* nome) {
  EVP_MD* md = EVP_MD_fetch(nullptr, nome, nullptr);
  // A null here would reach the digest calls, so a missing algorithm ends the process at first
  // use.
  if (!md) std::abort();
  return md;
}
const EVP_MD* md_sha1() {
  static const EVP_MD* md = buscado("SHA1");
  return md;
}
const EVP_MD* md_sha256() {
  static const EVP_MD* md = buscado("SHA256");
  return md;
}

std::string digest_hex(const EVP_MD* md, std::string_view dados) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  EVP_Digest(dados.data(), dados.size(), out, &n, md, nullptr);
  return para_hex({out, n});
}
}  // namespace

std::string para_hex(std::span<const std::uint8_t> bytes) {
  static constexpr char d[] = "0123456789abcdef";
  std::string s;
  s.reserve(bytes.size() * 2);
  for (auto b : bytes) {
    // High nibble first: 0x3f gives d[3] then d[15], the text 3f.
    s.push_back(d[b >> 4]);
    s.push_back(d[b & 15]);
  }
  return s;
}

std::string sha1_hex(std::string_view dados) { return digest_hex(md_sha1(), dados); }
std::string sha256_hex(std::string_view dados) { return digest_hex(md_sha256(), dados); }

std::array<std::uint8_t, 32> sha256(std::string_view dados) {
  std::array<std::uint8_t, 32> out{};
  unsigned int n = 0;
  EVP_Digest(dados.data(), dados.size(), out.data(), &n, md_sha256(), nullptr);
  return out;
}

Sha1::Sha1() : ctx_(EVP_MD_CTX_new()) {
  if (!ctx_ || EVP_DigestInit_ex(static_cast<EVP_MD_CTX*>(ctx_), md_sha1(), nullptr) != 1) std::abort();
}
Sha1::~Sha1() { EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(ctx_)); }
void Sha1::atualizar(std::string_view dados) {
  EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(ctx_), dados.data(), dados.size());
}
// Ends the context: OpenSSL wants a new init before any further update or final, and none is made
// here.
std::string Sha1::hex_final() {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  EVP_DigestFinal_ex(static_cast<EVP_MD_CTX*>(ctx_), out, &n);
  return para_hex({out, n});
}

void bytes_aleatorios(std::span<std::uint8_t> destino) {
  size_t feito = 0;
  while (feito < destino.size()) {
    ssize_t n = ::getrandom(destino.data() + feito, destino.size() - feito, 0);
    if (n < 0) {
      // A signal before any byte arrives isn't a failure; a short read is completed by the loop.
      if (errno == EINTR) continue;
      std::abort();
    }
    feito += static_cast<size_t>(n);
  }
}

std::string base64(std::string_view dados) {
  // Four characters per started group of three bytes, plus the NUL EVP_EncodeBlock writes: 5 bytes
  // give 4 * 2 + 1 = 9, cut to 8 below.
  std::string out(4 * ((dados.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(dados.data()), static_cast<int>(dados.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

std::expected<std::string, std::string> brotli_descomprimir(std::string_view dados) {
  BrotliDecoderState* st = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
  if (!st) return std::unexpected(std::string("sem memória"));
  std::string out;
  const uint8_t* in = reinterpret_cast<const uint8_t*>(dados.data());
  size_t disp_in = dados.size();
  BrotliDecoderResult r;
  // All the input is given at once, so a decoder that asks for more was handed truncated data;
  // that ends the loop and is refused below.
  do {
    uint8_t buf[65536];
    uint8_t* pout = buf;
    size_t disp_out = sizeof buf;
    r = BrotliDecoderDecompressStream(st, &disp_in, &in, &disp_out, &pout, nullptr);
    out.append(reinterpret_cast<char*>(buf), sizeof buf - disp_out);
  } while (r == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT);
  BrotliDecoderDestroyInstance(st);
  if (r != BROTLI_DECODER_RESULT_SUCCESS) return std::unexpected(std::string("dados Brotli inválidos"));
  return out;
}

bool iguais_tempo_constante(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char acc = 0;
  // Differences are gathered with OR and no early exit; only unequal lengths return sooner.
  for (size_t i = 0; i < a.size(); ++i) acc |= static_cast<unsigned char>(a[i] ^ b[i]);
  return acc == 0;
}

}  // namespace comum
