#pragma once
// The session: token, nick and pending challenge, each behind its own lock, only in memory.
// Locks are held only to copy or replace a value, one at a time, never across a request.
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "api/cliente.hpp"
#include "api/jogador.hpp"
#include "comum/json_fwd.hpp"
#include "comum/texto_protegido.hpp"

namespace api {

struct Sessao {
  comum::TextoProtegido token;
  comum::TextoProtegido nick;
  comum::TextoProtegido desafio;
};

// The process's session; empty at start.
Sessao& sessao();

// The reply of both sign-in steps.
struct ResultadoLogin {
  bool ok = false;
  std::optional<std::string> erro;  // a message for the player, never a code
  std::optional<Jogador> jogador;
  bool dispositivo_novo = false;
  bool mfa_necessario = false;
  std::optional<std::string> aviso;
};

// Keys ok, erro, jogador, token (always null), dispositivo_novo, mfa_necessario, aviso.
comum::json_ordenado para_json(const ResultadoLogin& r);

inline constexpr std::string_view MENSAGEM_FORMATO_DO_CODIGO =
    "Digite os 6 dígitos do app ou um código de recuperação.";

// The blocking bodies of the two sign-in commands.
ResultadoLogin entrar_com_senha(const configuracao::Configuracao& c, const std::string& email,
                                const std::string& senha);
ResultadoLogin entrar_com_codigo(const configuracao::Configuracao& c, const std::string& codigo);

ResultadoLogin falha_de_login(std::string_view codigo);
// A sign-in step's success reply: keeps its token and nick in the session and gives the
// result; a reply without a token text is an "erro_interno" failure.
ResultadoLogin sucesso_de_login(const comum::json& resposta);

// An authenticator code (6 digits) or a recovery code (8 letters or digits, at most one
// hyphen anywhere); `codigo` already trimmed.
bool formato_de_codigo_valido(std::string_view codigo);

void esquecer_desafio();
// Signs out: POST /launcher/sair with the token (nothing is sent without one), reply ignored,
// then the token and the nick are cleared; the pending challenge stays.
void encerrar_sessao(const configuracao::Configuracao& c);
bool sessao_ativa();
std::optional<std::string> nick_da_sessao();

// A fresh game-entry ticket (POST /launcher/bilhete with the token), or an error code.
std::expected<std::string, CodigoDeErro> pedir_bilhete(const configuracao::Configuracao& c);

}  // namespace api
