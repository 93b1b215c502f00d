/*
 * Signs the player in with one or two requests and keeps what the server hands back in a single
 * process-wide session. entrar_com_senha ends with a stored token or, when a second step is
 * needed, with a stored challenge that entrar_com_codigo sends back beside the code. Both steps
 * finish in sucesso_de_login, which writes the session, and an API error code becomes a player
 * message in falha_de_login. Later requests, such as the game ticket and the sign-out, depend on
 * the token stored here.
 */
#include "api/sessao.hpp"

#include "api/auxiliares.hpp"
#include "api/dispositivo.hpp"
#include "comum/texto.hpp"
#include "configuracao/configuracao.hpp"

namespace api {

using aux::membro;

namespace {

bool e_digito(char c) { return c >= '0' && c <= '9'; }
bool e_letra_ou_digito(char c) { return e_digito(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Both sign-in steps send the launcher version and the device print beside their own fields;
// `corpo` is taken by value so they can be added to it.
comum::json pedido_de_login(const configuracao::Configuracao& c, comum::json corpo) {
  corpo["versao"] = c.versao;
  corpo["dispositivo"] = json_do_dispositivo(obter_impressao());
  return corpo;
}

}  // namespace

ResultadoLogin sucesso_de_login(const comum::json& r) {
  // A success without a token would leave a nick beside no (or an old) token: refuse it.
  auto* token = membro(r, "token");
  // This check comes before the first write, so a refused reply leaves the stored token, nick and
  // challenge as they were.
  if (!token || !token->is_string()) return falha_de_login(erro::erro_interno);
  sessao().token.definir(token->get<std::string>());

  static const comum::json nada;
  auto* jogador = membro(r, "jogador");
  // The nick goes to the game's command line: one outside the game's rule is no nick.
  if (auto* nick = jogador ? membro(*jogador, "nick") : nullptr;
      nick && nick->is_string() && nick_valido(nick->get_ref<const std::string&>()))
    sessao().nick.definir(nick->get<std::string>());
  else sessao().nick.limpar();
  // The challenge ends with the sign-in: another entrar_com_codigo answers desafio_vencido without
  // a request until a password step stores a new one.
  sessao().desafio.limpar();

  ResultadoLogin res;
  res.ok = true;
  // Only a whole number of zero or more gives the notice: 3 reads "Restam 3", while -1, 2.5 or "3"
  // leave it out. The unsigned test comes first so that a huge value is not converted to a signed
  // one.
  if (auto* c = membro(r, "codigos_restantes");
      c && c->is_number_integer() && (c->is_number_unsigned() || c->get<std::int64_t>() >= 0))
    res.aviso = "Você entrou com um código de recuperação. Restam " + c->dump() +
                ". Se perdeu o celular, desligue e ligue a verificação de novo no painel do site.";
  res.jogador = ler_jogador(jogador ? *jogador : nada);
  if (auto* d = membro(r, "dispositivo_novo"); d && d->is_boolean()) res.dispositivo_novo = d->get<bool>();
  return res;
}

// Built on the first call, which the language makes safe between threads, and the reference stays
// good until the process ends.
Sessao& sessao() {
  static Sessao s;
  return s;
}

comum::json_ordenado para_json(const ResultadoLogin& r) {
  comum::json_ordenado o;
  o["ok"] = r.ok;
  o["erro"] = comum::ou_nulo(r.erro);
  o["jogador"] = r.jogador ? para_json(*r.jogador) : nullptr;
  o["token"] = nullptr;
  o["dispositivo_novo"] = r.dispositivo_novo;
  o["mfa_necessario"] = r.mfa_necessario;
  o["aviso"] = comum::ou_nulo(r.aviso);
  return o;
}

ResultadoLogin falha_de_login(std::string_view codigo) {
  ResultadoLogin r;
  r.erro = mensagem_de_erro(codigo);
  return r;
}

// "123456" passes at once. Otherwise exactly 8 letters or digits must be counted: "abcd-1234" has
// 9 characters and counts 8, so it passes, while "12345a" counts 6 and fails, as does an empty
// text.
bool formato_de_codigo_valido(std::string_view c) {
  if (c.size() == 6) {
    bool digitos = true;
    for (char x : c) digitos = digitos && e_digito(x);
    if (digitos) return true;
  }
  // This limit is what allows only one hyphen: with at most 9 characters and 8 of them counted,
  // there is room for no second one.
  if (c.size() >= 10) return false;
  std::size_t sem_hifen = 0;
  for (char x : c) {
    if (x == '-') continue;
    if (!e_letra_ou_digito(x)) return false;
    ++sem_hifen;
  }
  return sem_hifen == 8;
}

ResultadoLogin entrar_com_senha(const configuracao::Configuracao& cfg, const std::string& email,
                                const std::string& senha) {
  auto r =
      chamar_api(cfg, "POST", "/launcher/entrar", pedido_de_login(cfg, {{"login", email}, {"senha", senha}}), false);
  if (!r) return falha_de_login(r.error());
  // Tested before the success path, which would refuse a reply that brings a challenge and no
  // token. The result has ok false and no erro, so callers must look at mfa_necessario before
  // taking it for a failure.
  if (auto* mfa = membro(*r, "mfa_necessario"); mfa && mfa->is_boolean() && mfa->get<bool>()) {
    auto* desafio = membro(*r, "desafio");
    if (!desafio || !desafio->is_string()) return falha_de_login(erro::erro_interno);
    sessao().desafio.definir(desafio->get<std::string>());
    ResultadoLogin res;
    res.mfa_necessario = true;
    return res;
  }
  return sucesso_de_login(*r);
}

ResultadoLogin entrar_com_codigo(const configuracao::Configuracao& cfg, const std::string& codigo) {
  (void)obter_impressao();
  auto c = std::string(comum::aparar_ascii(codigo));
  // The format is checked before the challenge is read, so a mistyped code costs no request and
  // the player can try again.
  if (!formato_de_codigo_valido(c)) {
    ResultadoLogin r;
    r.erro = std::string(MENSAGEM_FORMATO_DO_CODIGO);
    return r;
  }
  auto desafio = sessao().desafio.ler();
  if (!desafio) return falha_de_login(erro::desafio_vencido);
  auto r = chamar_api(cfg, "POST", "/launcher/entrar/codigo",
                      pedido_de_login(cfg, {{"desafio", *desafio}, {"codigo", c}}), false);
  if (!r) {
    // Only these two errors end the challenge. After any other failure it stays, and the next code
    // can be sent without typing the password again.
    if (r.error() == erro::codigo_errado_entre_de_novo || r.error() == erro::desafio_vencido) sessao().desafio.limpar();
    return falha_de_login(r.error());
  }
  return sucesso_de_login(*r);
}

void encerrar_sessao(const configuracao::Configuracao& c) {
  (void)chamar_api(c, "POST", "/launcher/sair", std::nullopt, true);
  // Cleared after the request, which needs the token. As the result is ignored, a sign-out that
  // never reaches the server still ends the session here.
  sessao().token.limpar();
  sessao().nick.limpar();
}

void esquecer_desafio() { sessao().desafio.limpar(); }

std::optional<std::string> nick_da_sessao() { return sessao().nick.ler(); }

// Needs both values: a sign-in whose nick was missing or invalid stores a token but clears the
// nick, and then this is false.
bool sessao_ativa() { return sessao().token.ler().has_value() && nick_da_sessao().has_value(); }

std::expected<std::string, CodigoDeErro> pedir_bilhete(const configuracao::Configuracao& c) {
  auto r = chamar_api(c, "POST", "/launcher/bilhete", std::nullopt, true);
  if (!r) return std::unexpected(r.error());
  auto* b = membro(*r, "bilhete");
  if (!b || !b->is_string()) return std::unexpected(erro::erro_interno);
  return b->get<std::string>();
}

}  // namespace api
