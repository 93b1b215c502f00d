'use strict';
// The staff desk routes under /moderacao (token of a "moderador" or "admin" account, else 403
// sem_permissao): the counters, the queue by filter, page and nick (10 a page), and taking,
// handing back and reopening a ticket. The tickets are those of rotas-suporte.js.
const { pedidoDaApi, contaOu401 } = require('./comum-rotas.js');
const { suporte, resumo, equipe } = require('./rotas-suporte.js');

const POR_PAGINA = 10;
const FILTROS = {
  abertos: (t) => t.situacao === 'aberto' && !t.responsavel,
  respondidos: (t) => t.situacao === 'respondido',
  meus: (t, nick) => t.responsavel === nick && t.situacao !== 'fechado',
  fechados: (t) => t.situacao === 'fechado',
  todos: () => true,
  com_outros: (t, nick) => !!t.responsavel && t.responsavel !== nick && t.situacao !== 'fechado',
};

function tratar(req, res, corpo, ctx) {
  const p = pedidoDaApi(req, ctx, ['/moderacao']);
  if (!p) return false;
  const conta = contaOu401(req, res, ctx);
  if (!conta) return true;
  if (!equipe(conta)) return ctx.erro(res, 403, 'sem_permissao'), true;
  const s = suporte(ctx);
  const nick = conta.jogador.nick;
  const ok = (extra) => ctx.json(res, 200, { ok: true, ...extra });
  const v = p.metodo === 'POST' ? ctx.lerJson(corpo) || {} : {};
  const t = s.tickets.find((x) => x.id === Number(v.id));
  switch (`${p.metodo} ${p.caminho}`) {
    case 'GET /moderacao/tickets/resumo':
      return ok({ tickets: { abertos: s.tickets.filter((x) => FILTROS.abertos(x, nick)).length,
        meus: s.tickets.filter((x) => FILTROS.meus(x, nick)).length } }), true;
    case 'GET /moderacao/tickets': {
      const filtro = FILTROS[p.consulta.get('filtro')];
      if (!filtro) return ctx.erro(res, 400, 'filtro_invalido'), true;
      const pagina = Math.max(1, Number(p.consulta.get('pagina')) || 1);
      const busca = (p.consulta.get('nick') || '').toLowerCase();
      const todos = s.tickets.filter((x) => filtro(x, nick) && (!busca || x.dono.toLowerCase().includes(busca)));
      return ok({ tickets: todos.slice((pagina - 1) * POR_PAGINA, pagina * POR_PAGINA).map(resumo), total: todos.length,
        por_pagina: POR_PAGINA }), true;
    }
    case 'POST /moderacao/ticket/assumir':
    case 'POST /moderacao/ticket/liberar':
    case 'POST /moderacao/ticket/reabrir':
      if (!t) return ctx.erro(res, 404, 'ticket_nao_encontrado'), true;
      if (p.caminho.endsWith('assumir')) {
        if (t.responsavel) return ctx.erro(res, 409, 'ticket_ja_assumido'), true;
        t.responsavel = nick;
      } else if (p.caminho.endsWith('liberar')) {
        if (t.responsavel !== nick && String(conta.jogador.cargo).toLowerCase() !== 'admin') return ctx.erro(res, 403,
            'sem_permissao'), true;
        t.responsavel = null;
      } else {
        t.situacao = 'aberto';
      }
      return ok({}), true;
    default:
      return ctx.erro(res, 404, 'nao_encontrado'), true;
  }
}

module.exports = { tratar };
