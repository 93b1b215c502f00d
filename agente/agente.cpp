#include "agente/agente.hpp"

#include <system_error>

#include "comum/arquivos.hpp"
#include "comum/cripto.hpp"
#include "sistema/raiz.hpp"

namespace agente {

namespace embutido {
extern const unsigned char ARQUIVO[];
extern const std::size_t TAMANHO;
}  // namespace embutido

std::string_view bytes_do_agente() { return {reinterpret_cast<const char*>(embutido::ARQUIVO), embutido::TAMANHO}; }

std::expected<bool, std::string> gravar_agente(const std::filesystem::path& raiz) {
  const auto bytes = bytes_do_agente();
  const auto destino = raiz / "korrin-cliente.jar";
  // An unreadable file counts as different and is replaced.
  if (auto atual = comum::ler_arquivo(destino); atual && comum::sha256(*atual) == comum::sha256(bytes)) return false;
  if (auto r = comum::criar_pastas(raiz); !r) return std::unexpected(r.error());
  // Rename over the old file: a reader never sees it missing or half written.
  auto r = comum::substituir_arquivo(destino, sistema::Raiz(raiz).agente_jar_temporario(), bytes);
  if (!r) return std::unexpected(r.error());
  return true;
}

void limpar_temporarios(const std::filesystem::path& raiz) {
  comum::apagar_temporario(sistema::Raiz(raiz).agente_jar_temporario());
}

}  // namespace agente
