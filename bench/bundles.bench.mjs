// Sizes of the start bundle and of the interface-language modules in the web build,
// and a check that the on-demand languages stay out of what the start page loads.
import { existsSync, readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { fileURLToPath } from 'node:url';

const dist = fileURLToPath(new URL('../dist/web', import.meta.url));
if (!existsSync(join(dist, 'index.html'))) {
  console.error('no build in dist/web; run `npx vite build` first');
  process.exit(1);
}

const read = (file) => readFileSync(join(dist, file));
const kib = (n) => `${(n / 1024).toFixed(1)} KiB`;
const sizes = (buf) => ({ raw: buf.length, gzip: gzipSync(buf, { level: 9 }).length });

// The start bundle: the scripts the start page names, and every chunk they import statically.
const html = read('index.html').toString();
const queue = [...html.matchAll(/<(?:script|link)[^>]+(?:src|href)="\/?([^"]+\.js)"/g)].map((m) => m[1]);
const start = new Set();
while (queue.length) {
  const file = queue.shift();
  if (start.has(file)) continue;
  start.add(file);
  const dir = file.slice(0, file.lastIndexOf('/') + 1);
  const code = read(file).toString();
  for (const m of code.matchAll(/(?:from|import)\s*"\.\/([^"]+\.js)"/g)) queue.push(dir + m[1]);
}
const startCode = Buffer.concat([...start].map(read));
const startSize = sizes(startCode);

const assets = readdirSync(join(dist, 'assets'));
const modules = ['ar', 'ku', 'shared'].map((name) => {
  const file = assets.find((f) => f.startsWith(`catalogue-${name}-`) && f.endsWith('.js'));
  return { name, file, size: file ? sizes(read(`assets/${file}`)) : undefined };
});

console.log(`start bundle (${[...start].join(', ')}): ${kib(startSize.raw)} raw, ${kib(startSize.gzip)} gzip`);
for (const { name, file, size } of modules) {
  if (!size) {
    console.log(`catalogue-${name}: MISSING from the build`);
    continue;
  }
  const share = ((100 * size.gzip) / startSize.gzip).toFixed(1);
  console.log(`catalogue-${name} (${file}): ${kib(size.raw)} raw, ${kib(size.gzip)} gzip = ${share} % of the start bundle (gzip)`);
}
const onDemand = modules.reduce((sum, m) => sum + (m.size?.gzip ?? 0), 0);
console.log(`all seven on-demand languages: ${kib(onDemand)} gzip, ${(onDemand / startSize.gzip).toFixed(3)}× the start bundle`);

// One text of each language's main table that no screen table carries ("Empty trash").
const markers = {
  tr: 'Çöp kutusunu boşalt',
  en: 'Empty trash',
  ar: 'إفراغ السلة',
  ota: 'چوپ قوطيسنى بوشالت',
  ku: 'Çopdankê vala bike',
  de: 'Papierkorb leeren',
  fr: 'Vider la corbeille',
  ru: 'Очистить корзину',
  ja: 'ゴミ箱を空にする',
};
const escaped = (s) => [...s].map((c) => (c.charCodeAt(0) > 126 ? `\\u${c.charCodeAt(0).toString(16).padStart(4, '0')}` : c)).join('');
const startText = startCode.toString();
const inStart = (s) => startText.includes(s) || startText.includes(escaped(s));
let wrong = false;
for (const [lang, text] of Object.entries(markers)) {
  const builtIn = lang === 'tr' || lang === 'en';
  const found = inStart(text);
  if (found !== builtIn) wrong = true;
  console.log(`  ${lang.padEnd(3)} "${text}": ${found ? 'in' : 'not in'} the start bundle${found === builtIn ? '' : '  <-- unexpected'}`);
}

// The template words (names, outline titles, guides, notes) of every language arrive
// when the template dialog first opens, one module per language; none may start with the page.
const templateMarker = /"The wayfarer's ordinary life|Yolcunun olağan hayatı/;
const templateModules = assets.filter((f) => /^[a-z]{2,3}-[\w-]+\.js$/.test(f) && /guides|notes/.test(read(`assets/${f}`).toString()) && /catalogue/.test(read(`assets/${f}`).toString()));
for (const file of templateModules) {
  const size = sizes(read(`assets/${file}`));
  console.log(`template words ${file}: ${kib(size.raw)} raw, ${kib(size.gzip)} gzip`);
}
const templatesInStart = templateMarker.test(startText) || inStart("The wayfarer's ordinary life");
if (templatesInStart) wrong = true;
console.log(`  template guides: ${templatesInStart ? 'in the start bundle  <-- unexpected' : 'not in the start bundle'}`);
process.exit(wrong || modules.some((m) => !m.size) ? 1 : 0);
