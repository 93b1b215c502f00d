/*
 * Runs HTTP exchanges over one libcurl handle per client and follows redirects itself.
 * Cliente::enviar hands the request to Estado::enviar, which loops over uma_vez, one exchange per
 * hop, with a new Transferencia each time. The header callback fills that struct and decides at
 * the blank line whether the body is a redirect's, to be dropped, before the body callback passes
 * data to a string or a receiver. The loop then checks the next address, strips what must not
 * travel and tries again under one overall deadline.
 */
#include "comum/http.hpp"

#include <curl/curl.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <mutex>

#include "comum/confianca.hpp"
#include "comum/loopback.hpp"
#include "comum/texto.hpp"

namespace comum::http {

namespace {

// Trims spaces and tabs at both ends, CR and LF only at the back, so the line that closes a header
// block comes out empty.
std::string_view aparado(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

void iniciar_curl() {
  static std::once_flag uma_vez;
  std::call_once(uma_vez, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) std::abort();
  });
}

struct Lista {
  curl_slist* p = nullptr;
  Lista() = default;
  Lista(const Lista&) = delete;
  Lista& operator=(const Lista&) = delete;
  ~Lista() { curl_slist_free_all(p); }
  bool juntar(const std::string& s) {
    auto* n = curl_slist_append(p, s.c_str());
    if (!n) return false;
    p = n;
    return true;
  }
};

// Other 3xx codes, such as 304, are left out and so come back to the caller as plain answers.
bool e_redirecionamento(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// One transfer's callbacks.
struct Transferencia {
  CURL* h = nullptr;
  Resposta cabeca;
  std::string* destino = nullptr;      // whole-body mode
  const Receptor* receptor = nullptr;  // streaming mode
  const std::function<bool()>* vigia = nullptr;
  bool descartar = false;  // a redirect we will follow: its body is dropped
  bool abortou = false;
};

// A nonzero return makes libcurl stop the transfer. abortou records that the watcher asked for it,
// so uma_vez reports Falha::abortado instead of classifying libcurl's code.
int ao_progresso(void* u, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transferencia*>(u);
  if (!t->vigia || (*t->vigia)()) return 0;
  t->abortou = true;
  return 1;
}

size_t ao_cabecalho(char* dados, size_t, size_t n, void* u) {
  auto* t = static_cast<Transferencia*>(u);
  std::string_view linha(dados, n);
  if (linha.starts_with("HTTP/")) {
    // A new reply (after a 100 Continue, say): start over.
    t->cabeca.cabecalhos.clear();
    t->descartar = false;
    return n;
  }
  auto l = aparado(linha);
  if (l.empty()) {
    // The blank line comes before any body byte, so a receiver sees the status with its first
    // piece and ao_corpo already knows whether to drop the body.
    long status = 0;
    curl_easy_getinfo(t->h, CURLINFO_RESPONSE_CODE, &status);
    t->cabeca.status = status;
    // A 302 without Location is not followed: its body is delivered and it is the final answer.
    t->descartar = e_redirecionamento(status) && t->cabeca.cabecalho("location").has_value();
    return n;
  }
  auto p = l.find(':');
  if (p == std::string_view::npos) return n;
  // Names are stored in lower case for Resposta::cabecalho. The cut is at the first colon, so
  // colons inside the value stay, and repeated headers are kept in order.
  t->cabeca.cabecalhos.emplace_back(minusculas_ascii(aparado(l.substr(0, p))), std::string(aparado(l.substr(p + 1))));
  return n;
}

size_t ao_corpo(char* dados, size_t, size_t n, void* u) {
  auto* t = static_cast<Transferencia*>(u);
  if (t->descartar) return n;
  if (t->receptor) {
    if (!(*t->receptor)(t->cabeca, std::string_view(dados, n))) {
      t->abortou = true;
      return CURL_WRITEFUNC_ERROR;
    }
    return n;
  }
  t->destino->append(dados, n);
  return n;
}

// A stop asked for by a callback would land in outra here, so uma_vez tests abortou before it
// calls this.
Falha falha_de(CURLcode c) {
  switch (c) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT: return Falha::url_invalida;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING: return Falha::conexao;
    case CURLE_OPERATION_TIMEDOUT: return Falha::tempo_esgotado;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CRL_BADFILE: return Falha::tls;
    default: return Falha::outra;
  }
}

}  // namespace

std::string palavras_do_curl(int codigo) {
  // On the int: a code past the values this libcurl knows is no CURLcode.
  switch (codigo) {
    case CURLE_COULDNT_CONNECT: return "não consegui conectar ao servidor";
    case CURLE_COULDNT_RESOLVE_HOST: return "não encontrei o endereço do servidor";
    case CURLE_COULDNT_RESOLVE_PROXY: return "não encontrei o endereço do proxy";
    case CURLE_OPERATION_TIMEDOUT: return "o servidor demorou demais para responder";
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR: return "a conexão com o servidor caiu";
    case CURLE_GOT_NOTHING: return "o servidor fechou a conexão sem responder";
    case CURLE_PARTIAL_FILE: return "a resposta do servidor chegou pela metade";
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING: return "o servidor respondeu de um jeito inválido";
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CERTPROBLEM: return "a conexão segura falhou";
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE: return "a conexão segura falhou: o certificado do servidor não foi aceito";
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT: return "endereço inválido";
    case CURLE_TOO_MANY_REDIRECTS: return "redirecionamentos demais";
    case CURLE_FILESIZE_EXCEEDED: return "a resposta do servidor é grande demais";
    case CURLE_OUT_OF_MEMORY: return "memória insuficiente";
    case CURLE_WRITE_ERROR:
    case CURLE_ABORTED_BY_CALLBACK: return "a transferência foi interrompida";
    default: return "erro de rede (código " + std::to_string(codigo) + ")";
  }
}

namespace {

// curl_url may return null, so users test u before they parse. parte copies the text libcurl
// allocated and frees it, and gives nothing when the part is absent.
struct Url {
  CURLU* u = curl_url();
  Url() = default;
  Url(const Url&) = delete;
  Url& operator=(const Url&) = delete;
  ~Url() { curl_url_cleanup(u); }
  std::optional<std::string> parte(CURLUPart p, unsigned flags = 0) const {
    char* s = nullptr;
    if (curl_url_get(u, p, &s, flags) != CURLUE_OK) return std::nullopt;
    std::string r(s);
    curl_free(s);
    return r;
  }
};

std::optional<std::string> esquema_de(const std::string& url) {
  Url u;
  if (!u.u || curl_url_set(u.u, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return std::nullopt;
  auto e = u.parte(CURLUPART_SCHEME);
  if (!e) return std::nullopt;
  return minusculas_ascii(*e);
}

bool e_autorizacao(const std::string& nome) { return minusculas_ascii(nome) == "authorization"; }

}  // namespace

// libcurl gets this object's address as user data for its lock calls, so it sits behind a
// unique_ptr and must outlive the share handle.
struct Compartilhamento::Estado {
  CURLSH* sh = nullptr;
  std::array<std::mutex, CURL_LOCK_DATA_LAST> travas;  // one per kind of data libcurl asks for

  static void travar(CURL*, curl_lock_data dado, curl_lock_access, void* u) {
    static_cast<Estado*>(u)->travas[dado].lock();
  }
  static void destravar(CURL*, curl_lock_data dado, void* u) { static_cast<Estado*>(u)->travas[dado].unlock(); }
};

Compartilhamento::Compartilhamento() : e_(std::make_unique<Estado>()) {
  iniciar_curl();
  CURLSH* sh = curl_share_init();
  if (!sh) return;
  curl_share_setopt(sh, CURLSHOPT_USERDATA, e_.get());
  curl_share_setopt(sh, CURLSHOPT_LOCKFUNC, &Estado::travar);
  curl_share_setopt(sh, CURLSHOPT_UNLOCKFUNC, &Estado::destravar);
  // Only name answers. Connections stay with each client, and so do TLS sessions: libcurl
  // 7.88 hands the one OpenSSL session object to every thread that resumes it, and a handshake
  // on one thread frees or changes it while another copies it, outside the share's lock.
  curl_share_setopt(sh, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
  e_->sh = sh;
}

Compartilhamento::~Compartilhamento() {
  // libcurl doesn't free a share that an easy handle still uses, so clients built on it must be
  // gone first.
  if (e_->sh) curl_share_cleanup(e_->sh);
}

void* Compartilhamento::alca() const { return e_->sh; }

// The match is exact: pass the name in lower case, as ao_cabecalho stores it. The first of
// repeated headers wins.
std::optional<std::string> Resposta::cabecalho(std::string_view nome) const {
  for (auto& [k, v] : cabecalhos)
    if (k == nome) return v;
  return std::nullopt;
}

// Scheme, host and non-default port in one form, so equal origins compare equal as text. Scheme
// HTTPS, host Site and port 443 give https and site without a port; 8443 would be kept.
std::optional<std::string> origem_de(const std::string& url) {
  Url u;
  if (!u.u || curl_url_set(u.u, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return std::nullopt;
  auto esquema = u.parte(CURLUPART_SCHEME);
  auto host = u.parte(CURLUPART_HOST);
  auto porta = u.parte(CURLUPART_PORT, CURLU_DEFAULT_PORT);
  if (!esquema || !host || !porta) return std::nullopt;
  auto e = minusculas_ascii(*esquema);
  std::string r = e + "://" + minusculas_ascii(*host);
  bool padrao = (e == "https" && *porta == "443") || (e == "http" && *porta == "80");
  if (!padrao) r += ":" + *porta;
  return r;
}

// libcurl keeps pointers into this object (erro, the connect-to list, the store), so it must not
// move; Cliente holds it by unique_ptr and can itself be moved.
struct Cliente::Estado {
  Opcoes o;
  CURL* h = nullptr;
  Loja loja;  // each connection's SSL context takes a reference of its own
  Lista conectar_a;
  char erro[CURL_ERROR_SIZE] = {};

  explicit Estado(Opcoes op) : o(std::move(op)) {
    iniciar_curl();
    h = curl_easy_init();
    if (!h) return;
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, erro);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(o.tempo_conexao.count()));
    // libcurl counts the slow period in whole seconds, so milliseconds round up: 1500 gives 2, and
    // 0 gives 1, since 0 would switch the check off. taxa_minima has a floor of 1 for the same
    // reason.
    long leitura = std::max<long>(1, static_cast<long>((o.tempo_leitura.count() + 999) / 1000));
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(std::max<std::uint32_t>(1, o.taxa_minima)));
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, leitura);
    if (!o.agente.empty()) curl_easy_setopt(h, CURLOPT_USERAGENT, o.agente.c_str());
    // An empty list offers every encoding this libcurl can decode, not gzip alone, and the
    // callbacks get decoded bytes.
    if (o.gzip) curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
    // enviar follows redirects itself, so that each hop's scheme, rule and headers are checked
    // before it is requested.
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    // Never a proxy from the environment.
    curl_easy_setopt(h, CURLOPT_PROXY, "");
    curl_easy_setopt(h, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, o.permitir_http ? "https,http" : "https");
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    usar_loja_propria();
    for (auto& r : o.resolver) conectar_a.juntar(r);
    if (conectar_a.p) curl_easy_setopt(h, CURLOPT_CONNECT_TO, conectar_a.p);
    if (o.compartilhado && o.compartilhado->alca()) curl_easy_setopt(h, CURLOPT_SHARE, o.compartilhado->alca());
    // One idle connection per host a client moves between, at the least.
    curl_easy_setopt(h, CURLOPT_MAXCONNECTS, 8L);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, ao_cabecalho);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, ao_corpo);
    if (o.buffer_de_recepcao > 0) curl_easy_setopt(h, CURLOPT_BUFFERSIZE, o.buffer_de_recepcao);
    if (o.vigia) {
      curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, ao_progresso);
      curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    }
  }
  ~Estado() {
    // Runs before the members are destroyed, so the handle goes while the list, store and error
    // buffer it points to still exist.
    if (h) curl_easy_cleanup(h);
  }

  // Every connection of this client verifies against its own store instead of libcurl
  // parsing the CA bundle again for each new TLS session.
  void usar_loja_propria() {
    loja = loja_de_confianca(o.ca_extra);
    if (!loja) {
      // Nothing to trust: verification fails closed.
      curl_easy_setopt(h, CURLOPT_CAINFO, "");
      return;
    }
    if (curl_easy_setopt(h, CURLOPT_SSL_CTX_FUNCTION, &ao_contexto_tls) != CURLE_OK) {
      // A TLS back end without contexts: libcurl's own system store, or the extra file alone.
      if (!o.ca_extra.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, o.ca_extra.c_str());
      return;
    }
    curl_easy_setopt(h, CURLOPT_SSL_CTX_DATA, loja.get());
    curl_easy_setopt(h, CURLOPT_CAINFO, nullptr);
    curl_easy_setopt(h, CURLOPT_CAPATH, nullptr);
  }

  static CURLcode ao_contexto_tls(CURL*, void* ctx, void* loja) {
    // set1 adds a reference; the variant without it would take over the one loja frees.
    SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(ctx), static_cast<X509_STORE*>(loja));
    return CURLE_OK;
  }

  // Test builds: the host libcurl would really connect to (after the connect-to entries)
  // must be loopback; checked before libcurl can look any name up.
  void exigir_loopback_de([[maybe_unused]] const std::string& url) const {
#if defined(QUORVEL_TESTES)
    Url u;
    if (!u.u || curl_url_set(u.u, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return;  // libcurl refuses it too
    // A scheme the client does not allow is refused by libcurl before it connects.
    auto esquema = u.parte(CURLUPART_SCHEME);
    if (!esquema ||
        !(minusculas_ascii(*esquema) == "https" || (o.permitir_http && minusculas_ascii(*esquema) == "http")))
      return;
    auto host = u.parte(CURLUPART_HOST);
    auto porta = u.parte(CURLUPART_PORT, CURLU_DEFAULT_PORT);
    if (!host || !porta) return;
    auto alvo = alvo_de_conexao(*host, *porta, o.resolver);
    exigir_loopback(alvo.host, alvo.porta, "http");
#endif
  }

  // One exchange, no redirects followed.
  std::expected<Resposta, Erro> uma_vez(const Pedido& p, Transferencia& t) {
    erro[0] = 0;
    t.h = h;
    curl_easy_setopt(h, CURLOPT_URL, p.url.c_str());
    // Options persist on the handle, so the method, body and HEAD settings of the previous
    // exchange are undone before this one's are chosen.
    curl_easy_setopt(h, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, nullptr);
    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    // A body goes through libcurl's POST path whatever the verb: a PUT with a body has its name
    // put in by CUSTOMREQUEST. A POST with no body sends length 0.
    if (p.corpo || p.metodo == "POST") {
      const std::string& c = p.corpo ? *p.corpo : std::string();
      // The size must be set first, as COPYPOSTFIELDS copies that many bytes; a body holding NUL
      // bytes is then sent whole.
      curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(c.size()));
      curl_easy_setopt(h, CURLOPT_COPYPOSTFIELDS, c.c_str());
      if (p.metodo != "POST") curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, p.metodo.c_str());
    } else if (p.metodo == "HEAD") {
      // Naming HEAD through CUSTOMREQUEST alone would leave libcurl waiting for a body that never
      // comes.
      curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    } else if (p.metodo != "GET") {
      curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, p.metodo.c_str());
    }
    Lista cab;
    for (auto& [k, v] : p.cabecalhos)
      if (!cab.juntar(k + ": " + v)) return std::unexpected(Erro{Falha::outra, "sem memória", {}});
    // A name with no value removes the header: without this libcurl may send Expect: 100-continue
    // with a larger body and wait for the server's go-ahead.
    cab.juntar("Expect:");
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, cab.p);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &t);
    if (o.vigia) t.vigia = &o.vigia;

    exigir_loopback_de(p.url);
    CURLcode c = curl_easy_perform(h);
    // cab is freed on return; the handle must not keep a pointer to it.
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, nullptr);
    if (c != CURLE_OK) {
      Falha f = t.abortou ? Falha::abortado : falha_de(c);
      return std::unexpected(
          Erro{f, palavras_do_curl(c), erro[0] ? std::string(erro) : std::string(curl_easy_strerror(c))});
    }
    Resposta r = t.cabeca;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &r.status);
    r.url = p.url;
    return r;
  }

  std::expected<Resposta, Erro> enviar(Pedido p, std::string* destino, const Receptor* receptor,
                                       const RegraDeRedirecionamento& regra) {
    if (!h) return std::unexpected(Erro{Falha::outra, "libcurl não iniciou", {}});
    // Parsed only when a redirect needs it, not for every request.
    std::optional<std::optional<std::string>> origem_original;
    // One clock for all hops: with prazo_total at 5000 ms and 1200 ms spent on the first, the
    // second may take 3800.
    const auto inicio = std::chrono::steady_clock::now();
    for (int saltos = 0;; ++saltos) {
      long limite = 0;  // libcurl's "no limit"
      if (o.prazo_total) {
        const auto resta = *o.prazo_total - std::chrono::duration_cast<std::chrono::milliseconds>(
                                                std::chrono::steady_clock::now() - inicio);
        // Zero can't be passed on, as libcurl reads it as no limit.
        if (resta.count() <= 0)
          return std::unexpected(
              Erro{Falha::tempo_esgotado, "prazo de " + std::to_string(o.prazo_total->count()) + " ms esgotado", {}});
        limite = static_cast<long>(resta.count());
      }
      curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, limite);
      Transferencia t;
      t.destino = destino;
      t.receptor = receptor;
      if (destino) destino->clear();
      auto r = uma_vez(p, t);
      if (!r || !t.descartar) return r;

      char* alvo_c = nullptr;
      curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &alvo_c);
      if (!alvo_c) return r;  // a Location libcurl could not resolve: the 3xx is the answer
      std::string alvo(alvo_c);
      // With a limit of 5, the fifth redirect is followed and the sixth fails; a limit of 0 makes
      // the first an error, not an answer.
      if (saltos + 1 > o.max_redirecionamentos)
        return std::unexpected(Erro{Falha::redirecionamentos_demais, "redirecionamentos demais", {}});
      // Holds even when permitir_http allows the first address to be plain http.
      if (esquema_de(alvo) != "https")
        return std::unexpected(Erro{Falha::redirecionamento_recusado, "redirecionamento fora de https: " + alvo, {}});
      if (regra && !regra(alvo))
        return std::unexpected(Erro{Falha::redirecionamento_recusado, "redirecionamento recusado: " + alvo, {}});

      // Two layers of optional: the outer says whether the origin has been worked out, the inner
      // is empty when the URL gave none.
      if (!origem_original) origem_original = origem_de(p.url);  // the first hop: still the original URL
      // The header is erased from p itself, so a later hop back to the first origin goes without
      // it too.
      if (origem_de(alvo) != *origem_original)
        std::erase_if(p.cabecalhos, [](auto& kv) { return e_autorizacao(kv.first); });
      long st = r->status;
      // 303 turns everything but HEAD into GET, 301 and 302 only POST; a PUT keeps its method and
      // body there, and 307 and 308 change nothing.
      if (st == 303 || ((st == 301 || st == 302) && p.metodo == "POST")) {
        if (p.metodo != "HEAD") p.metodo = "GET";
        p.corpo.reset();
        std::erase_if(p.cabecalhos, [](auto& kv) {
          auto n = minusculas_ascii(kv.first);
          return n == "content-type" || n == "content-length";
        });
      }
      p.url = std::move(alvo);
    }
  }
};

Cliente::Cliente(Opcoes opcoes) : e_(std::make_unique<Estado>(std::move(opcoes))) {}
Cliente::~Cliente() = default;
// A moved-from client holds no Estado, so it may only be assigned to or destroyed.
Cliente::Cliente(Cliente&&) noexcept = default;
Cliente& Cliente::operator=(Cliente&&) noexcept = default;

const Opcoes& Cliente::opcoes() const { return e_->o; }

// The body is gathered aside and moved in on success alone, so a transfer that fails midway yields
// just the error.
std::expected<Resposta, Erro> Cliente::enviar(const Pedido& pedido, const RegraDeRedirecionamento& regra) {
  std::string corpo;
  auto r = e_->enviar(pedido, &corpo, nullptr, regra);
  if (r) r->corpo = std::move(corpo);
  return r;
}

// Pieces already handed to the receiver are not taken back if the transfer then fails. The bodies
// of followed redirects don't reach it, and the answer's corpo is not filled.
std::expected<Resposta, Erro> Cliente::enviar(const Pedido& pedido, const Receptor& receptor,
                                              const RegraDeRedirecionamento& regra) {
  return e_->enviar(pedido, nullptr, &receptor, regra);
}

}  // namespace comum::http
