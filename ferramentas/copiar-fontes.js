#!/usr/bin/env node
// Copies the page's six WOFF2 files (latin subset) and their OFL licences from the npm
// packages into web/fonts/. Byte copies only, so the committed files are reproducible from
// the versions pinned in package-lock.json.
'use strict';
const fs = require('fs');
const path = require('path');

const raiz = path.resolve(__dirname, '..');
const modulos = path.join(raiz, 'node_modules', '@fontsource');
const destino = path.join(raiz, 'web', 'fonts');

const FONTES = [
  ['archivo', 'archivo-latin-400-normal.woff2', 'archivo-400.woff2'],
  ['archivo', 'archivo-latin-600-normal.woff2', 'archivo-600.woff2'],
  ['archivo', 'archivo-latin-700-normal.woff2', 'archivo-700.woff2'],
  ['archivo-black', 'archivo-black-latin-400-normal.woff2', 'archivo-black.woff2'],
  ['silkscreen', 'silkscreen-latin-400-normal.woff2', 'silkscreen-400.woff2'],
  ['silkscreen', 'silkscreen-latin-700-normal.woff2', 'silkscreen-700.woff2'],
];

fs.mkdirSync(destino, { recursive: true });
for (const [pacote, arquivo, nome] of FONTES) {
  fs.copyFileSync(path.join(modulos, pacote, 'files', arquivo), path.join(destino, nome));
}
for (const pacote of new Set(FONTES.map((f) => f[0]))) {
  fs.copyFileSync(path.join(modulos, pacote, 'LICENSE'), path.join(destino, `OFL-${pacote}.txt`));
}
console.log(`fontes copiadas para ${path.relative(raiz, destino)}`);
