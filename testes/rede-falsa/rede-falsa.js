#!/usr/bin/env node
'use strict';
// The fake network: one HTTPS server on loopback that plays the network's API, the site and
// the game vendor's hosts, with a test CA made by openssl, a request log and scriptable
// faults. No dependencies beyond Node 20.
//
//   node rede-falsa.js --pasta DIR [--sair-com-stdin]
//
// Writes DIR/config-teste.json (the launcher's QUORVEL_CONFIG_TESTE override) and then
// DIR/estado.json ({porta, ca, ...}); appends every request to DIR/pedidos.jsonl.
// See README.md for the accounts, the control routes and how to add routes.

const fs = require('node:fs');
const path = require('node:path');
const https = require('node:https');
const tls = require('node:tls');
const zlib = require('node:zlib');
const crypto = require('node:crypto');
const { execFileSync } = require('node:child_process');
const HOSTS = require('./hosts.js');
const jogoLegado = require('./jogo-legado.js');
const proxyWeb = require('./proxy.js');

const VERSAO_DO_LAUNCHER = '1.20.0';

function argumentos() {
  const a = { pasta: null, sairComStdin: false };
  const v = process.argv.slice(2);
  for (let i = 0; i < v.length; i++) {
    if (v[i] === '--pasta') a.pasta = v[++i];
    else if (v[i] === '--sair-com-stdin') a.sairComStdin = true;
  }
  if (!a.pasta) {
    process.stderr.write('uso: rede-falsa.js --pasta DIR [--sair-com-stdin]\n');
    process.exit(2);
  }
  a.pasta = path.resolve(a.pasta);
  return a;
}

// ---- certificates -------------------------------------------------------------------------

function openssl(args, pasta) {
  execFileSync('openssl', args, { cwd: pasta, stdio: ['ignore', 'ignore', 'pipe'] });
}

// A CA and one server certificate it signs, for every fake host.
function fazerCertificados(pasta, prefixo, nomeCa) {
  const ca = path.join(pasta, `${prefixo}ca.pem`);
  const caChave = path.join(pasta, `${prefixo}ca.key`);
  const chave = path.join(pasta, `${prefixo}servidor.key`);
  const pedido = path.join(pasta, `${prefixo}servidor.csr`);
  const cert = path.join(pasta, `${prefixo}servidor.pem`);
  const ext = path.join(pasta, `${prefixo}servidor.ext`);
  const ec = ['-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes'];
  openssl(['req', '-x509', ...ec, '-keyout', caChave, '-out', ca, '-days', '3', '-subj', `/CN=${nomeCa}`,
    '-addext', 'basicConstraints=critical,CA:TRUE', '-addext', 'keyUsage=critical,keyCertSign,cRLSign'], pasta);
  openssl(['req', ...ec, '-keyout', chave, '-out', pedido, '-subj', `/CN=${HOSTS.API}`], pasta);
  const nomes = ['IP:127.0.0.1', 'DNS:localhost', ...HOSTS.TODOS.map((h) => `DNS:${h}`)].join(',');
  fs.writeFileSync(ext, `basicConstraints=CA:FALSE\nkeyUsage=digitalSignature\n` +
    `extendedKeyUsage=serverAuth\nsubjectAltName=${nomes}\n`);
  openssl(['x509', '-req', '-in', pedido, '-CA', ca, '-CAkey', caChave, '-CAcreateserial', '-out', cert,
    '-days', '3', '-extfile', ext], pasta);
  return { ca, chave: fs.readFileSync(chave), cert: fs.readFileSync(cert), arquivoCert: cert };
}

// ---- the player store ---------------------------------------------------------------------

function contasIniciais() {
  return {
    'ana@quorvel.test': {
      senha: 'senha-da-ana',
      jogador: {
        id: 101, nick: 'Ana', email: 'ana@quorvel.test',
        marca: { nome: 'Ferro', numero: 3, progresso: 40, proxima: { nome: 'Ouro' } },
        vip: 'vip+', vip_dias: 12, desde: '2023-04-17T10:00:00Z',
        avatar: `https://${HOSTS.SITE}/avatar/Ana.png`, badge: null, cla: { tag: 'QVL' },
        perfil: `https://${HOSTS.SITE}/jogador/Ana`,
      },
    },
    'bruno@quorvel.test': {
      senha: 'senha-do-bruno',
      mfa: { codigo: '123456', recuperacao: ['ABCD1234', 'EFGH5678', 'JKLM9012'] },
      jogador: { id: 102, nick: 'Bruno', email: 'bruno@quorvel.test', cargo: 'moderador', desde: '2021-11-02' },
    },
    'elisa@quorvel.test': {
      senha: 'senha-da-elisa',
      jogador: { id: 105, nick: 'Elisa', email: 'elisa@quorvel.test', cargo: 'admin', desde: '2020-03-09' },
    },
    'carla@quorvel.test': { senha: 'senha-da-carla', erro: 'conta_bloqueada', jogador: { id: 103, nick: 'Carla' } },
    'davi@quorvel.test': { senha: 'senha-do-davi', erro: 'email_nao_confirmado', jogador: { id: 104, nick: 'Davi' } },
  };
}

function novoEstado() {
  return {
    contas: contasIniciais(),
    sessoes: new Map(),     // token -> e-mail
    desafios: new Map(),    // challenge -> {email, vence (ms), tentativas}
    dispositivos: new Map(),// e-mail -> Set of hwid
    falhas: [],
    certificadoEstranho: 0,
  };
}

// ---- helpers ------------------------------------------------------------------------------

function aleatorio(bytes) {
  return crypto.randomBytes(bytes).toString('hex');
}

function responder(res, status, cabecalhos, corpo) {
  let dados = Buffer.isBuffer(corpo) ? corpo : Buffer.from(corpo ?? '', 'utf8');
  const cab = { ...cabecalhos };
  if (res.__gzip) {
    dados = zlib.gzipSync(dados);
    cab['content-encoding'] = 'gzip';
  }
  cab['content-length'] = String(dados.length);
  res.writeHead(status, cab);
  res.end(dados);
}

function json(res, status, valor) {
  responder(res, status, { 'content-type': 'application/json' }, JSON.stringify(valor));
}

function erro(res, status, codigo) {
  json(res, status, { ok: false, erro: codigo });
}

function lerCorpo(req) {
  return new Promise((resolve) => {
    const partes = [];
    req.on('data', (p) => partes.push(p));
    req.on('end', () => resolve(Buffer.concat(partes)));
    req.on('error', () => resolve(Buffer.concat(partes)));
  });
}

function lerJson(corpo) {
  try {
    return JSON.parse(corpo.toString('utf8'));
  } catch {
    return undefined;
  }
}

function hostDe(req) {
  return String(req.headers.host || '').replace(/:\d+$/, '').toLowerCase();
}

// ---- the server ---------------------------------------------------------------------------

function main() {
  const args = argumentos();
  const pasta = args.pasta;
  fs.mkdirSync(pasta, { recursive: true });
  const certs = fazerCertificados(pasta, '', 'Quorvel Teste CA');
  const outra = fazerCertificados(pasta, 'outra-', 'Outra CA');
  const contexto = tls.createSecureContext({ key: certs.chave, cert: certs.cert });
  const contextoEstranho = tls.createSecureContext({ key: outra.chave, cert: outra.cert });

  let estado = novoEstado();
  const arquivoPedidos = path.join(pasta, 'pedidos.jsonl');
  fs.writeFileSync(arquivoPedidos, '');
  const arquivoLog = path.join(pasta, 'log.jsonl');

  const ctx = {
    pasta,
    hosts: HOSTS,
    log(obj) { fs.appendFileSync(arquivoLog, JSON.stringify(obj) + '\n'); },
    responder, json, erro, lerJson,
    // Members that route modules add to config-teste.json from their iniciar.
    configExtra: {},
    get estado() { return estado; },
    // The account of the request's bearer token, or null.
    contaDoPedido(req) {
      const m = /^Bearer (.+)$/.exec(String(req.headers.authorization || ''));
      const email = m && estado.sessoes.get(m[1]);
      return email ? { email, ...estado.contas[email] } : null;
    },
  };

  // The vendor's side and any rotas-*.js in this folder, each {iniciar?(ctx), tratar(req, res, corpo, ctx)}.
  const fornecedorJs = path.join(__dirname, 'fornecedor.js');
  const fornecedor = fs.existsSync(fornecedorJs) ? require(fornecedorJs) : null;
  const extras = fs.readdirSync(__dirname).filter((n) => /^rotas-.*\.js$/.test(n)).sort()
    .map((n) => require(path.join(__dirname, n)));
  for (const m of [fornecedor, ...extras]) if (m && m.iniciar) m.iniciar(ctx);
  const jogo = jogoLegado.criar(ctx);

  function registrar(req, caminho, corpo) {
    const linha = {
      instante: Date.now(), conexao: req.socket.remotePort, metodo: req.method, host: hostDe(req), caminho,
      cabecalhos: req.headers, corpo: corpo.subarray(0, 65536).toString('utf8'),
    };
    fs.appendFileSync(arquivoPedidos, JSON.stringify(linha) + '\n');
  }

  function acharFalha(host, metodo, caminho) {
    const i = estado.falhas.findIndex((f) => (!f.host || f.host === host) && (!f.metodo || f.metodo === metodo) &&
      (f.caminho === '*' || f.caminho === caminho));
    if (i < 0) return null;
    const f = estado.falhas[i];
    if (f.vezes !== 0 && --f.restam <= 0) estado.falhas.splice(i, 1);
    return f;
  }

  // Requests held by a `segurar` fault until /__controle/soltar (or limpar) lets them go on.
  const segurados = [];
  function soltarSegurados() {
    for (const ok of segurados.splice(0)) ok();
  }

  // True when the fault answered (or will never answer).
  async function aplicarFalha(f, req, res) {
    if (f.segurar) await new Promise((ok) => segurados.push(ok));
    if (f.atraso_ms) await new Promise((r) => setTimeout(r, f.atraso_ms));
    if (f.resetar) {
      // A TCP reset where the socket allows one (TLS wraps the TCP socket), else a bare close.
      const bruto = req.socket._parent;
      if (bruto && typeof bruto.resetAndDestroy === 'function') bruto.resetAndDestroy();
      else req.socket.destroy();
      return true;
    }
    if (f.travar) {
      // Stall: never answer, or send the head and part of the body, then nothing more.
      if (f.corpo !== undefined) {
        res.writeHead(f.status || 200, { 'content-length': '1000000', ...(f.cabecalhos || {}) });
        res.write(typeof f.corpo === 'string' ? f.corpo : JSON.stringify(f.corpo));
      }
      return true;
    }
    if (f.redirecionar) {
      responder(res, f.status || 302, { location: f.redirecionar, ...(f.cabecalhos || {}) }, '');
      return true;
    }
    if (f.gzip) res.__gzip = true;
    if (f.status === undefined && f.corpo === undefined) return false;  // only a modifier
    const texto = typeof f.corpo === 'string' ? f.corpo : f.corpo === undefined ? '' : JSON.stringify(f.corpo);
    const cab = typeof f.corpo === 'string' ? {} : { 'content-type': 'application/json' };
    responder(res, f.status || 200, { ...cab, ...(f.cabecalhos || {}) }, texto);
    return true;
  }

  function controle(caminho, req, res, corpo) {
    const v = lerJson(corpo) ?? {};
    switch (caminho) {
      case '/__controle/falha':
        for (const f of Array.isArray(v) ? v : [v]) {
          if (!f.caminho) return erro(res, 400, 'caminho_ausente');
          estado.falhas.push({ ...f, restam: f.vezes ?? 1 });
        }
        return json(res, 200, { ok: true });
      case '/__controle/soltar':
        estado.falhas = estado.falhas.filter((f) => !f.segurar);
        soltarSegurados();
        return json(res, 200, { ok: true });
      case '/__controle/limpar':
        for (const m of extras) if (m.aoLimpar) m.aoLimpar(estado);
        estado = novoEstado();
        soltarSegurados();
        jogo.limpar();
        fs.writeFileSync(arquivoPedidos, '');
        return json(res, 200, { ok: true });
      case '/__controle/certificado-estranho':
        estado.certificadoEstranho = v.vezes ?? 1;
        return json(res, 200, { ok: true });
      case '/__controle/vencer-desafios':
        for (const d of estado.desafios.values()) d.vence = 0;
        return json(res, 200, { ok: true });
      case '/__controle/jogador': {
        const conta = estado.contas[v.email];
        if (!conta) return erro(res, 404, 'conta_desconhecida');
        conta.jogador = v.jogador;
        return json(res, 200, { ok: true });
      }
      case '/__controle/jogo':
        jogo.roteirizar(v);
        return json(res, 200, { ok: true });
      case '/__controle/pedidos': {
        const linhas = fs.readFileSync(arquivoPedidos, 'utf8').split('\n').filter(Boolean).map((l) => JSON.parse(l));
        return json(res, 200, linhas);
      }
      default:
        for (const m of extras) if (m.controle && m.controle(caminho, v, res, ctx)) return undefined;
        return erro(res, 404, 'controle_desconhecido');
    }
  }

  function dispositivoValido(d) {
    return d && typeof d === 'object' && typeof d.hwid === 'string' && /^[0-9a-f]{64}$/.test(d.hwid) &&
      typeof d.plataforma === 'string' && Array.isArray(d.partes) && d.partes.length === 4 &&
      d.partes.every((p) => p && typeof p.nome === 'string' && /^[0-9a-f]{64}$/.test(p.resumo) &&
        typeof p.lido === 'boolean') && !('curto' in d);
  }

  function abrirSessao(email, hwid, extra) {
    const token = aleatorio(24);
    estado.sessoes.set(token, email);
    const vistos = estado.dispositivos.get(email) ?? new Set();
    const novo = !vistos.has(hwid);
    vistos.add(hwid);
    estado.dispositivos.set(email, vistos);
    return { ok: true, token, jogador: estado.contas[email].jogador, dispositivo_novo: novo, ...extra };
  }

  function rotasDaApi(metodo, caminho, req, res, corpo) {
    const rota = `${metodo} ${caminho}`;
    if (rota === 'POST /launcher/entrar' || rota === 'POST /launcher/entrar/codigo') {
      const v = lerJson(corpo);
      if (!v || typeof v !== 'object' || typeof v.versao !== 'string') return erro(res, 400, 'pedido_invalido');
      if (v.versao !== VERSAO_DO_LAUNCHER) return erro(res, 426, 'launcher_desatualizado');
      if (!dispositivoValido(v.dispositivo)) return erro(res, 400, 'dispositivo_invalido');
      if (caminho === '/launcher/entrar') {
        const conta = estado.contas[v.login];
        if (!conta || conta.senha !== v.senha) return erro(res, 401, 'credenciais_invalidas');
        if (conta.erro) return erro(res, 403, conta.erro);
        if (conta.mfa) {
          const desafio = aleatorio(16);
          estado.desafios.set(desafio, { email: v.login, vence: Date.now() + 5 * 60 * 1000 });
          return json(res, 200, { ok: true, mfa_necessario: true, desafio });
        }
        return json(res, 200, abrirSessao(v.login, v.dispositivo.hwid, {}));
      }
      const d = typeof v.desafio === 'string' ? estado.desafios.get(v.desafio) : undefined;
      if (!d || d.vence <= Date.now()) {
        if (d) estado.desafios.delete(v.desafio);
        return erro(res, 401, 'desafio_vencido');
      }
      const mfa = estado.contas[d.email].mfa;
      const codigo = String(v.codigo ?? '');
      if (/^[0-9]{6}$/.test(codigo)) {
        if (codigo !== mfa.codigo) return erro(res, 400, 'codigo_errado');
        estado.desafios.delete(v.desafio);
        return json(res, 200, abrirSessao(d.email, v.dispositivo.hwid, {}));
      }
      const limpo = codigo.replace('-', '').toUpperCase();
      const i = mfa.recuperacao.indexOf(limpo);
      estado.desafios.delete(v.desafio);
      if (i < 0) return erro(res, 400, 'codigo_errado_entre_de_novo');
      mfa.recuperacao.splice(i, 1);
      return json(res, 200, abrirSessao(d.email, v.dispositivo.hwid, { codigos_restantes: mfa.recuperacao.length }));
    }
    if (rota === 'GET /launcher/eu' || rota === 'POST /launcher/bilhete' || rota === 'POST /launcher/sair') {
      const conta = ctx.contaDoPedido(req);
      if (!conta) return erro(res, 401, 'sessao_expirada');
      if (caminho === '/launcher/eu') return json(res, 200, { ok: true, jogador: conta.jogador });
      if (caminho === '/launcher/bilhete') return json(res, 200, { ok: true, bilhete: aleatorio(16) });
      estado.sessoes.delete(/^Bearer (.+)$/.exec(req.headers.authorization)[1]);
      return json(res, 200, { ok: true });
    }
    return erro(res, 404, 'nao_encontrado');
  }

  async function tratar(req, res) {
    const corpo = await lerCorpo(req);
    const host = hostDe(req);
    const caminho = req.url.split('?')[0];
    if (host === HOSTS.API && caminho.startsWith('/__controle/')) return controle(caminho, req, res, corpo);
    registrar(req, req.url, corpo);

    const f = acharFalha(host, req.method, caminho);
    if (f && (await aplicarFalha(f, req, res))) return;
    if (fornecedor && HOSTS.FORNECEDOR.includes(host) && (await fornecedor.tratar(req, res, corpo, ctx))) return;
    for (const m of extras) if (await m.tratar(req, res, corpo, ctx)) return;
    if (host === HOSTS.API) return rotasDaApi(req.method, caminho, req, res, corpo);
    return erro(res, 404, 'nao_encontrado');
  }

  const servidor = https.createServer({
    key: certs.chave,
    cert: certs.cert,
    SNICallback(nome, cb) {
      if (estado.certificadoEstranho > 0) {
        estado.certificadoEstranho--;
        return cb(null, contextoEstranho);
      }
      cb(null, contexto);
    },
  }, (req, res) => {
    tratar(req, res).catch((e) => {
      ctx.log({ falha: String(e && e.stack || e) });
      if (!res.headersSent) erro(res, 500, 'erro_da_rede_falsa');
    });
  });

  const escuta = new Promise((ok) => servidor.listen(0, '127.0.0.1', ok)).then(() => servidor.address().port);
  const proxy = escuta.then((p) => proxyWeb.criar(HOSTS.TODOS, p, ctx.log).iniciar());
  Promise.all([escuta, jogo.iniciar(), proxy]).then(([porta, portaJogo, portaProxy]) => {
    const config = {
      host_jogo: '127.0.0.1',
      porta_jogo: portaJogo,
      origem_api: `https://${HOSTS.API}`,
      origem_site: `https://${HOSTS.SITE}`,
      hosts_fornecedor: HOSTS.FORNECEDOR,
      ca_extra: certs.ca,
      resolver: HOSTS.TODOS.map((h) => `${h}:443:127.0.0.1:${porta}`),
      proxy_web: `http://127.0.0.1:${portaProxy}`,
      certificado_web: certs.arquivoCert,
      ...ctx.configExtra,
    };
    // The fake vendor's own LWJGL builds stand in for the ones the installer pins.
    const arquivoFornecedor = path.join(pasta, 'fornecedor.json');
    if (fs.existsSync(arquivoFornecedor)) config.trocas_lwjgl = JSON.parse(fs.readFileSync(arquivoFornecedor,
        'utf8')).trocas;
    const arquivoConfig = path.join(pasta, 'config-teste.json');
    fs.writeFileSync(arquivoConfig, JSON.stringify(config, null, 2));
    const estadoArquivo = {
      porta, ca: certs.ca, ca_outra: outra.ca, pid: process.pid, config: arquivoConfig,
      pedidos: arquivoPedidos, hosts: HOSTS, porta_jogo: portaJogo, porta_proxy: portaProxy,
    };
    const tmp = path.join(pasta, 'estado.json.tmp');
    fs.writeFileSync(tmp, JSON.stringify(estadoArquivo, null, 2));
    fs.renameSync(tmp, path.join(pasta, 'estado.json'));
  });

  const sair = () => process.exit(0);
  process.on('SIGTERM', sair);
  process.on('SIGINT', sair);
  if (args.sairComStdin) {
    process.stdin.on('end', sair);
    process.stdin.on('close', sair);
    process.stdin.resume();
  }
}

main();
