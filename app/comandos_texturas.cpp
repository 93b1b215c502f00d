#include "app/comandos.hpp"
#include "comum/json.hpp"
#include "comum/texto.hpp"
#include "jogo/estado_do_jogo.hpp"
#include "sistema/pasta_raiz.hpp"
#include "texturas/biblioteca.hpp"
#include "texturas/importacao.hpp"

namespace app::comandos {

Resposta listar_texturas(const Argumentos&, ContextoDeComandos&) {
  return Resposta::valor(texturas::para_json(texturas::listar_texturas(sistema::raiz_atual())));
}

Resposta falha_de_listar_texturas() { return Resposta::valor(texturas::para_json(texturas::Listagem{})); }

Resposta icone_textura(const Argumentos& a, ContextoDeComandos&) {
  return Resposta::dados(texturas::icone_textura(sistema::raiz_atual(), a.texto("arquivo")));
}

Resposta sem_icone() { return Resposta::dados(std::string()); }

void fila_de_icones(std::move_only_function<void()> corpo) { texturas::na_fila_de_icones(std::move(corpo)); }

Resposta usar_textura(const Argumentos& a, ContextoDeComandos&) {
  // options.txt is the launch's too: a launch under way decides first whether the game runs.
  std::lock_guard arquivos(trava_dos_arquivos_do_jogo());
  const bool rodando = jogo::jogo_rodando.load();
  auto r = texturas::aplicar_pacote(sistema::raiz_atual(), a.texto("arquivo"), rodando);
  if (!r) return Resposta::erro(std::move(r.error()));
  return Resposta::valor(comum::json(*r));
}

Resposta apagar_textura(const Argumentos& a, ContextoDeComandos&) {
  // Deleting the pack in use puts the default back in options.txt.
  std::lock_guard arquivos(trava_dos_arquivos_do_jogo());
  const bool rodando = jogo::jogo_rodando.load();
  return valor_ou_erro(texturas::apagar_textura(sistema::raiz_atual(), a.texto("arquivo"), rodando));
}

Resposta abrir_texturas(const Argumentos&, ContextoDeComandos&) {
  return valor_ou_erro(texturas::abrir_texturas(sistema::raiz_atual()));
}

Resposta importar_textura(const Argumentos& a, ContextoDeComandos&) {
  const casca::Invocacao& inv = a.invocacao();
  const bool bruto =
      comum::minusculas_ascii(inv.cabecalho("content-type").value_or("")).starts_with("application/octet-stream");
  auto nome = texturas::nome_do_cabecalho(inv.cabecalho("x-nome"));
  // A raw body is converted where it lies: an import holds up to 400 MiB.
  if (bruto) return valor_ou_erro(texturas::importar_textura(sistema::raiz_atual(), inv.corpo, nome));
  // A list of numbers is decoded where it lies too: the body belongs to this call's task and
  // is read no more, so the import never holds more than its body.
  auto bytes = texturas::bytes_de_lista_json(std::move(const_cast<std::string&>(inv.corpo)));
  if (!bytes) return Resposta::erro(std::move(bytes.error()));
  return valor_ou_erro(texturas::importar_textura(sistema::raiz_atual(), *bytes, nome));
}

Resposta pacote_grande_demais() { return Resposta::erro(std::string(texturas::PACOTE_GRANDE)); }

std::shared_ptr<void> lugar_de_importacao() { return texturas::lugar_de_importacao(); }

Resposta fila_de_importacao_cheia() { return Resposta::erro(std::string(texturas::FILA_CHEIA)); }

Resposta converter_textura(const Argumentos& a, ContextoDeComandos&) {
  return valor_ou_erro(texturas::converter_textura(sistema::raiz_atual(), a.texto("arquivo")));
}

}  // namespace app::comandos
