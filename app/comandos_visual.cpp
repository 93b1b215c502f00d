/*
 * Handles skins, the wardrobe and saved looks by passing the root folder and the page's arguments
 * to visual. Images are answered as raw bytes, lists and records as JSON, and plain actions as
 * null. Failures that visual reports as an expected's error become command errors, while the plain
 * reads have no error branch here.
 */
#include "app/comandos.hpp"
#include "comum/json.hpp"
#include "sistema/pasta_raiz.hpp"
#include "visual/guarda_roupa.hpp"
#include "visual/skins.hpp"

namespace app::comandos {

namespace {

template <class T>
Resposta json_ou_erro(const std::expected<T, std::string>& r) {
  // The error is copied out because r is const; para_json is picked by the type of T.
  if (!r) return Resposta::erro(r.error());
  return Resposta::valor(visual::para_json(*r));
}

std::optional<std::string> opcional(const Argumentos& a, std::string_view chave) {
  // Keeps a missing argument apart from an empty text: the first gives nullopt, the second an
  // optional holding "".
  if (!a.tem(chave)) return std::nullopt;
  return a.texto(chave);
}

}  // namespace

Resposta salvar_skin(const Argumentos& a, ContextoDeComandos&) {
  auto r = visual::salvar_skin(sistema::raiz_atual(), a.bytes("png"));
  return r ? Resposta::nulo() : Resposta::erro(r.error());
}

// The PNG check's own text for a skin over its size, which it gives before reading any byte.
Resposta skin_grande_demais() {
  // One byte over the limit is the smallest input that fails on size, and asking the check itself
  // keeps both messages identical.
  return Resposta::erro(visual::conferir_png_de_skin(std::string(visual::MAX_BYTES_SKIN + 1, '\0')).error());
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
  // The bytes and the name are passed on as given; any refusal comes from visual and reaches the
  // page as its text.
  return json_ou_erro(visual::importar_skin(sistema::raiz_atual(), a.bytes("png"), a.texto("nome")));
}

Resposta renomear_skin(const Argumentos& a, ContextoDeComandos&) {
  return json_ou_erro(visual::renomear_skin(sistema::raiz_atual(), a.texto("id"), a.texto("nome")));
}

Resposta excluir_skin(const Argumentos& a, ContextoDeComandos&) {
  auto r = visual::excluir_skin(sistema::raiz_atual(), a.texto("id"));
  // Success carries a value taken from the result, unlike salvar_skin, which answers null.
  return r ? Resposta::valor(comum::json(*r)) : Resposta::erro(r.error());
}

Resposta ler_guarda_roupa(const Argumentos&, ContextoDeComandos&) {
  return Resposta::valor(visual::para_json(visual::ler_guarda_roupa(sistema::raiz_atual())));
}

Resposta imagem_item(const Argumentos& a, ContextoDeComandos&) {
  return Resposta::dados(visual::imagem_item(sistema::raiz_atual(), a.texto("id")));
}

Resposta vestir(const Argumentos& a, ContextoDeComandos&) {
  // Cape and wings are independent: a call with only "capa" passes nullopt for the wings, and what
  // that means is decided in visual.
  auto r = visual::vestir(sistema::raiz_atual(), opcional(a, "capa"), opcional(a, "asas"));
  return r ? Resposta::nulo() : Resposta::erro(r.error());
}

Resposta ler_visuais(const Argumentos&, ContextoDeComandos&) {
  return Resposta::valor(visual::para_json(visual::ler_visuais(sistema::raiz_atual())));
}

Resposta salvar_visuais(const Argumentos& a, ContextoDeComandos&) {
  // A look of another shape is refused like any mistyped argument.
  auto lista = visual::visuais_de_json(a.valor("visuais"));
  // Checked before the save, so a malformed list never reaches salvar_visuais.
  if (!lista) return Resposta::erro(erro_de_argumento(a.invocacao().comando, "visuais"));
  return json_ou_erro(visual::salvar_visuais(sistema::raiz_atual(), std::move(*lista)));
}

}  // namespace app::comandos
