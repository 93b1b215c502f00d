#include "comum/confianca.hpp"

#include <openssl/x509.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>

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

X509_STORE* loja_de_confianca(const std::string& ca_extra) {
  static std::mutex m;
  // Never destroyed: clients of threads still running at exit may hold a store.
  static auto& lojas = *new std::map<std::string, X509_STORE*>;
  std::lock_guard trava(m);
  auto [it, nova] = lojas.try_emplace(ca_extra, nullptr);
  if (nova) it->second = construir(ca_extra);
  return it->second;
}

}  // namespace comum::http
