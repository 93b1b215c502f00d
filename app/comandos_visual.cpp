#include "app/comandos.hpp"
#include "sistema/pasta_raiz.hpp"
#include "visual/skins.hpp"

namespace app::comandos {

namespace {

template <class T>
Resposta json_ou_erro(const std::expected<T, std::string>& r) {
  if (!r) return Resposta::erro(r.error());
  return Resposta::valor(visual::para_json(*r));
}

}  // namespace

Resposta salvar_skin(const Argumentos& a, ContextoDeComandos&) {
  auto r = visual::salvar_skin(sistema::raiz_atual(), a.bytes("png"));
  return r ? Resposta::nulo() : Resposta::erro(r.error());
}

Resposta skin_atual(const Argumentos&, ContextoDeComandos&) {
  return Resposta::dados(visual::ler_skin_atual(sistema::raiz_atual()));
}

Resposta listar_skins(const Argumentos&, ContextoDeComandos&) {
  return Resposta::valor(visual::para_json(visual::ler_lista_skins(sistema::raiz_atual())));
}

Resposta skin_importada(const Argumentos& a, ContextoDeComandos&) {
  return Resposta::dados(visual::ler_skin_importada(sistema::raiz_atual(), a.texto("id")));
}

Resposta importar_skin(const Argumentos& a, ContextoDeComandos&) {
  return json_ou_erro(visual::importar_skin(sistema::raiz_atual(), a.bytes("png"), a.texto("nome")));
}

Resposta renomear_skin(const Argumentos& a, ContextoDeComandos&) {
  return json_ou_erro(visual::renomear_skin(sistema::raiz_atual(), a.texto("id"), a.texto("nome")));
}

Resposta excluir_skin(const Argumentos& a, ContextoDeComandos&) {
  auto r = visual::excluir_skin(sistema::raiz_atual(), a.texto("id"));
  return r ? Resposta::valor(comum::json(*r)) : Resposta::erro(r.error());
}

}  // namespace app::comandos
