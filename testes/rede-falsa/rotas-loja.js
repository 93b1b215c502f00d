'use strict';
// The store catalogue (GET /loja/catalogo, no token). POST /__controle/catalogo scripts it:
// {corpo, status} answers that instead (an object goes out as JSON, a string as it is);
// {produtos, aberta} replaces the default catalogue's members. Faults go through
// /__controle/falha as everywhere.

// The page's plan, credit and booster codes; the sixth booster is left out on purpose, so
// the showcase has one "Indisponível".
const CATALOGO = {
  ok: true,
  aberta: true,
  produtos: [
    { produto: 'vip_esmeralda', categoria: 'vip', nome: 'VIP Esmeralda', descricao: '30 dias', preco: 19.9 },
    { produto: 'vip_safira', categoria: 'vip', nome: 'VIP Safira', descricao: '30 dias', preco: 34.9 },
    { produto: 'vip_ametista', categoria: 'vip', nome: 'VIP Ametista', descricao: '30 dias', preco: 49.9 },
    { produto: 'vip_topazio', categoria: 'vip', nome: 'VIP Topázio', descricao: '30 dias', preco: 79.9 },
    { produto: 'vip_turquesa', categoria: 'vip', nome: 'VIP Turquesa', descricao: '30 dias', preco: 149.9 },
    { produto: 'creditos_500', categoria: 'creditos', nome: '500 créditos', preco: 4.9 },
    { produto: 'creditos_1200', categoria: 'creditos', nome: '1.200 créditos', preco: 9.9 },
    { produto: 'creditos_2500', categoria: 'creditos', nome: '2.500 créditos', preco: 19.9 },
    { produto: 'creditos_5000', categoria: 'creditos', nome: '5.000 créditos', preco: 37.9 },
    { produto: 'creditos_10000', categoria: 'creditos', nome: '10.000 créditos', preco: 69.9 },
    { produto: 'creditos_25000', categoria: 'creditos', nome: '25.000 créditos', descricao: 'O maior pacote',
        preco: 1849.9 },
    { produto: 'booster_xp_1h', categoria: 'booster', nome: 'XP em dobro · 1 h', preco: 3.49 },
    { produto: 'booster_xp_24h', categoria: 'booster', nome: 'XP em dobro · 24 h', preco: 13.99 },
    { produto: 'booster_moedas_1h', categoria: 'booster', nome: 'Moedas em dobro · 1 h', preco: 3.49 },
    { produto: 'booster_moedas_24h', categoria: 'booster', nome: 'Moedas em dobro · 24 h', preco: 13.99 },
    { produto: 'booster_sorte_1h', categoria: 'booster', nome: 'Sorte na mina · 1 h', preco: 4.89 },
  ],
};

function loja(ctx) {
  if (!ctx.estado.loja) ctx.estado.loja = { roteiro: null };
  return ctx.estado.loja;
}

function tratar(req, res, corpo, ctx) {
  const host = String(req.headers.host || '').replace(/:\d+$/, '').toLowerCase();
  if (host !== ctx.hosts.API || req.method !== 'GET' || req.url.split('?')[0] !== '/loja/catalogo') return false;
  const r = loja(ctx).roteiro;
  if (r && r.corpo !== undefined) {
    const texto = typeof r.corpo === 'string' ? r.corpo : JSON.stringify(r.corpo);
    ctx.responder(res, r.status || 200, { 'content-type': 'application/json' }, texto);
  } else {
    ctx.json(res, 200, { ...CATALOGO, ...(r || {}) });
  }
  return true;
}

function controle(caminho, corpo, res, ctx) {
  if (caminho !== '/__controle/catalogo') return false;
  loja(ctx).roteiro = corpo && Object.keys(corpo).length ? corpo : null;
  ctx.json(res, 200, { ok: true });
  return true;
}

module.exports = { tratar, controle, CATALOGO };
