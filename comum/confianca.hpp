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

// A store of its own for each client, as OpenSSL changes a store while it verifies. The
// system's hashed folder is read a certificate at a time; where it is missing or holds no hash
// links, the bundle is parsed once per process and its certificates are shared by every store
// (as is `ca_extra`'s), so a new store costs a few allocations either way.
// Null when the store cannot be built (`ca_extra` empty: the system's CAs alone).
Loja loja_de_confianca(const std::string& ca_extra);

}  // namespace comum::http
