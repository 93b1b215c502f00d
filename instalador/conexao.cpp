#include "instalador/conexao.hpp"

#include <curl/curl.h>

#include <mutex>

#include "app/configuracao/configuracao.hpp"
#include "comum/arquivos.hpp"

namespace instalador {

namespace {

constexpr int REDIRECIONAMENTOS_MAXIMOS = 10;

void iniciar_curl() {
  static std::once_flag uma;
  std::call_once(uma, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The system bundle followed by the extra CA, handed to libcurl as one blob.
std::string cadeia_de_ca(const std::string& extra) {
  std::string cadeia;
  if (auto* info = curl_version_info(CURLVERSION_NOW); info && info->cainfo)
    if (auto s = comum::ler_arquivo(info->cainfo)) cadeia = *s + "\n";
  if (auto s = comum::ler_arquivo(extra)) cadeia += *s;
  return cadeia;
}

}  // namespace

OpcoesHttp opcoes_do_produto() {
  auto& c = configuracao::atual();
  OpcoesHttp o;
  o.ca_extra = c.ca_extra;
  o.resolver = c.resolver;
  return o;
}

struct ConexaoHttp::Estado {
  CURL* curl = nullptr;
  curl_slist* resolver = nullptr;
  std::string ca;
  Prefixos prefixos;
  // Per request:
  const Receptor* receber = nullptr;
  std::string erro_do_receptor;
  long status = 0;
};

ConexaoHttp::ConexaoHttp(const OpcoesHttp& o, const Prefixos& prefixos) : e_(std::make_unique<Estado>()) {
  iniciar_curl();
  e_->prefixos = prefixos;
  e_->curl = curl_easy_init();
  if (!e_->curl) return;
  auto* c = e_->curl;
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, o.conectar_s);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, o.ler_s);
  curl_easy_setopt(c, CURLOPT_USERAGENT, o.agente.c_str());
  curl_easy_setopt(c, CURLOPT_PROXY, "");
  curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_BUFFERSIZE, 65536L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  for (auto& r : o.resolver) e_->resolver = curl_slist_append(e_->resolver, r.c_str());
  if (e_->resolver) curl_easy_setopt(c, CURLOPT_CONNECT_TO, e_->resolver);
  if (!o.ca_extra.empty()) {
    e_->ca = cadeia_de_ca(o.ca_extra);
    curl_blob blob{e_->ca.data(), e_->ca.size(), CURL_BLOB_NOCOPY};
    curl_easy_setopt(c, CURLOPT_CAINFO_BLOB, &blob);
  }
  curl_easy_setopt(c, CURLOPT_WRITEDATA, e_.get());
  curl_easy_setopt(
      c, CURLOPT_WRITEFUNCTION, +[](char* p, size_t, size_t n, void* u) -> size_t {
        auto* e = static_cast<Estado*>(u);
        long status = 0;
        curl_easy_getinfo(e->curl, CURLINFO_RESPONSE_CODE, &status);
        if (status >= 300 && status < 400) return n;  // a redirect's own body
        if (status >= 400) return CURL_WRITEFUNC_ERROR;
        if (auto r = (*e->receber)(std::string_view(p, n)); !r) {
          e->erro_do_receptor = r.error();
          return CURL_WRITEFUNC_ERROR;
        }
        return n;
      });
}

ConexaoHttp::~ConexaoHttp() {
  if (e_->curl) curl_easy_cleanup(e_->curl);
  curl_slist_free_all(e_->resolver);
}

std::expected<void, std::string> ConexaoHttp::obter(const std::string& url_inicial, const Receptor& receber) {
  if (!e_->curl) return std::unexpected("cliente HTTP indisponível");
  std::string url = url_inicial;
  e_->receber = &receber;
  for (int salto = 0; salto <= REDIRECIONAMENTOS_MAXIMOS; ++salto) {
    e_->erro_do_receptor.clear();
    curl_easy_setopt(e_->curl, CURLOPT_URL, url.c_str());
    CURLcode r = curl_easy_perform(e_->curl);
    long status = 0;
    curl_easy_getinfo(e_->curl, CURLINFO_RESPONSE_CODE, &status);
    if (!e_->erro_do_receptor.empty()) return std::unexpected(e_->erro_do_receptor);
    if (status >= 400) return std::unexpected("HTTP " + std::to_string(status));
    if (r != CURLE_OK) return std::unexpected(std::string(curl_easy_strerror(r)));
    if (status >= 300 && status < 400) {
      char* proxima = nullptr;
      curl_easy_getinfo(e_->curl, CURLINFO_REDIRECT_URL, &proxima);
      if (!proxima) return std::unexpected("HTTP " + std::to_string(status) + " sem destino");
      std::string destino = proxima;
      if (!url_permitida(e_->prefixos, destino)) return std::unexpected("redirecionamento recusado: " + destino);
      url = std::move(destino);
      continue;
    }
    return {};
  }
  return std::unexpected("redirecionamentos demais: " + url_inicial);
}

}  // namespace instalador
