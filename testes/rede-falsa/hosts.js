'use strict';
// Host names of the fake network. Every one of them resolves to the one loopback server.

const API = 'api.quorvel.test';
const SITE = 'quorvel.test';
const SITE_WWW = 'www.quorvel.test';

// The game vendor's hosts, in the launcher's allow-list order: metadata, data, legacy
// metadata, legacy download, libraries, assets.
const FORNECEDOR = [
  'meta.fornecedor.test',
  'dados.fornecedor.test',
  'meta-antigo.fornecedor.test',
  'baixar-antigo.fornecedor.test',
  'bibliotecas.fornecedor.test',
  'recursos.fornecedor.test',
];

const TODOS = [API, SITE, SITE_WWW, ...FORNECEDOR];

module.exports = { API, SITE, SITE_WWW, FORNECEDOR, TODOS };
