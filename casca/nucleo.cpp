/*
 * Holds the shell's decisions that work on plain strings: which commands and links are allowed,
 * what script is injected, how the content policy is adjusted and how much of a body is read. The
 * injected bridge turns page calls into requests, and those under "casca/" are parsed and checked
 * against the capability list here. Script text, digests and policy form a chain: the scripts are
 * filled in first, their digests are taken from that final text, the digests go into the policy,
 * and the policy can then be written into the page's meta element. The functions share no mutable
 * state.
 */
#include "casca/nucleo.hpp"

#include <array>
#include <cstdint>
#include <regex>

#include "comum/cripto.hpp"
#include "comum/json.hpp"
#include "comum/texto.hpp"
#include "comum/utf8.hpp"

namespace casca {

// Entries match by exact, case-sensitive comparison with no wildcards: group "janela" and command
// "start_dragging" need the entry "janela:start_dragging".
bool comando_permitido(const std::vector<std::string>& capacidade, std::string_view grupo, std::string_view comando) {
  std::string nome;
  nome.reserve(grupo.size() + comando.size() + 1);
  nome.append(grupo).append(":").append(comando);
  for (auto& c : capacidade)
    if (c == nome) return true;
  return false;
}

namespace {

// C0 and C1 controls, DEL and the Unicode line and paragraph separators: a browser or a desktop
// handler may cut the address there or read what follows as another line.
bool tem_controle(std::string_view url) {
  for (std::size_t i = 0; i < url.size(); ++i) {
    const auto b = static_cast<unsigned char>(url[i]);
    // Yields 0 past the end, so a sequence cut short matches none of the ranges below.
    const auto seguinte = [&](std::size_t n) {
      return i + n < url.size() ? static_cast<unsigned char>(url[i + n]) : 0;
    };
    if (b < 0x20 || b == 0x7f) return true;
    // In UTF-8, U+0080 to U+009F are C2 80 to C2 9F, and U+2028 and U+2029 are E2 80 A8 and E2 80
    // A9.
    if (b == 0xC2 && seguinte(1) >= 0x80 && seguinte(1) <= 0x9F) return true;
    if (b == 0xE2 && seguinte(1) == 0x80 && (seguinte(2) == 0xA8 || seguinte(2) == 0xA9)) return true;
  }
  return false;
}

}  // namespace

bool url_permitida(std::string_view padrao, std::string_view url) {
  // The UTF-8 check comes first because the control scan recognises characters by their encoded
  // bytes.
  if (!comum::utf8_valido(url) || tem_controle(url)) return false;
  try {
    // The pattern is compiled on each call. It works on bytes, not characters, so a single "."
    // does not cover an "é", which takes two.
    std::regex re{std::string(padrao), std::regex::ECMAScript};
    return std::regex_match(url.begin(), url.end(), re);
  } catch (const std::regex_error&) {
    return false;
  }
}

namespace {

// The bridge: commands are POSTed to the IPC scheme; replies are JSON, raw bytes or a rejection
// text (any status other than 200).
constexpr std::string_view SCRIPT_PONTE = R"JS((function () {
  'use strict';
  const CHAVE = @CHAVE@, VERSAO = @VERSAO@, SITE = @SITE@, IPC = @IPC@, EVENTOS = @EVENTOS@;
  const ouvintes = new Map();
  async function enviar(caminho, corpo, cabecalhos) {
    const h = Object.assign({}, cabecalhos, { 'x-casca-chave': CHAVE });
    const r = await fetch(IPC + '/' + caminho, { method: 'POST', body: corpo, headers: h });
    if (r.status !== 200) throw await r.text();
    if ((r.headers.get('content-type') || '').startsWith('application/octet-stream'))
      return await r.arrayBuffer();
    const t = await r.text();
    return t === '' ? null : JSON.parse(t);
  }
  function invocar(comando, args, opcoes) {
    const o = opcoes || {};
    const h = Object.assign({}, o.cabecalhos || {});
    if (o.corpo !== undefined) {
      h['content-type'] = 'application/octet-stream';
      return enviar(encodeURIComponent(comando), o.corpo, h);
    }
    h['content-type'] = 'application/json';
    return enviar(encodeURIComponent(comando), JSON.stringify(args === undefined ? {} : args), h);
  }
  function entregar(evento, payload) {
    const s = ouvintes.get(evento);
    if (!s) return;
    for (const f of Array.from(s)) {
      try { f({ event: evento, payload: payload }); } catch (e) { console.error(e); }
    }
  }
  // With an event stream, a listener is in place once the stream is open (or after 2 s), so
  // an event sent right after its registration resolves is not lost.
  const aberto = EVENTOS ? new Promise((fim) => {
    const fonte = new EventSource(EVENTOS);
    fonte.onmessage = (m) => { const ev = JSON.parse(m.data); entregar(ev.event, ev.payload); };
    fonte.onopen = () => fim();
    setTimeout(fim, 2000);
  }) : null;
  function ouvir(evento, fn) {
    if (!ouvintes.has(evento)) ouvintes.set(evento, new Set());
    const f = (e) => fn(e);
    ouvintes.get(evento).add(f);
    const parar = () => { const s = ouvintes.get(evento); if (s) s.delete(f); };
    return aberto ? aberto.then(() => parar) : Promise.resolve(parar);
  }
  const casca = Object.freeze({
    invocar: invocar,
    ouvir: ouvir,
    versao: () => Promise.resolve(VERSAO),
    site: SITE,
    abrir: (url) => enviar('casca/abridor/open', JSON.stringify({ url: String(url) }), { 'content-type': 'application/json' }),
    janela: (comando, args) => enviar('casca/janela/' + encodeURIComponent(comando),
                                      JSON.stringify(args === undefined ? {} : args), { 'content-type': 'application/json' }),
    __entregar: entregar,
  });
  Object.defineProperty(window, '__CASCA__', { value: casca, writable: false, configurable: false });
})();
)JS";

// Pressing on an element inside a drag region (and not on a control inside it) moves the window.
constexpr std::string_view SCRIPT_ARRASTAR = R"JS((function () {
  'use strict';
  const CONTROLES = 'button, a, input, select, textarea, label, [data-casca-arrastar="false"]';
  document.addEventListener('mousedown', function (e) {
    if (e.button !== 0 || !(e.target instanceof Element)) return;
    const regiao = e.target.closest('[data-casca-arrastar]');
    if (!regiao || regiao.getAttribute('data-casca-arrastar') === 'false') return;
    const controle = e.target.closest(CONTROLES);
    if (controle && regiao.contains(controle) && controle !== regiao) return;
    window.__CASCA__.janela('start_dragging').catch(() => {});
  }, true);
})();
)JS";

// Links that target a new browsing context go to the link opener.
constexpr std::string_view SCRIPT_LINKS = R"JS((function () {
  'use strict';
  document.addEventListener('click', function (e) {
    if (e.defaultPrevented || !(e.target instanceof Element)) return;
    const a = e.target.closest('a[href]');
    if (!a || a.target !== '_blank') return;
    if (!/^(https?|mailto|tel):/.test(a.href)) return;
    e.preventDefault();
    window.__CASCA__.abrir(a.href).catch(() => {});
  });
})();
)JS";

// Replaces the first occurrence only, and leaves the text as it is when the mark is absent. Each
// mark stands once in the bridge script.
std::string trocar(std::string s, std::string_view marca, std::string_view valor) {
  auto p = s.find(marca);
  if (p != std::string::npos) s.replace(p, marca.size(), valor);
  return s;
}

}  // namespace

std::vector<std::string> scripts_da_casca(std::string_view chave, std::string_view versao, std::string_view site,
                                          const Transporte& transporte) {
  std::string ponte{SCRIPT_PONTE};
  // Writing each value as a JSON string supplies the quotes and escapes that make it a JavaScript
  // literal. An empty event address becomes "", which is false in the script, so no EventSource is
  // opened.
  auto texto = [](std::string_view v) { return comum::escrever_json(comum::json(std::string(v))); };
  ponte = trocar(std::move(ponte), "@CHAVE@", texto(chave));
  ponte = trocar(std::move(ponte), "@VERSAO@", texto(versao));
  ponte = trocar(std::move(ponte), "@SITE@", texto(site));
  ponte = trocar(std::move(ponte), "@IPC@", texto(transporte.ipc));
  ponte = trocar(std::move(ponte), "@EVENTOS@", texto(transporte.eventos));
  // The bridge goes first because the other two call the window.__CASCA__ object it defines.
  return {std::move(ponte), std::string(SCRIPT_ARRASTAR), std::string(SCRIPT_LINKS)};
}

// "casca/janela/start_dragging" splits into group "janela" and command "start_dragging". The
// command splits at the first slash after the prefix, so further slashes stay in the command name.
std::expected<ComandoDaCasca, std::string> ler_comando_da_casca(const std::vector<std::string>& capacidade,
                                                                const Invocacao& inv) {
  std::string_view resto = inv.comando;
  if (!resto.starts_with("casca/")) return std::unexpected("não é um comando da casca: " + inv.comando);
  resto.remove_prefix(6);
  auto barra = resto.find('/');
  // Without a second slash the whole rest is the group and the command is empty, so "casca/x" is
  // looked up as "x:".
  std::string grupo{barra == std::string_view::npos ? resto : resto.substr(0, barra)};
  std::string comando{barra == std::string_view::npos ? std::string_view{} : resto.substr(barra + 1)};
  // The capability check precedes the parsing, so the body of a refused command is never parsed.
  if (!comando_permitido(capacidade, grupo, comando))
    return std::unexpected("comando da casca não permitido: " + grupo + ":" + comando);
  auto args = comum::ler_json(inv.corpo.empty() ? "{}" : inv.corpo);
  // Valid JSON that is not an object, such as an array or a number, is refused too, so `args` can
  // be read by name.
  if (!args || !args->is_object()) return std::unexpected("argumentos inválidos para " + comando);
  return ComandoDaCasca{std::move(grupo), std::move(comando), std::move(*args)};
}

// The hash covers the exact bytes, so pass the scripts as they will be injected; one changed
// character, or another key written into the bridge, gives another digest.
std::vector<std::string> digestos_de_scripts(const std::vector<std::string>& scripts) {
  std::vector<std::string> r;
  for (auto& s : scripts) {
    auto d = comum::sha256(s);
    r.push_back("'sha256-" + comum::base64(std::string_view(reinterpret_cast<const char*>(d.data()), d.size())) + "'");
  }
  return r;
}

std::string csp_com_digestos(std::string_view csp, const std::vector<std::string>& digestos) {
  std::string extra;
  // Each digest brings its own leading space, so the list can be appended directly to existing
  // sources.
  for (auto& d : digestos) extra += " " + d;
  std::string s{csp};
  auto p = s.find("script-src");
  // "default-src 'self'" becomes "default-src 'self'; script-src 'self'" plus the digests; an
  // empty policy gets neither semicolon nor leading space.
  if (p == std::string::npos) {
    if (!s.empty() && s.back() != ';') s += ";";
    return s + (s.empty() ? "" : " ") + "script-src 'self'" + extra;
  }
  // Inserting before the directive's semicolon keeps the digests in script-src: "script-src
  // 'self'; img-src *" gets them after 'self'. The last directive may lack a semicolon, and then
  // they go at the end.
  auto fim = s.find(';', p);
  if (fim == std::string::npos) fim = s.size();
  s.insert(fim, extra);
  return s;
}

std::optional<std::string> ler_corpo_ate(const LeituraDoCorpo& ler, std::size_t maximo) {
  std::string corpo;
  char buf[65536];
  for (;;) {
    // One byte past the maximum is enough to know the body is too long.
    const std::size_t falta = maximo - corpo.size();
    // With a maximum of 10 and 10 bytes held, this asks for 1 more: an end returns the body, a
    // byte returns nothing. The + 1 happens only below the buffer size, so it neither overflows
    // nor exceeds the buffer.
    const std::size_t pedir = falta < sizeof buf ? falta + 1 : sizeof buf;
    std::ptrdiff_t n = ler(buf, pedir);
    if (n <= 0) return corpo;
    if (static_cast<std::size_t>(n) > falta) return std::nullopt;
    corpo.append(buf, static_cast<std::size_t>(n));
  }
}

std::string pagina_com_politica(std::string html, std::string_view csp) {
  // Positions found in this copy are applied to `html`, so lower-casing must keep every byte in
  // its place.
  std::string baixo = comum::minusculas_ascii(html);
  constexpr std::string_view MARCA = "http-equiv=\"content-security-policy\"";
  auto m = baixo.find(MARCA);
  if (m == std::string::npos) return html;
  // The nearest "<" before and ">" after the mark bound the element. Searching from its start
  // finds the content attribute whether it stands before or after http-equiv.
  auto inicio = baixo.rfind('<', m), fim = baixo.find('>', m);
  if (inicio == std::string::npos || fim == std::string::npos) return html;
  auto c = baixo.find("content=\"", inicio);
  // A match past `fim` belongs to a later element and must not be overwritten.
  if (c == std::string::npos || c > fim) return html;
  // Skips the 9 characters of content=" to reach the value itself.
  c += 9;
  auto c_fim = baixo.find('"', c);
  if (c_fim == std::string::npos || c_fim > fim) return html;
  std::string texto;
  // Inside a double-quoted attribute a bare quote would end the value and a bare "&" could start a
  // character reference; the browser decodes both escapes back.
  for (char ch : csp) {
    if (ch == '"') texto += "&quot;";
    else if (ch == '&') texto += "&amp;";
    else texto += ch;
  }
  return html.replace(c, c_fim - c, texto);
}

// Two hex digits per byte give 64 characters, none of which needs escaping in a script literal or
// a header value.
std::string nova_chave_de_invocacao() {
  std::array<std::uint8_t, 32> b{};
  comum::bytes_aleatorios(b);
  return comum::para_hex(b);
}

}  // namespace casca
