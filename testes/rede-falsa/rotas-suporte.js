'use strict';
// The support routes under /suporte (all need the token): the player's tickets, one ticket,
// opening, answering and closing, reports, and the photo upload POST /suporte/anexo (raw
// JPEG or PNG body, 1 byte to 2 MiB, else 400 anexo_invalido). An uploaded photo is kept and
// served at its address: a message's `fotos` holds addresses, as the API answers them. The
// tickets are shared with the staff routes (rotas-suporte-equipe.js). POST /__controle/suporte
// {verificada, equipe_liberada} changes what GET /suporte/tickets says of the account.
const { pedidoDaApi, contaOu401 } = require('./comum-rotas.js');
const { API } = require('./hosts.js');

const ASSUNTOS = { conta: 'Conta e acesso', loja: 'Loja e pagamentos', bug: 'Bug no jogo', outro: 'Outro assunto' };
const MAX_ANEXO = 2 * 1024 * 1024;

// Photo addresses point at this host, the page's one image origin.
const foto = (nome) => `https://${API}/suporte/foto/${nome}.svg`;
const fotoEnviada = (arquivo) => `https://${API}/suporte/foto/${arquivo}`;
const FOTO = (nome) =>
    `<svg xmlns="http://www.w3.org/2000/svg" width="320" height="200"><rect width="320" height="200" fill="#2A4F7A"/>` +
  `<rect y="70" width="320" height="60" fill="#E01B22"/><text x="16" y="40" font-size="22" fill="#FFF" ` +
      `font-family="sans-serif">${nome}</text></svg>`;

function suporte(ctx) {
  if (ctx.estado.suporte) return ctx.estado.suporte;
  const msg = (autor, texto, extra) => ({ autor, minha: false, da_staff: false, pelo_discord: false,
    criada_em: '2024-07-01T12:00:00Z', texto, fotos: [], ...extra });
  ctx.estado.suporte = {
    verificada: true,
    equipeLiberada: true,
    proximoId: 1004,
    anexos: new Map(),
    tickets: [
      { id: 1001, titulo: 'Não recebi o VIP', situacao: 'respondido', assunto: 'loja', dono: 'Ana', origem: 'site',
        responsavel: 'Bruno', criado_em: '2024-07-01T12:00:00Z', atualizado_em: '2024-07-02T09:00:00Z',
        mensagens: [msg('Ana', 'Comprei ontem e não chegou.', { minha: true }),
            msg('Bruno', 'Já liberamos, confira.', { da_staff: true })] },
      { id: 1002, titulo: 'Travou ao entrar na arena', situacao: 'aberto', assunto: 'bug', dono: 'Caio',
          origem: 'discord',
        responsavel: null, criado_em: '2024-07-03T08:00:00Z', atualizado_em: '2024-07-03T08:00:00Z',
        mensagens: [msg('Caio', 'O jogo fecha na arena 2.\nJá reinstalei duas vezes.',
            { pelo_discord: true, fotos: [foto('arena-1'), foto('arena-2')] }),
          msg('Korrin', 'Recebemos o seu ticket. Alguém da equipe responde em breve.')] },
      { id: 1003, titulo: 'Minha capa sumiu', situacao: 'fechado', assunto: 'conta', dono: 'Ana', origem: 'launcher',
        responsavel: 'Bruno', criado_em: '2024-06-20T15:30:00Z', atualizado_em: '2024-06-21T10:00:00Z',
        mensagens: [msg('Ana', 'Depois de reinstalar a capa não aparece.', { fotos: [foto('capa-1')] }),
          msg('Bruno', 'Era o cache: já voltou. Fechando o ticket.', { da_staff: true })] },
    ],
  };
  return ctx.estado.suporte;
}

const resumo = (t) => ({ id: t.id, titulo: t.titulo, situacao: t.situacao,
    assunto_nome: ASSUNTOS[t.assunto] || t.assunto,
  atualizado_em: t.atualizado_em, origem: t.origem, responsavel: t.responsavel, dono: t.dono });
const equipe = (conta) => ['moderador', 'admin'].includes(String((conta.jogador && conta.jogador.cargo)
    || '').toLowerCase());
const anexosValidos = (s, v) => v.anexos === undefined ||
  (Array.isArray(v.anexos) && v.anexos.length <= 3 && v.anexos.every((a) => s.anexos.has(a)));

function tratar(req, res, corpo, ctx) {
  const p = pedidoDaApi(req, ctx, ['/suporte']);
  if (!p) return false;
  const s = suporte(ctx);
  const figura = /^\/suporte\/foto\/([a-z0-9-]{1,40})\.svg$/.exec(p.caminho);
  if (p.metodo === 'GET' && figura) {
    return ctx.responder(res, 200, { 'content-type': 'image/svg+xml' }, Buffer.from(FOTO(figura[1]))), true;
  }
  const enviada = /^\/suporte\/foto\/(anexo-\d{1,6}\.(?:jpg|png))$/.exec(p.caminho);
  if (p.metodo === 'GET' && enviada && s.anexos.has(enviada[1])) {
    const a = s.anexos.get(enviada[1]);
    return ctx.responder(res, 200, { 'content-type': a.tipo }, a.corpo), true;
  }
  const conta = contaOu401(req, res, ctx);
  if (!conta) return true;
  const nick = conta.jogador && conta.jogador.nick;
  const ok = (extra) => ctx.json(res, 200, { ok: true, ...extra });
  if (p.metodo === 'POST' && p.caminho === '/suporte/anexo') {
    const tipo = String(req.headers['content-type'] || '');
    if (!['image/jpeg', 'image/png'].includes(tipo) || corpo.length < 1 || corpo.length > MAX_ANEXO) {
      return ctx.erro(res, 400, 'anexo_invalido'), true;
    }
    const arquivo = `anexo-${s.anexos.size + 1}.${tipo === 'image/png' ? 'png' : 'jpg'}`;
    s.anexos.set(arquivo, { tipo, corpo: Buffer.from(corpo) });
    return ok({ arquivo }), true;
  }
  const v = p.metodo === 'POST' ? ctx.lerJson(corpo) || {} : {};
  const doTicket = () => s.tickets.find((t) => t.id === Number(p.metodo === 'GET' ? p.consulta.get('id') : v.id));
  const podeVer = (t) => t && (t.dono === nick || equipe(conta));
  switch (`${p.metodo} ${p.caminho}`) {
    case 'GET /suporte/tickets':
      return ok({ tickets: s.tickets.filter((t) => t.dono === nick).map(resumo), assuntos: ASSUNTOS,
        verificada: s.verificada, equipe: equipe(conta), equipe_liberada: s.equipeLiberada && equipe(conta) }), true;
    case 'GET /suporte/ticket': {
      const t = doTicket();
      if (!podeVer(t)) return ctx.erro(res, 404, 'ticket_nao_encontrado'), true;
      const { mensagens, ...ticket } = t;
      return ok({ ticket: { ...ticket, assunto_nome: ASSUNTOS[t.assunto], assumido: !!t.responsavel,
        assumido_por_mim: t.responsavel === nick }, mensagens: mensagens.map((m) =>
            ({ ...m, minha: m.autor === nick })) }), true;
    }
    case 'POST /suporte/ticket/criar': {
      if (!s.verificada) return ctx.erro(res, 403, 'conta_nao_verificada'), true;
      if (!ASSUNTOS[v.assunto]) return ctx.erro(res, 400, 'ticket_assunto_invalido'), true;
      if (typeof v.titulo !== 'string' || v.titulo.trim().length < 5) return ctx.erro(res, 400,
          'ticket_titulo_invalido'), true;
      if (typeof v.texto !== 'string' || v.texto.trim().length < 2) return ctx.erro(res, 400, 'ticket_texto_invalido'),
          true;
      if (!anexosValidos(s, v)) return ctx.erro(res, 400, 'anexo_invalido'), true;
      const agora = new Date().toISOString();
      const id = s.proximoId++;
      s.tickets.unshift({ id, titulo: v.titulo.trim(), situacao: 'aberto', assunto: v.assunto, dono: nick,
          origem: 'launcher',
        responsavel: null, criado_em: agora, atualizado_em: agora,
        mensagens: [{ autor: nick, da_staff: false, pelo_discord: false, criada_em: agora, texto: v.texto.trim(),
            fotos: (v.anexos || []).map(fotoEnviada) }] });
      return ok({ id }), true;
    }
    case 'POST /suporte/ticket/responder': {
      const t = doTicket();
      if (!podeVer(t)) return ctx.erro(res, 404, 'ticket_nao_encontrado'), true;
      if (t.situacao === 'fechado') return ctx.erro(res, 409, 'ticket_fechado'), true;
      if (typeof v.texto !== 'string' || v.texto.trim().length < 2) return ctx.erro(res, 400, 'ticket_texto_invalido'),
          true;
      if (!anexosValidos(s, v)) return ctx.erro(res, 400, 'anexo_invalido'), true;
      const staff = t.dono !== nick;
      t.mensagens.push({ autor: nick, da_staff: staff, pelo_discord: false, criada_em: new Date().toISOString(),
        texto: v.texto.trim(), fotos: (v.anexos || []).map(fotoEnviada) });
      t.situacao = staff ? 'respondido' : 'aberto';
      t.atualizado_em = new Date().toISOString();
      return ok({}), true;
    }
    case 'POST /suporte/ticket/fechar': {
      const t = doTicket();
      if (!podeVer(t)) return ctx.erro(res, 404, 'ticket_nao_encontrado'), true;
      t.situacao = 'fechado';
      return ok({}), true;
    }
    case 'POST /suporte/denunciar': {
      if (!/^[A-Za-z0-9_]{3,16}$/.test(String(v.nick))) return ctx.erro(res, 400, 'nick_invalido'), true;
      if (typeof v.descricao !== 'string' || v.descricao.trim().length < 10) return ctx.erro(res, 400,
          'denuncia_descricao_invalida'), true;
      if (!anexosValidos(s, v)) return ctx.erro(res, 400, 'anexo_invalido'), true;
      return ok({ id: s.proximoId++ }), true;
    }
    default:
      return ctx.erro(res, 404, 'nao_encontrado'), true;
  }
}

function controle(caminho, corpo, res, ctx) {
  if (caminho !== '/__controle/suporte') return false;
  const s = suporte(ctx);
  if (typeof corpo.verificada === 'boolean') s.verificada = corpo.verificada;
  if (typeof corpo.equipe_liberada === 'boolean') s.equipeLiberada = corpo.equipe_liberada;
  ctx.json(res, 200, { ok: true });
  return true;
}

module.exports = { tratar, controle, suporte, resumo, equipe };
