#pragma once
// Digests, random bytes and Brotli.
#include <array>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>

namespace comum {

std::string sha1_hex(std::string_view dados);
std::string sha256_hex(std::string_view dados);
std::array<std::uint8_t, 32> sha256(std::string_view dados);

// Incremental SHA-1 for streaming downloads.
class Sha1 {
 public:
  Sha1();
  ~Sha1();
  Sha1(const Sha1&) = delete;
  Sha1& operator=(const Sha1&) = delete;
  void atualizar(std::string_view dados);
  std::string hex_final();

 private:
  void* ctx_;
};

std::string para_hex(std::span<const std::uint8_t> bytes);

// Fills from the kernel's random source; aborts the process if that source fails.
void bytes_aleatorios(std::span<std::uint8_t> destino);

// Standard Base64 with padding.
std::string base64(std::string_view dados);

// Whole-buffer Brotli decode (of the page's assets, compressed at build time).
std::expected<std::string, std::string> brotli_descomprimir(std::string_view dados);

// Constant-time comparison: the time does not depend on where the texts differ.
bool iguais_tempo_constante(std::string_view a, std::string_view b);

}  // namespace comum
