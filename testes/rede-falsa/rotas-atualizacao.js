'use strict';
// The site's release manifest and the signed release artifacts. At start two minisign key
// pairs are made with Debian's minisign: the release key (its public key goes into the
// launcher's test settings as chave_atualizacao) and another one nobody trusts. Tests script
// the release with POST /__controle/atualizacao (see README.md); /__controle/limpar goes back
// to the default, a manifest of the running version 1.20.0.

const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');

const MANIFESTO = '/baixar/v2/latest.json';
const ARTEFATOS = '/baixar/v2/artefatos/';

let pasta = null;

function minisign(args) {
  execFileSync('minisign', args, { cwd: pasta, stdio: ['ignore', 'ignore', 'pipe'] });
}

function gerarChave(nome) {
  minisign(['-G', '-W', '-f', '-p', `${nome}.pub`, '-s', `${nome}.key`]);
  return fs.readFileSync(path.join(pasta, `${nome}.pub`));
}

function iniciar(ctx) {
  pasta = path.join(ctx.pasta, 'atualizacao');
  fs.mkdirSync(pasta, { recursive: true });
  const publica = gerarChave('lancamento');
  gerarChave('outra');
  ctx.configExtra.chave_atualizacao = publica.toString('base64');
}

let serie = 0;

// Signs `dados` as the site would: the .minisig text, its trusted comment
// "quorvel <versao> <plataforma>" unless the script names another one.
function assinar(dados, { outraChave, legado, comentario }) {
  const arquivo = path.join(pasta, `artefato-${++serie}`);
  fs.writeFileSync(arquivo, dados);
  minisign(['-S', ...(legado ? ['-l'] : []), '-s', outraChave ? 'outra.key' : 'lancamento.key', '-m', arquivo,
    '-t', comentario]);
  return fs.readFileSync(arquivo + '.minisig', 'utf8');
}

// The release a script describes, with its artifact signed.
function montarLancamento(ctx, v) {
  const versao = v.versao ?? '1.20.0';
  const plataforma = v.plataforma ?? 'linux-x86_64';
  const nome = `quorvel-${versao}-${plataforma}`.replace(/[^A-Za-z0-9._-]/g, '_');
  const dados = v.artefatoBase64 !== undefined ? Buffer.from(v.artefatoBase64, 'base64')
    : Buffer.from(v.artefato ?? `artefato de teste ${versao}\n`, 'utf8');
  const comentario = v.comentario ?? `quorvel ${versao} ${plataforma}`;
  let assinatura = assinar(dados, { outraChave: v.outraChave, legado: v.legado, comentario });
  if (v.adulterarComentario) assinatura = assinatura.replace(/^trusted comment: .*$/m,
      `trusted comment: ${comentario} (editado)`);
  let servido = dados;
  if (v.adulterar) {
    servido = Buffer.from(dados);
    servido[servido.length >> 1] ^= 0x01;
  }
  const manifesto = v.manifesto !== undefined ? v.manifesto : {
    versao,
    notas: v.notas === undefined ? 'Correções e melhorias.' : v.notas,
    plataformas: {
      [plataforma]: { url: v.url ?? `https://${ctx.hosts.SITE}${ARTEFATOS}${nome}`, assinatura },
    },
  };
  return {
    manifesto, nome, servido, fora: new Set(v.fora ?? []), gotejar: v.gotejar ?? {}, semTamanho: !!v.semTamanho,
        truncar: v.truncar,
    statusArtefato: v.statusArtefato ?? 200, gotejarArtefato: v.gotejarArtefato,
  };
}

function lancamentoAtual(ctx) {
  if (!ctx.estado.atualizacao) ctx.estado.atualizacao = montarLancamento(ctx, {});
  return ctx.estado.atualizacao;
}

function controle(caminho, v, res, ctx) {
  if (caminho !== '/__controle/atualizacao') return false;
  ctx.estado.atualizacao = montarLancamento(ctx, v);
  ctx.json(res, 200, { ok: true });
  return true;
}

function servirArtefato(l, res) {
  if (l.statusArtefato !== 200) {
    res.writeHead(l.statusArtefato, { 'content-type': 'text/plain', 'content-length': '4' });
    return res.end('nada');
  }
  if (l.gotejarArtefato) return gotejar(res, l.servido, l.gotejarArtefato, 'application/octet-stream');
  // Without Content-Length the body goes out chunked.
  const cab = { 'content-type': 'application/octet-stream' };
  if (!l.semTamanho) cab['content-length'] = String(l.servido.length);
  res.writeHead(200, cab);
  if (typeof l.truncar === 'number') {
    // Part of the body, then the connection drops.
    return res.write(l.servido.subarray(0, l.truncar), () => setTimeout(() => res.socket.destroy(), 50));
  }
  const meio = l.servido.length >> 1;
  res.write(l.servido.subarray(0, meio));
  return res.end(l.servido.subarray(meio));
}

// A body a few bytes at a time, one piece every `ms` (a server that never stalls long enough
// for a read time-out); it stops when the client goes away.
const GOTA = 8;
function gotejar(res, dados, ms, tipo) {
  res.writeHead(200, { 'content-type': tipo, 'content-length': String(dados.length) });
  let enviado = 0;
  const relogio = setInterval(() => {
    if (res.destroyed || enviado >= dados.length) return clearInterval(relogio);
    res.write(dados.subarray(enviado, enviado + GOTA));
    enviado += GOTA;
    if (enviado >= dados.length) res.end();
  }, ms);
  res.on('close', () => clearInterval(relogio));
}

function tratar(req, res, corpo, ctx) {
  if (req.method !== 'GET') return false;
  const host = String(req.headers.host || '').replace(/:\d+$/, '').toLowerCase();
  const caminho = req.url.split('?')[0];
  const endpoint = host === ctx.hosts.API ? 'api' : host === ctx.hosts.SITE ? 'site' : null;
  if (!endpoint) return false;
  if (caminho === MANIFESTO) {
    const l = lancamentoAtual(ctx);
    if (l.fora.has(endpoint)) {
      req.socket.destroy();
      return true;
    }
    const texto = typeof l.manifesto === 'string' ? l.manifesto : JSON.stringify(l.manifesto);
    if (l.gotejar[endpoint]) gotejar(res, Buffer.from(texto, 'utf8'), l.gotejar[endpoint], 'application/json');
    else if (typeof l.manifesto === 'string') ctx.responder(res, 200, { 'content-type': 'application/json' },
        l.manifesto);
    else ctx.json(res, 200, l.manifesto);
    return true;
  }
  if (endpoint === 'site' && caminho.startsWith(ARTEFATOS)) {
    const l = lancamentoAtual(ctx);
    if (caminho.slice(ARTEFATOS.length) !== l.nome) return ctx.erro(res, 404, 'nao_encontrado'), true;
    servirArtefato(l, res);
    return true;
  }
  return false;
}

module.exports = { iniciar, tratar, controle };
