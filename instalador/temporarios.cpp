#include "instalador/temporarios.hpp"

#include "comum/arquivos.hpp"

namespace instalador {

void limpar_temporarios(const sistema::Raiz& raiz) {
  comum::apagar_temporario(raiz.servers_dat_temporario());
  comum::apagar_temporario(raiz.lista_de_bibliotecas_temporario());
  comum::apagar_temporario(raiz.lista_de_nativos_temporario());
  comum::apagar_temporario(raiz.cliente_jar().string() + ".parcial");
  for (const auto& pasta : {raiz.bibliotecas(), raiz.bibliotecas_nativas()})
    comum::apagar_temporarios(pasta, ".parcial");
  comum::apagar_temporarios(raiz.nativos(), ".novo");
  for (const auto& pasta : {raiz.recursos(), raiz.java()}) comum::apagar_temporarios(pasta, ".parcial", true);
}

}  // namespace instalador
