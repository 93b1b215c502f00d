'use strict';
// Pieces shared by the friends, support and staff route files (not itself a route file).

function hostDe(req) {
  return String(req.headers.host || '').replace(/:\d+$/, '').toLowerCase();
}

// {metodo, caminho, consulta} of an API-host request whose path starts with one of the
// prefixes, else null.
function pedidoDaApi(req, ctx, prefixos) {
  if (hostDe(req) !== ctx.hosts.API) return null;
  const i = req.url.indexOf('?');
  const caminho = i < 0 ? req.url : req.url.slice(0, i);
  if (!prefixos.some((p) => caminho === p || caminho.startsWith(p + '/'))) return null;
  return { metodo: req.method, caminho, consulta: new URLSearchParams(i < 0 ? '' : req.url.slice(i + 1)) };
}

// The account of the bearer token; answers 401 sessao_expirada (and gives null) without one.
function contaOu401(req, res, ctx) {
  const conta = ctx.contaDoPedido(req);
  if (!conta) ctx.erro(res, 401, 'sessao_expirada');
  return conta;
}

// Avatars live on the API host, the one image origin the page's policy allows.
const avatar = (ctx, nick) => `https://${ctx.hosts.API}/avatar/${nick}.svg`;

module.exports = { hostDe, pedidoDaApi, contaOu401, avatar };
