#include "comum/confianca.hpp"

#include <dirent.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace comum::http {

namespace {

struct LiberarX509 {
  void operator()(X509* x) const { X509_free(x); }
};
using Certificados = std::vector<std::unique_ptr<X509, LiberarX509>>;

// A file as it stood when it was read: a bundle replaced since then is read again.
using ChaveDoArquivo = std::tuple<std::string, dev_t, ino_t, off_t, std::int64_t, long>;

// Every CA of a PEM file, parsed once per process and shared read-only by the stores of every
// client: only the stores, which OpenSSL changes while it verifies, are per client.
std::shared_ptr<const Certificados> certificados_de(const char* arquivo) {
  struct stat st;
  if (::stat(arquivo, &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
  const ChaveDoArquivo chave{arquivo, st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
  static std::mutex m;
  static std::map<ChaveDoArquivo, std::shared_ptr<const Certificados>> lidos;
  std::lock_guard l(m);
  if (auto i = lidos.find(chave); i != lidos.end()) return i->second;
  FILE* f = std::fopen(arquivo, "r");
  if (!f) return nullptr;
  auto lista = std::make_shared<Certificados>();
  STACK_OF(X509_INFO)* infos = PEM_X509_INFO_read(f, nullptr, nullptr, nullptr);
  std::fclose(f);
  for (int i = 0; infos && i < sk_X509_INFO_num(infos); ++i) {
    X509_INFO* info = sk_X509_INFO_value(infos, i);
    if (!info->x509) continue;
    // The extensions' cache is filled here, once, so that no verification writes to a shared
    // certificate later.
    X509_check_purpose(info->x509, -1, 0);
    lista->emplace_back(std::exchange(info->x509, nullptr));
  }
  sk_X509_INFO_pop_free(infos, X509_INFO_free);
  if (lista->empty()) return nullptr;
  lidos.emplace(chave, lista);
  return lista;
}

bool adicionar(X509_STORE* s, const char* arquivo) {
  auto lista = certificados_de(arquivo);
  if (!lista) return false;
  bool algum = false;
  for (auto& x : *lista) algum = X509_STORE_add_cert(s, x.get()) == 1 || algum;
  return algum;
}

// OpenSSL's lookup finds a CA in the folder only by the links named after subject hashes
// ("1a2b3c4d.0"); a folder without them gives nothing.
bool pasta_com_hashes(const char* pasta) {
  DIR* d = ::opendir(pasta);
  if (!d) return false;
  bool achou = false;
  while (const dirent* e = ::readdir(d)) {
    const char* n = e->d_name;
    size_t hex = std::strspn(n, "0123456789abcdef");
    if (hex == 8 && n[8] == '.' && n[9] != '\0' && std::strspn(n + 9, "0123456789") == std::strlen(n + 9)) {
      achou = true;
      break;
    }
  }
  ::closedir(d);
  return achou;
}

X509_STORE* construir(const std::string& ca_extra) {
  X509_STORE* s = X509_STORE_new();
  if (!s) return nullptr;
  // The hashed folder is looked up lazily, a certificate at a time; the bundle, shared once
  // parsed, where the folder is missing or holds no hash links.
  const char* pasta = std::getenv(X509_get_default_cert_dir_env());
  if (!pasta) pasta = X509_get_default_cert_dir();
  const char* arquivo = std::getenv(X509_get_default_cert_file_env());
  if (!arquivo) arquivo = X509_get_default_cert_file();
  bool ok = (pasta_com_hashes(pasta) && X509_STORE_load_path(s, pasta) == 1) || adicionar(s, arquivo);
  // An unreadable extra file still leaves the system's CAs trusted.
  if (!ca_extra.empty()) ok = adicionar(s, ca_extra.c_str()) || ok;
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
