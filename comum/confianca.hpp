#pragma once
// The TLS trust store of one HTTP client: the system's CAs plus an extra CA file (test builds).
#include <openssl/x509_vfy.h>

#include <memory>
#include <string>

namespace comum::http {

struct LiberarLoja {
  void operator()(X509_STORE* s) const { X509_STORE_free(s); }
};
using Loja = std::unique_ptr<X509_STORE, LiberarLoja>;

// A store of its own for each client. OpenSSL fills certificates' cached fields while it
// verifies, unlocked, so a store shared by clients on several threads races. The system's
// hashed folder is read a certificate at a time, so a new store costs a few allocations.
// Null when the store cannot be built (`ca_extra` empty: the system's CAs alone).
Loja loja_de_confianca(const std::string& ca_extra);

}  // namespace comum::http
