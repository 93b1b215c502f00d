#pragma once
// The launcher's fixed settings. Built once; a test build (QUORVEL_TESTES) also reads the
// JSON file named by QUORVEL_CONFIG_TESTE, whose members replace the values below.
#include <array>
#include <string>
#include <vector>

namespace configuracao {

struct Configuracao {
  std::string nome_produto = "Quorvel";
  std::string versao;  // "1.20.0"
  std::string identificador = "com.quorvel.launcher";
  std::string nome_pacote = "quorvel-launcher";
  std::string descricao = "Launcher oficial do Quorvel";

  std::string origem_api;        // "https://host", no trailing slash
  std::string origem_site;       // "https://host"
  std::string origem_site_www;   // the same origin with "www." before the host
  std::string host_jogo;         // game server host
  int porta_jogo = 25603;        // fixed in the product; only a test build moves it
  std::string host_jogo_antigo;  // former game server host
  int porta_local = 0;           // local bridge endpoint on 127.0.0.1 (the build's QUORVEL_PORTA_LOCAL)

  std::array<std::string, 6> hosts_fornecedor;  // vendor hosts, in the allow-list order
  std::array<std::string, 2> endpoints_atualizacao;
  std::string chave_atualizacao;  // minisign public key, Base64 of the key file

  // Test builds only: extra CA bundle trusted by every HTTPS client, and connection
  // redirections ("host:port:address:port", libcurl's CURLOPT_CONNECT_TO form) that point
  // the configured hosts at loopback servers.
  std::string ca_extra;
  std::vector<std::string> resolver;
  // Test builds only: the web view's way to the same servers, an HTTP proxy on loopback that
  // follows `resolver` (a closed port unless a test sets one), and the certificate those
  // servers show, which the web view trusts for the API and site hosts only.
  std::string proxy_web;
  std::string certificado_web;
  // Test builds only: the LWJGL builds the installer takes instead of the manifest's, as JSON
  // text {"linux": [{nome_manifesto, caminho_repositorio, sha1, tamanho}], ...}; replaces the
  // installer's pinned table, since a fake vendor can only serve builds of its own.
  std::string trocas_lwjgl;

  std::string endereco_jogo() const { return host_jogo + ":" + std::to_string(porta_jogo); }
  std::string host_api() const;   // host part of origem_api
  std::string host_site() const;  // host part of origem_site
};

// The process-wide settings (built on first use, thread-safe).
const Configuracao& atual();

// Builds settings from the build values, then applies an override JSON text (tests).
Configuracao construir(const std::string& sobreposicao_json);

}  // namespace configuracao
