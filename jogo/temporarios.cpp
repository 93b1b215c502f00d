#include "jogo/temporarios.hpp"

#include "comum/arquivos.hpp"

namespace jogo {

void limpar_temporarios(const sistema::Raiz& raiz) {
  for (const auto& t :
       {raiz.preferencias_temporario(), raiz.config_properties_temporario(), raiz.options_txt_temporario(),
        raiz.perfis_json_temporario(), raiz.launcher_json_temporario(), raiz.opcoes_pendentes_temporario()})
    comum::apagar_temporario(t);
}

}  // namespace jogo
