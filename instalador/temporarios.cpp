/*
 * Deletes leftovers by exact name or by suffix, so finished files in the same folders stay.
 */
#include "instalador/temporarios.hpp"

#include "comum/arquivos.hpp"
#include "comum/temporarios.hpp"

namespace instalador {

void limpar_temporarios(const sistema::Raiz& raiz) {
  comum::apagar_temporario(raiz.servers_dat_temporario());
  comum::apagar_temporario(raiz.lista_de_bibliotecas_temporario());
  comum::apagar_temporario(raiz.lista_de_nativos_temporario());
  // Built from the jar's own path, so this call names one file and doesn't sweep the jar's folder
  // by suffix.
  comum::apagar_temporario(comum::com_sufixo(raiz.cliente_jar(), comum::SUFIXO_PARCIAL));
  for (const auto& pasta : {raiz.bibliotecas(), raiz.bibliotecas_nativas()})
    comum::apagar_temporarios(pasta, comum::SUFIXO_PARCIAL);
  comum::apagar_temporarios(raiz.nativos(), comum::SUFIXO_NOVO);
  for (const auto& pasta : {raiz.recursos(), raiz.java()})
    comum::apagar_temporarios(pasta, comum::SUFIXO_PARCIAL, true);
}

}  // namespace instalador
