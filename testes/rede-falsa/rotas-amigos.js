'use strict';
// The friends routes under /amigos (all need the token) and the avatars under /avatar/. One
// small world shared by every account: a friend list, requests both ways, a block, message
// requests, players online and conversations. GET /amigos/escutar holds until a message
// arrives or `escutar_ms` pass (25 s by default); the first one, without `desde`, answers at once. POST
// /__controle/amigos takes, all optional:
// {escutar_ms, mensagem: {de, texto, id}} (the message wakes every open poll), povoar: {amigos,
// mensagens} (that many more friends, that many more messages with the first friend),
// soltar_escutas (every open poll answers now with nothing, as at its time-out). Clearing the
// state answers the open polls the same way: a poll of the old world would otherwise hold its
// caller for the whole 25 s.
const { pedidoDaApi, contaOu401, avatar } = require('./comum-rotas.js');

function mundo(ctx) {
  if (ctx.estado.amigos) return ctx.estado.amigos;
  const a = (nick, extra) => ({ nick, avatar: avatar(ctx, nick), vip: null, ...extra });
  ctx.estado.amigos = {
    versao: 1,
    desde: 0,
    escutarMs: 25000,
    esperando: new Set(),
    historico: [],
    amigos: [a('Caio', { vip: 'topazio', onde: 'jogo', nao_lidas: 2 }), a('Duda', { onde: 'site' }),
      a('Enzo', { visto_em: '2024-07-01T10:00:00Z' })],
    recebidos: [a('Fabi')],
    enviados: [a('Gabi')],
    pedidos_conversa: [a('Hugo', { primeira: 'oi, bora x1?' })],
    conversas_enviadas: [a('Iris')],
    conversas: [],
    bloqueados: [{ nick: 'Joca' }],
    online: [a('Caio', { vip: 'topazio', amizade: 'amigos' }), a('Fabi', { amizade: 'pedido_recebido' }),
      a('Kiko', {}), a('Hugo', { conversa: 'pedido_recebido' })],
    mensagens: new Map([['Caio', [{ id: 1, texto: 'bora?', em: '2024-07-05T18:00:00Z', minha: false }]]]),
    proximoId: 2,
  };
  return ctx.estado.amigos;
}

const lista = (m) => ({
  ok: true, versao: m.versao, amigos: m.amigos, conversas: m.conversas, recebidos: m.recebidos, enviados: m.enviados,
  pedidos_conversa: m.pedidos_conversa, conversas_enviadas: m.conversas_enviadas, bloqueados: m.bloqueados,
});

const tem = (l, nick) => l.some((x) => x.nick === nick);
function relacao(m, nick) {
  const amizade = tem(m.amigos, nick) ? 'amigos' : tem(m.recebidos, nick) ? 'pedido_recebido' : tem(m.enviados, nick)
      ? 'pedido_enviado' : null;
  const conversa = tem(m.pedidos_conversa, nick) ? 'pedido_recebido' : tem(m.conversas_enviadas, nick)
      ? 'pedido_enviado'
    : tem(m.conversas, nick) ? 'aceita' : null;
  return { amizade, conversa };
}

// A big world for the benchmark: `amigos` friends and `mensagens` messages with the first one.
function povoar(ctx, m, { amigos = 0, mensagens = 0 }) {
  const onde = ['jogo', 'launcher', 'site', undefined];
  for (let i = 0; i < amigos; i++) {
    const nick = 'Amigo_' + i;
    m.amigos.push({ nick, avatar: avatar(ctx, nick), vip: null, onde: onde[i % 4], visto_em: '2024-07-01T10:00:00Z',
        nao_lidas: i % 7 });
  }
  const com = m.amigos[0].nick;
  const lista = m.mensagens.get(com) || [];
  for (let i = 0; i < mensagens; i++) {
    lista.push({ id: m.proximoId++, texto: 'mensagem ' + i + (i % 5 ? '' : '\ncom uma segunda linha'),
        em: '2024-07-05T18:00:00Z', minha: i % 2 === 0 });
  }
  m.mensagens.set(com, lista);
}

function soltarEscutas(m) {
  for (const fim of [...m.esperando]) fim([]);
}

function acordar(m, novas) {
  m.desde++;
  m.versao++;
  // Kept so a poll that comes back later with an older cursor still gets them.
  m.historico.push({ desde: m.desde, novas });
  for (const f of m.esperando) f(novas);
  m.esperando.clear();
}

const SVG = (nick) =>
    `<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32"><rect width="32" height="32" fill="#2A2A2A"/>` +
  `<text x="16" y="22" font-size="16" text-anchor="middle" fill="#FAFAFA">${nick.slice(0, 1)}</text></svg>`;

function tratar(req, res, corpo, ctx) {
  const av = pedidoDaApi(req, ctx, ['/avatar']);
  if (av && req.method === 'GET') {
    const nick = (/^\/avatar\/([A-Za-z0-9_]{1,16})\.svg$/.exec(av.caminho) || [])[1];
    if (!nick) return ctx.erro(res, 404, 'nao_encontrado'), true;
    return ctx.responder(res, 200, { 'content-type': 'image/svg+xml' }, SVG(nick)), true;
  }
  const p = pedidoDaApi(req, ctx, ['/amigos']);
  if (!p) return false;
  const m = mundo(ctx);
  if (!contaOu401(req, res, ctx)) return true;
  const v = ctx.lerJson(corpo) || {};
  const nick = typeof v.nick === 'string' ? v.nick : '';
  const rota = `${p.metodo} ${p.caminho}`;
  const ok = (extra) => ctx.json(res, 200, { ok: true, ...extra });
  switch (rota) {
    case 'GET /amigos': return ctx.json(res, 200, lista(m)), true;
    case 'GET /amigos/online': return ok({ jogadores: m.online }), true;
    case 'GET /amigos/conversa': {
      const quem = p.consulta.get('nick') || '';
      // Reading a conversation marks it read.
      for (const x of [...m.amigos, ...m.conversas]) if (x.nick === quem) x.nao_lidas = 0;
      const antes = p.consulta.has('antes') ? Number(p.consulta.get('antes')) : Infinity;
      const todas = (m.mensagens.get(quem) || []).filter((x) => x.id < antes);
      return ok({ mensagens: todas.slice(-50), relacao: relacao(m, quem) }), true;
    }
    case 'GET /amigos/escutar': {
      // The first poll (no cursor) answers at once with the cursor.
      if (!p.consulta.has('desde')) return ok({ desde: m.desde, versao: m.versao, mensagens: [] }), true;
      const desde = Number(p.consulta.get('desde'));
      if (desde < m.desde) {
        const mensagens = m.historico.filter((h) => h.desde > desde).flatMap((h) => h.novas);
        return ok({ desde: m.desde, versao: m.versao, mensagens }), true;
      }
      const fim = (mensagens) => { clearTimeout(t); m.esperando.delete(fim);
          ok({ desde: m.desde, versao: m.versao, mensagens }); };
      const t = setTimeout(() => fim([]), m.escutarMs);
      m.esperando.add(fim);
      res.on('close', () => { clearTimeout(t); m.esperando.delete(fim); });
      return true;
    }
    case 'POST /amigos/pedir': {
      if (!/^[A-Za-z0-9_]{3,16}$/.test(nick)) return ctx.erro(res, 400, 'nick_invalido'), true;
      const i = m.recebidos.findIndex((x) => x.nick === nick);
      if (i >= 0) {
        m.amigos.push(m.recebidos.splice(i, 1)[0]);
        acordar(m, []);
        return ok({ situacao: 'amigos', nick }), true;
      }
      m.enviados.push({ nick, avatar: avatar(ctx, nick), vip: null });
      acordar(m, []);
      return ok({ situacao: 'pedido', nick }), true;
    }
    case 'POST /amigos/enviar': {
      const texto = typeof v.texto === 'string' ? v.texto.trim() : '';
      if (!texto) return ctx.erro(res, 400, 'mensagem_vazia'), true;
      const msg = { id: m.proximoId++, texto, em: new Date().toISOString(), minha: true };
      if (!m.mensagens.has(nick)) m.mensagens.set(nick, []);
      m.mensagens.get(nick).push(msg);
      const amigo = m.amigos.some((x) => x.nick === nick);
      acordar(m, [{ ...msg, de: nick }]);
      return ok({ mensagem: msg, situacao: amigo ? 'enviada' : 'pedido' }), true;
    }
    case 'POST /amigos/responder':
    case 'POST /amigos/conversa/responder':
    case 'POST /amigos/remover':
    case 'POST /amigos/bloquear':
    case 'POST /amigos/denunciar':
      if (!nick) return ctx.erro(res, 400, 'nick_invalido'), true;
      if (rota === 'POST /amigos/remover') m.amigos = m.amigos.filter((x) => x.nick !== nick);
      if (rota === 'POST /amigos/bloquear') {
        m.bloqueados = m.bloqueados.filter((x) => x.nick !== nick);
        if (v.desbloquear !== true) m.bloqueados.push({ nick });
      }
      if (rota === 'POST /amigos/responder') {
        const i = m.recebidos.findIndex((x) => x.nick === nick);
        if (i >= 0) { const x = m.recebidos.splice(i, 1)[0]; if (v.aceitar === true) m.amigos.push(x); }
      }
      acordar(m, []);
      return ok({}), true;
    default:
      return ctx.erro(res, 404, 'nao_encontrado'), true;
  }
}

function controle(caminho, corpo, res, ctx) {
  if (caminho !== '/__controle/amigos') return false;
  const m = mundo(ctx);
  if (typeof corpo.escutar_ms === 'number') m.escutarMs = corpo.escutar_ms;
  if (corpo.povoar) povoar(ctx, m, corpo.povoar);
  if (corpo.mensagem) acordar(m, [{ id: m.proximoId++, em: new Date().toISOString(), minha: false,
      ...corpo.mensagem }]);
  if (corpo.soltar_escutas) soltarEscutas(m);
  ctx.json(res, 200, { ok: true });
  return true;
}

// Called with the state being replaced.
function aoLimpar(estado) {
  if (estado.amigos) soltarEscutas(estado.amigos);
}

module.exports = { tratar, controle, aoLimpar };
