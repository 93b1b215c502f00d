#include "api/cliente.hpp"

#include <array>
#include <utility>

#include "api/auxiliares.hpp"
#include "api/sessao.hpp"
#include "configuracao/configuracao.hpp"

namespace api {

namespace {

constexpr std::string_view MENSAGEM_PADRAO = "Algo deu errado do nosso lado. Tente de novo em instantes.";

constexpr std::array<std::pair<std::string_view, std::string_view>, 19> MENSAGENS{{
    {"aguarde", "Muitas tentativas seguidas. Espere alguns segundos e tente de novo."},
    {"muitas_tentativas", "Muitas tentativas seguidas. Espere alguns minutos."},
    {erro::sem_conexao, "Sem conexão com o Quorvel. Confira a sua internet."},
    {"credenciais_invalidas", "E-mail ou senha errados."},
    {"email_nao_confirmado", "Confirme o seu e-mail antes de entrar. O link está na sua caixa de entrada."},
    {"conta_bloqueada", "Esta conta não pode entrar agora. Fale com a equipe no Discord."},
    {"conta_indisponivel", "Esta conta não pode entrar agora. Fale com a equipe no Discord."},
    {"conta_nao_reivindicada", "Esta conta ainda não foi liberada no site."},
    {"codigo_errado", "Código errado. Confira no app e tente de novo."},
    {erro::codigo_errado_entre_de_novo, "Código de recuperação errado. Entre de novo com a senha e tente outra vez."},
    {erro::desafio_vencido, "O tempo para digitar o código acabou. Entre de novo com a senha."},
    {"mfa_desligado", "A verificação está fora do ar agora. Tente de novo em alguns minutos."},
    {"dispositivo_invalido", "Não consegui identificar este computador. Abra o launcher de novo."},
    {"dispositivo_bloqueado", "Este computador foi bloqueado pela equipe."},
    {"limite_de_dispositivos", "A sua conta já está em 3 computadores. Peça para a equipe liberar um."},
    {"limite_de_contas_no_dispositivo", "Este computador já tem 3 contas. Use uma delas."},
    {erro::sessao_expirada, "A sua sessão terminou. Entre de novo."},
    {"bilhete_desligado", "A entrada no jogo está em manutenção. Tente em alguns minutos."},
    {erro::launcher_desatualizado, "Saiu uma versão nova do launcher. Atualizando agora."},
}};

// A route is appended to the base unchanged, so it must stay one path: no blank, no control byte.
bool rota_valida(std::string_view rota) {
  if (!rota.starts_with('/')) return false;
  for (unsigned char c : rota)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

CodigoDeErro codigo_da_resposta(const comum::http::Resposta& r) {
  auto j = comum::ler_json(r.corpo);
  if (auto e = j ? aux::texto(*j, "erro") : std::nullopt) return *e;
  return erro::erro_interno;
}

}  // namespace

std::string mensagem_de_erro(std::string_view codigo) {
  for (auto& [c, m] : MENSAGENS)
    if (c == codigo) return std::string(m);
  return std::string(MENSAGEM_PADRAO);
}

std::string url_base_da_api(const configuracao::Configuracao& c) { return c.origem_api; }

comum::http::Cliente novo_cliente_http(const configuracao::Configuracao& cfg,
                                       std::optional<std::chrono::milliseconds> prazo_total) {
  comum::http::Opcoes o;
  o.prazo_total = prazo_total;
  o.tempo_conexao = std::chrono::seconds(6);
  o.tempo_leitura = std::chrono::seconds(40);
  o.agente = "Quorvel-Launcher/" + cfg.versao;
  o.gzip = true;
  o.max_redirecionamentos = 5;
  return comum::http::Cliente(comum::http::opcoes_da_configuracao(cfg, std::move(o)));
}

bool redirecionamento_permitido(const configuracao::Configuracao& c, const std::string& url) {
  auto destino = comum::http::origem_de(url);
  return destino && destino->starts_with("https://") && destino == comum::http::origem_de(url_base_da_api(c));
}

std::expected<comum::json, CodigoDeErro> chamar_api(const configuracao::Configuracao& c, std::string_view metodo,
                                                    std::string_view rota, const std::optional<comum::json>& corpo,
                                                    bool com_token) {
  if (!rota_valida(rota)) return std::unexpected(erro::erro_interno);
  comum::http::Pedido p;
  p.metodo = std::string(metodo);
  p.url = url_base_da_api(c) + std::string(rota);
  if (com_token) {
    auto token = sessao().token.ler();
    if (!token) return std::unexpected(erro::sessao_expirada);
    p.cabecalhos.emplace_back("Authorization", "Bearer " + *token);
  }
  if (corpo || metodo == "POST") {
    p.corpo = corpo ? comum::escrever_json(*corpo) : std::string("{}");
    p.cabecalhos.emplace_back("Content-Type", "application/json");
  }

  auto cliente = novo_cliente_http(c);
  auto r = ler_resposta(cliente.enviar(p, [&c](const std::string& url) { return redirecionamento_permitido(c, url); }));
  if (!r && r.error() == erro::sessao_expirada) {
    sessao().token.limpar();
    sessao().nick.limpar();
  }
  return r;
}

std::expected<comum::json, CodigoDeErro> ler_resposta(
    const std::expected<comum::http::Resposta, comum::http::Erro>& r) {
  if (!r) return std::unexpected(erro::sem_conexao);
  if (r->status < 400) {
    auto j = comum::ler_json(r->corpo);
    if (!j) return std::unexpected(erro::erro_interno);
    return std::move(*j);
  }
  return std::unexpected(codigo_da_resposta(*r));
}

}  // namespace api
