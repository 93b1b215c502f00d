// The shell's two schemes: the page's assets and the command bridge.
#include <limits>
#include <string>

#include "casca/casca_gtk.hpp"
#include "casca/nucleo.hpp"
#include "comum/cripto.hpp"
#include "comum/json.hpp"
#include "comum/texto.hpp"

namespace casca::gtk {

namespace {

// Empty when g_uri_unescape_segment returns null, as for a broken escape or an encoded zero byte.
// "casca%2Fapp%2Fname" becomes "casca/app/name"; the GLib buffer is copied and freed here.
std::string decodificar_percentual(std::string_view s) {
  char* d = g_uri_unescape_segment(s.data(), s.data() + s.size(), nullptr);
  if (!d) return {};
  std::string r = d;
  g_free(d);
  return r;
}

}  // namespace

// ---- answering a request ----

void responder(WebKitURISchemeRequest* pedido, const Resposta& r, const std::string* csp) {
  // g_bytes_new copies the body, so r may die once this returns. The stream and the response then
  // hold their own references, so the local ones are dropped after use.
  GBytes* b = g_bytes_new(r.corpo.data(), r.corpo.size());
  GInputStream* fluxo = g_memory_input_stream_new_from_bytes(b);
  g_bytes_unref(b);
  WebKitURISchemeResponse* resp = webkit_uri_scheme_response_new(fluxo, static_cast<gint64>(r.corpo.size()));
  g_object_unref(fluxo);
  webkit_uri_scheme_response_set_status(resp, static_cast<guint>(r.estado), nullptr);
  webkit_uri_scheme_response_set_content_type(resp, r.tipo.c_str());
  SoupMessageHeaders* h = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(h, "Content-Type", r.tipo.c_str());
  // The page and the bridge use different schemes, so the page's script can read a reply, refusals
  // included, only if this header names its origin. The next two headers answer the preflight sent
  // before a POST with the key header.
  soup_message_headers_append(h, "Access-Control-Allow-Origin", std::string(ORIGEM_PAGINA).c_str());
  soup_message_headers_append(h, "Access-Control-Allow-Methods", "POST");
  soup_message_headers_append(h, "Access-Control-Allow-Headers", "*");
  soup_message_headers_append(h, "Cache-Control", "no-store");
  if (csp) soup_message_headers_append(h, "Content-Security-Policy", csp->c_str());
  webkit_uri_scheme_response_set_http_headers(resp, h);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(pedido, resp);
  g_object_unref(resp);
}

ResolvedorGtk::ResolvedorGtk(CascaGtk& casca, WebKitURISchemeRequest* pedido) : casca_(casca), pedido_(pedido) {
  g_object_ref(pedido_);
}

ResolvedorGtk::~ResolvedorGtk() {
  // A handler that dropped its resolver without answering must not leave the page waiting.
  if (!respondido_.exchange(true)) {
    // The lambda takes the pointer by value, not this: when queued from another thread it may run
    // after this object is gone.
    WebKitURISchemeRequest* p = pedido_;
    auto fim = [p] {
      responder(p, {400, "text/plain; charset=utf-8", "o comando terminou sem resposta"});
      g_object_unref(p);
    };
    if (casca_.na_principal()) fim();
    else if (!casca_.executar_na_principal(fim)) g_object_unref(p);
    return;
  }
}

void ResolvedorGtk::entregar(Resposta r) {
  // The atomic exchange lets the first answer through, from whichever thread, and drops later
  // ones. The winner also takes over the constructor's reference, so it is released once.
  if (respondido_.exchange(true)) return;
  WebKitURISchemeRequest* p = pedido_;
  auto fim = [p, r = std::move(r)] {
    responder(p, r);
    g_object_unref(p);
  };
  // The request is answered on the main thread, at once or as a queued task. If it can't be
  // queued, no answer is sent but the reference is still released.
  if (casca_.na_principal()) fim();
  else if (!casca_.executar_na_principal(std::move(fim))) g_object_unref(p);
}

// ---- the asset scheme ----

void CascaGtk::pedido_de_ativo(WebKitURISchemeRequest* pedido, gpointer dado) {
  auto* self = static_cast<CascaGtk*>(dado);
  const char* p = webkit_uri_scheme_request_get_path(pedido);
  std::string caminho = p && *p ? p : "/";
  if (caminho == "/") caminho = "/index.html";
  std::optional<std::string> bytes;
  if (self->contexto_.ativos) bytes = abrir_ativo(*self->contexto_.ativos, caminho);
  if (!bytes) {
    responder(pedido, {404, "text/plain; charset=utf-8", "não encontrado"});
    return;
  }
  // Only an .html path carries the policy, both through pagina_com_politica and in the header. The
  // root is already "/index.html" here, so it gets it too.
  const std::string* csp = caminho.ends_with(".html") ? &self->csp_ : nullptr;
  if (csp) bytes = pagina_com_politica(std::move(*bytes), *csp);
  responder(pedido, {200, std::string(tipo_de_conteudo(caminho)), std::move(*bytes)}, csp);
}

// ---- the command bridge ----

// The body up to the command's maximum; past it nothing more is read (`corpo_excedido`).
void CascaGtk::ler_corpo(WebKitURISchemeRequest* pedido, Invocacao& inv) {
  GInputStream* in = webkit_uri_scheme_request_get_http_body(pedido);
  if (!in) return;
  // Asked once the command, window and headers are in inv, since the limit may depend on them.
  // With no maximo_do_corpo set, the limit is the largest size_t.
  const size_t maximo = montagem_.maximo_do_corpo ? montagem_.maximo_do_corpo(inv) : std::numeric_limits<size_t>::max();
  auto corpo = ler_corpo_ate(
      [in](char* destino, size_t tamanho) -> std::ptrdiff_t {
        return g_input_stream_read(in, destino, tamanho, nullptr, nullptr);
      },
      maximo);
  g_object_unref(in);
  // An oversized body leaves inv.corpo untouched and the command is still dispatched, so the
  // handler has to look at corpo_excedido before it uses the body.
  if (corpo) inv.corpo = std::move(*corpo);
  else inv.corpo_excedido = true;
}

void CascaGtk::pedido_de_ipc(WebKitURISchemeRequest* pedido, gpointer dado) {
  auto* self = static_cast<CascaGtk*>(dado);
  const char* metodo = webkit_uri_scheme_request_get_http_method(pedido);
  std::string_view m = metodo ? metodo : "";
  SoupMessageHeaders* h = webkit_uri_scheme_request_get_http_headers(pedido);
  const char* origem = h ? soup_message_headers_get_one(h, "Origin") : nullptr;
  // A request without an Origin header passes here and is left to the view, address and key checks
  // below.
  if (origem && std::string_view(origem) != ORIGEM_PAGINA) {
    responder(pedido, {403, "text/plain; charset=utf-8", "origem recusada"});
    return;
  }
  // A CORS preflight doesn't carry the key's value, so it must be answered before the key is
  // checked. No command runs for it.
  if (m == "OPTIONS") {
    responder(pedido, {204, "text/plain", ""});
    return;
  }
  // The calling view must be one of ours, showing our page.
  WebKitWebView* vista = webkit_uri_scheme_request_get_web_view(pedido);
  JanelaGtk* janela = vista ? self->janela_de(GTK_WIDGET(vista)) : nullptr;
  const char* uri_vista = vista ? webkit_web_view_get_uri(vista) : nullptr;
  // The closing slash ends the host name: without it, a longer host that begins with the same
  // letters would match.
  std::string prefixo = std::string(ORIGEM_PAGINA) + "/";
  const char* chave = h ? soup_message_headers_get_one(h, std::string(CABECALHO_CHAVE).c_str()) : nullptr;
  // One refusal covers all these checks, so the reply doesn't tell which failed. A null h leaves
  // chave null and ends here, which is why the header loop below can use h.
  if (m != "POST" || !janela || !uri_vista || !std::string_view(uri_vista).starts_with(prefixo) || !chave ||
      !comum::iguais_tempo_constante(chave, self->chave_)) {
    responder(pedido, {403, "text/plain; charset=utf-8", "pedido recusado"});
    return;
  }

  Invocacao inv;
  const char* p = webkit_uri_scheme_request_get_path(pedido);
  inv.comando = decodificar_percentual(p && *p == '/' ? p + 1 : "");
  inv.janela = janela->rotulo();
  SoupMessageHeadersIter it;
  soup_message_headers_iter_init(&it, h);
  const char *nome = nullptr, *valor = nullptr;
  while (soup_message_headers_iter_next(&it, &nome, &valor)) {
    std::string n = comum::minusculas_ascii(nome);
    // The key isn't handed on to handlers. n is in lower case, so this match needs CABECALHO_CHAVE
    // in lower case as well.
    if (n == CABECALHO_CHAVE) continue;
    inv.cabecalhos.emplace_back(std::move(n), valor);
  }
  self->ler_corpo(pedido, inv);

  // Shared so that a handler may keep it and answer later; when the last owner lets go without an
  // answer, the destructor sends the 400.
  auto resolvedor = std::make_shared<ResolvedorGtk>(*self, pedido);
  if (inv.comando.starts_with("casca/")) {
    self->comando_da_casca(*janela, inv, resolvedor);
    return;
  }
  // Copied first, because inv is moved into the handler and the name is still needed for the
  // refusal when the handler returns false.
  const std::string comando = inv.comando;
  if (!self->montagem_.tratador || !self->montagem_.tratador(std::move(inv), resolvedor))
    resolvedor->rejeitar("comando desconhecido: " + comando);
}

// The shell's own commands, "casca/<grupo>/<comando>", checked against the capability list.
void CascaGtk::comando_da_casca(JanelaGtk& janela, const Invocacao& inv, const ResolvedorPtr& r) {
  auto lido = ler_comando_da_casca(contexto_.capacidade, inv);
  if (!lido) return r->rejeitar(lido.error());
  const std::string& grupo = lido->grupo;
  const std::string& comando = lido->comando;
  comum::json* args = &lido->args;
  auto nulo = [&](Resultado<void> x) { x ? r->json("null") : r->rejeitar(x.error()); };
  auto logico = [&](Resultado<bool> x) { x ? r->json(*x ? "true" : "false") : r->rejeitar(x.error()); };
  if (grupo == "abridor" && comando == "open") {
    if (!args->contains("url") || !(*args)["url"].is_string()) return r->rejeitar("argumento url ausente");
    return nulo(abrir_url((*args)["url"].get<std::string>()));
  }
  if (grupo == "app" && comando == "version") return r->json(comum::escrever_json(comum::json(contexto_.versao)));
  if (grupo == "app" && comando == "name") return r->json(comum::escrever_json(comum::json(contexto_.nome_produto)));
  if (grupo == "janela") {
    if (comando == "minimize") return nulo(janela.minimizar());
    if (comando == "maximize") return nulo(janela.maximizar());
    if (comando == "unmaximize") return nulo(janela.desmaximizar());
    if (comando == "toggle_maximize") {
      auto mx = janela.maximizada();
      if (!mx) return r->rejeitar(mx.error());
      return nulo(*mx ? janela.desmaximizar() : janela.maximizar());
    }
    if (comando == "center") return nulo(janela.centralizar());
    if (comando == "start_dragging") return nulo(janela.comecar_arrasto());
    if (comando == "is_maximized") return logico(janela.maximizada());
    if (comando == "is_visible") return logico(janela.visivel());
    if (comando == "scale_factor") {
      auto f = janela.fator_de_escala();
      return f ? r->json(comum::escrever_json(comum::json(*f))) : r->rejeitar(f.error());
    }
    if (comando == "close") {
      // A handler of the event may set impedir to keep the window open. The page gets null either
      // way, so null doesn't prove the window closed.
      EventoDeJanela ev{EventoDeJanela::Tipo::pedido_de_fechar};
      evento_de_janela(GTK_WIDGET(janela.gtk()), ev);
      if (!ev.impedir) gtk_widget_destroy(GTK_WIDGET(janela.gtk()));
      return r->json("null");
    }
    if (comando == "set_size") {
      if (!(*args)["largura"].is_number() || !(*args)["altura"].is_number())
        return r->rejeitar("argumentos largura e altura ausentes");
      return nulo(janela.definir_tamanho({(*args)["largura"].get<double>(), (*args)["altura"].get<double>()}));
    }
  }
  r->rejeitar("comando da casca não suportado: " + std::string(grupo) + ":" + std::string(comando));
}

}  // namespace casca::gtk
