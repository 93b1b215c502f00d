'use strict';
// The API's public routes: the server status and the forum's latest news. Tests that need
// other replies script them with /__controle/falha.

// A small picture for the news banner, inline so the page can show it under its policy.
const BANNER = 'data:image/svg+xml;base64,' + Buffer.from(
  '<svg xmlns="http://www.w3.org/2000/svg" width="320" height="180"><defs><linearGradient id="g" x1="0" y1="0" ' +
      'x2="1" y2="1">' +
  '<stop offset="0" stop-color="#E01B22"/><stop offset="1" stop-color="#2A0C0E"/></linearGradient></defs>' +
  '<rect width="320" height="180" fill="url(#g)"/><circle cx="230" cy="80" r="46" fill="#FFFFFF" opacity=".18"/></svg>')
      .toString('base64');

const STATUS = { ok: true, online: 128, tps: 19.97, no_ar: true };

const NOVIDADES = {
  ok: true,
  novidades: [
    {
      titulo: 'Temporada de Inverno começou', etiqueta: { nome: 'Evento' }, criado_em: '2024-07-05T18:00:00Z',
      url: 'https://quorvel.test/comunidade/anuncios/temporada-de-inverno', banner: BANNER,
      inicio: 'Arena nova, capas de gelo e um torneio por semana até agosto. Junte o seu clã e venha disputar o ' +
          'topo do ranking da temporada.',
      reacoes: { total: 42 }, respostas: 7,
    },
    {
      titulo: 'Launcher 1.20: mais rápido para abrir', etiqueta: { nome: 'Atualização' },
          criado_em: '2024-06-20T12:00:00Z',
      url: 'https://quorvel.test/comunidade/anuncios/launcher-1-20', inicio: 'O launcher ficou mais leve.',
      reacoes: { total: 1 }, respostas: 0,
    },
    {
      titulo: 'Manutenção programada na quinta', etiqueta: { nome: 'Manutenção' }, criado_em: '2024-06-12T09:00:00Z',
      url: 'https://quorvel.test/comunidade/anuncios/manutencao', inicio: '', reacoes: { total: 0 }, respostas: 1,
    },
    {
      titulo: 'Regras da comunidade revisadas', criado_em: '2024-05-30T09:00:00Z',
      url: 'https://quorvel.test/comunidade/anuncios/regras', reacoes: { total: 0 }, respostas: 0,
    },
  ],
};

function tratar(req, res, corpo, ctx) {
  const host = String(req.headers.host || '').replace(/:\d+$/, '').toLowerCase();
  if (host !== ctx.hosts.API || req.method !== 'GET') return false;
  const caminho = req.url.split('?')[0];
  if (caminho === '/publico/status') return ctx.json(res, 200, STATUS), true;
  if (caminho === '/publico/forum/novidades') return ctx.json(res, 200, NOVIDADES), true;
  return false;
}

module.exports = { tratar, STATUS, NOVIDADES };
