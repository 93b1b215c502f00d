#pragma once
// The client installer: vendor documents to a verified client under the data root.
#include <filesystem>

#include "instalador/conexao.hpp"
#include "instalador/downloads.hpp"
#include "instalador/plano.hpp"
#include "instalador/servidores.hpp"
#include "sistema/raiz.hpp"

namespace sistema {
class Aplicacao;
}

namespace instalador {

ResultadoInstalacao instalar_cliente(const Origens& origens, const sistema::Raiz& raiz,
                                     const AvisoDeProgresso& progresso, const comum::http::Opcoes& http,
                                     const EnderecosDoJogo& jogo);

// Unpacks every natives archive of the list into R/natives, flat; error text on failure.
std::expected<void, std::string> extrair_nativos(const std::vector<ArquivoCliente>& lista,
                                                 const sistema::Raiz& raiz);

// After a successful install the agent archive is written into the root; when that fails the
// result turns into a failure with the writer's text, the counts unchanged.
ResultadoInstalacao concluir_com_agente(ResultadoInstalacao r, const sistema::Raiz& raiz);

// The blocking body of the install command: product sources, the data root, the installer.
ResultadoInstalacao preparar_cliente_sincrono(sistema::Aplicacao& app);

}  // namespace instalador
