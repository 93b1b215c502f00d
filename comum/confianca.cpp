#include "comum/confianca.hpp"

#include <openssl/x509.h>

#include <cstdlib>
#include <filesystem>

namespace comum::http {

namespace {

X509_STORE* construir(const std::string& ca_extra) {
  X509_STORE* s = X509_STORE_new();
  if (!s) return nullptr;
  // The hashed folder is looked up lazily, a certificate at a time, so no connection pays for
  // parsing the whole bundle; the bundle is the fallback where the folder is missing.
  const char* pasta = std::getenv(X509_get_default_cert_dir_env());
  if (!pasta) pasta = X509_get_default_cert_dir();
  const char* arquivo = std::getenv(X509_get_default_cert_file_env());
  if (!arquivo) arquivo = X509_get_default_cert_file();
  std::error_code erro;
  bool ok = (std::filesystem::is_directory(pasta, erro) && X509_STORE_load_path(s, pasta) == 1) ||
            X509_STORE_load_file(s, arquivo) == 1;
  // An unreadable extra file still leaves the system's CAs trusted.
  if (!ca_extra.empty()) ok = (X509_STORE_load_file(s, ca_extra.c_str()) == 1) || ok;
  if (!ok) {
    X509_STORE_free(s);
    return nullptr;
  }
  // What libcurl sets on a store of its own.
  X509_STORE_set_flags(s, X509_V_FLAG_PARTIAL_CHAIN | X509_V_FLAG_TRUSTED_FIRST);
  return s;
}

}  // namespace

Loja loja_de_confianca(const std::string& ca_extra) { return Loja(construir(ca_extra)); }

}  // namespace comum::http
