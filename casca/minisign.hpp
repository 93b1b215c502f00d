#pragma once
// minisign signatures, as the updater checks its downloads: Ed25519 over the file itself
// ("Ed", the legacy form) or over its BLAKE2b-512 digest ("ED", the prehashed form), plus the
// global signature that binds the trusted comment to the file's signature.
//
// Key file:        untrusted comment: <text>
//                  Base64("Ed" || key id (8) || public key (32))
// Signature file:  untrusted comment: <text>
//                  Base64("Ed" or "ED" || key id (8) || signature (64))
//                  trusted comment: <text>
//                  Base64(Ed25519 over signature (64) || trusted comment text)
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "casca/ponte.hpp"

namespace casca::minisign {

struct ChavePublica {
  std::array<std::uint8_t, 8> id{};
  std::array<std::uint8_t, 32> chave{};
};

struct Assinatura {
  bool prehash = false;  // "ED": the signature covers BLAKE2b-512 of the file
  std::array<std::uint8_t, 8> id{};
  std::array<std::uint8_t, 64> assinatura{};
  std::string comentario_confiavel;
  std::array<std::uint8_t, 64> global{};
};

// The key file's text.
Resultado<ChavePublica> ler_chave_publica(std::string_view texto);
// The key as the settings hold it: Base64 of the whole key file.
Resultado<ChavePublica> ler_chave_publica_base64(std::string_view base64);

// The signature file's text.
Resultado<Assinatura> ler_assinatura(std::string_view texto);

// Empty when `dados` carries a valid signature by `chave`; otherwise why not.
Resultado<void> verificar(const ChavePublica& chave, const Assinatura& assinatura, std::string_view dados);

// Key id as minisign prints it (upper-case hex, bytes in reverse order).
std::string id_em_texto(const std::array<std::uint8_t, 8>& id);

}  // namespace casca::minisign
