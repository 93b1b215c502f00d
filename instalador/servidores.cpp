/*
 * Edits the server list in memory and writes it back once, at the end and only after a change.
 * atualizar_servers_dat parses the file, coletar_servidores turns its items into ServidorSalvo
 * records, and the address edits touch their ip while tags keeps the original members. The two are
 * merged again when the new list is built.
 */
#include "instalador/servidores.hpp"

#include <algorithm>
#include <system_error>

#include "comum/arquivos.hpp"
#include "comum/texto.hpp"
#include "configuracao/configuracao.hpp"

namespace instalador {

namespace {

TagNbt texto(std::string s) { return TagNbt{StringNbt{std::move(s)}}; }

}  // namespace

// antigos is lower case because saved addresses are lowered before the comparison; atual keeps its
// own spelling, as it is written to the file.
EnderecosDoJogo enderecos_do_jogo(const configuracao::Configuracao& c) {
  return {c.endereco_jogo(),
          {comum::minusculas_ascii(c.host_jogo_antigo + ":25603"), comum::minusculas_ascii(c.host_jogo_antigo),
           comum::minusculas_ascii(c.host_jogo)}};
}

const TagNbt* achar_lista_servers(const std::vector<std::pair<std::string, TagNbt>>& membros) {
  for (auto& [nome, tag] : membros)
    if (nome == "servers") return &tag;
  return nullptr;
}

std::optional<ServidorSalvo> proximo_servidor(const TagNbt& item) {
  auto* comp = std::get_if<CompoundNbt>(&item.valor);
  if (!comp) return std::nullopt;
  ServidorSalvo s;
  // All members are copied, so fields this code doesn't know survive the rewrite.
  s.tags = comp->membros;
  for (auto& [nome, tag] : comp->membros)
    if (auto* t = std::get_if<StringNbt>(&tag.valor); t && nome == "ip") {
      s.ip = t->bytes;
      break;
    }
  return s;
}

std::optional<std::vector<ServidorSalvo>> coletar_servidores(const std::vector<TagNbt>& itens) {
  std::vector<ServidorSalvo> v;
  v.reserve(itens.size());
  for (auto& item : itens) {
    auto s = proximo_servidor(item);
    // One odd item rejects the whole list, since skipping it would delete it on the next write.
    if (!s) return std::nullopt;
    v.push_back(std::move(*s));
  }
  return v;
}

ResultadoServers atualizar_servers_dat(const sistema::Raiz& raiz, const EnderecosDoJogo& end) {
  auto arquivo = raiz.servers_dat();
  RaizNbt doc;
  std::vector<ServidorSalvo> lista;
  std::error_code ec;
  // When the file doesn't exist, doc and lista stay empty and a new document with an unnamed root
  // is built below.
  if (std::filesystem::exists(arquivo, ec)) {
    auto dados = comum::ler_arquivo(arquivo);
    if (!dados || dados->empty()) return ResultadoServers::intocado;
    auto lido = ler_arquivo_nbt(*dados);
    if (!lido) return ResultadoServers::intocado;
    doc = std::move(*lido);
    if (auto* tag = achar_lista_servers(doc.conteudo.membros)) {
      auto* l = std::get_if<ListaNbt>(&tag->valor);
      if (!l) return ResultadoServers::intocado;
      auto coletados = coletar_servidores(l->itens);
      if (!coletados) return ResultadoServers::intocado;
      lista = std::move(*coletados);
    }
  } else if (ec) {
    return ResultadoServers::intocado;
  }

  bool mudou = false;
  for (auto& s : lista) {
    auto normal = comum::minusculas_ascii(comum::aparar_ascii(s.ip));
    // The second test keeps an address that is already exact from counting as a change, which
    // would rewrite the file on every run.
    if (std::ranges::find(end.antigos, normal) != end.antigos.end() && s.ip != end.atual) {
      s.ip = end.atual;
      mudou = true;
    }
  }
  bool achou = false;
  // Runs after the move above, because a former address may have just become a duplicate. The
  // first match sets achou and yields false, so it stays; of three matching entries, the second
  // and third go.
  std::erase_if(lista, [&](const ServidorSalvo& s) {
    if (!comum::iguais_sem_caixa_ascii(s.ip, end.atual)) return false;
    if (!achou) return !(achou = true);
    mudou = true;
    return true;
  });
  if (!achou) {
    lista.insert(
        lista.begin(),
        ServidorSalvo{end.atual,
                      {{"name", texto("Quorvel")}, {"ip", texto(end.atual)}, {"hideAddress", TagNbt{std::int8_t{0}}}}});
    mudou = true;
  }
  if (!mudou) return ResultadoServers::sem_mudanca;

  // 10 is the list's item type, Compound: index 9 in the variant plus one.
  ListaNbt nova{10, {}};
  for (auto& s : lista) {
    CompoundNbt comp{std::move(s.tags)};
    // The tags still hold the address as it was read, so the edited one is put back here; an entry
    // without an "ip" member gains one.
    auto ip = std::ranges::find_if(comp.membros, [](auto& m) { return m.first == "ip"; });
    if (ip != comp.membros.end()) ip->second = texto(s.ip);
    else comp.membros.emplace_back("ip", texto(s.ip));
    nova.itens.push_back(TagNbt{std::move(comp)});
  }
  // Assigning to the existing member keeps its place among the root's members.
  auto membro = std::ranges::find_if(doc.conteudo.membros, [](auto& m) { return m.first == "servers"; });
  if (membro != doc.conteudo.membros.end()) membro->second = TagNbt{std::move(nova)};
  else doc.conteudo.membros.emplace_back("servers", TagNbt{std::move(nova)});

  std::filesystem::create_directories(raiz.pasta(), ec);
  if (ec) return ResultadoServers::intocado;
  // A failed write is reported as intocado, like a file that could not be understood.
  auto r = comum::substituir_arquivo(arquivo, raiz.servers_dat_temporario(), escrever_arquivo_nbt(doc));
  return r ? ResultadoServers::gravado : ResultadoServers::intocado;
}

}  // namespace instalador
