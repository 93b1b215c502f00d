#pragma once
// The TLS trust store of the process: the system's CAs plus an extra CA file (test builds),
// built once per extra file and shared by every connection of the HTTP client.
#include <openssl/x509_vfy.h>

#include <string>

namespace comum::http {

// Never freed; the same pointer for the same `ca_extra` (empty: the system's CAs alone).
// Null when the store cannot be built.
X509_STORE* loja_de_confianca(const std::string& ca_extra);

}  // namespace comum::http
