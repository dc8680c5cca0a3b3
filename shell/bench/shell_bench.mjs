// Desktop shell benchmark: cold start to the first drawn library and resident
// memory once idle, against Debian's Chromium opening the same web build in
// app mode, with an empty library and with a large one (20 books of 40
// chapters of 2,000 words, ten versions each: about 97.5 MB). Run under an X
// server (make shell-bench starts Xvfb).
//
//   node shell/bench/shell_bench.mjs <shell-build-dir>
import { spawn } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, readdirSync, rmSync, statSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, extname, resolve } from 'node:path';
import { createInterface } from 'node:readline';
import http from 'node:http';
import crypto from 'node:crypto';

const buildDir = resolve(process.argv[2] ?? 'build/shell');
const webDir = resolve('dist/web');
const RUNS = Number(process.env.BENCH_RUNS ?? 3);
const IDLE_MS = 3000;
// BENCH_DETAIL=1: also the biggest mappings of every process, to see where the memory sits.
const DETAIL = process.env.BENCH_DETAIL === '1';
// The drawn shelf: a book's card, or the empty shelf's line.
const READY = "!!document.querySelector('#root .book-card, #root .shelf-empty')";
const LARGE = { books: 20, chapters: 40, words: 2000, versions: 10 };
const GOAL_MIB = 300;
const GOAL_START_MS = 1000;

// Runs in the page: puts a library of the given size where the guest's library was
// kept before it was stored in pieces, so the next start carries it over as a
// writer's own library would be.
const SEED = (size) => `
  const WORDS = 'the quiet river carried her letters past the mill and into the town where nobody waited'.split(' ');
  const size = ${JSON.stringify(size)};
  const prose = (seed) => {
    const out = [];
    for (let i = 0; i < size.words; i++) {
      out.push(WORDS[(i * 7 + seed) % WORDS.length]);
      if (i % 120 === 119) out.push('\\n\\n');
    }
    return out.join(' ');
  };
  const books = [];
  for (let b = 0; b < size.books; b++) {
    const items = [];
    for (let c = 1; c <= size.chapters; c++) {
      const body = '# Chapter ' + c + '\\n\\n' + prose(c + b);
      const versions = Array.from({ length: size.versions }, (_, v) => ({ t: 1000 - v, body: body.slice(0, body.length - v * 10) }));
      items.push({ id: crypto.randomUUID(), kind: 'chapter', title: '', body, updated: 0, versions });
    }
    books.push({ id: crypto.randomUUID(), title: 'Book ' + (b + 1), author: '', created: 0, items, activeId: items[0].id });
  }
  await new Promise((done, fail) => {
    const open = indexedDB.open('keyval-store');
    open.onerror = () => fail(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const tx = db.transaction('keyval', 'readwrite');
      const store = tx.objectStore('keyval');
      store.delete(IDBKeyRange.bound('tomewright:platform:v4:guest', 'tomewright:platform:v4:guest\\uffff'));
      store.put({ books, activeBookId: null, settings: { lang: 'en' }, owner: null, deletedBooks: [], driveTrash: [] }, 'tomewright:platform:v1:guest');
      tx.oncomplete = () => (db.close(), done());
      tx.onerror = () => fail(tx.error);
    };
  });
  return true;`;

// Runs in the page: whether the start has carried the seeded library over to pieces.
const CARRIED = `
  return await new Promise((done) => {
    const open = indexedDB.open('keyval-store');
    open.onsuccess = () => {
      const db = open.result;
      const get = db.transaction('keyval').objectStore('keyval').getKey('tomewright:platform:v1:guest');
      get.onsuccess = () => (db.close(), done(get.result === undefined));
      get.onerror = () => (db.close(), done(false));
    };
    open.onerror = () => done(false);
  });`;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// ---- memory: proportional set size summed over a process and its descendants
function children() {
  const map = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!map.has(ppid)) map.set(ppid, []);
      map.get(ppid).push(Number(name));
    } catch {}
  }
  return map;
}
// A process's role: Chromium names it in --type= (none: the browser), WebKit in
// the executable's name.
function role(pid) {
  // Chromium rewrites its children's command lines into one string.
  const args = readFileSync(`/proc/${pid}/cmdline`, 'utf8').replaceAll('\0', ' ');
  const comm = readFileSync(`/proc/${pid}/comm`, 'utf8').trim();
  if (!comm.startsWith('chrom')) return comm;
  const type = args.match(/--type=(\S+)/)?.[1];
  const sub = args.match(/--utility-sub-type=\S*?(\w+)\.mojom/)?.[1];
  return type ? (sub ? `${type} (${sub})` : type) : 'browser';
}
const kibField = (text, name) => Number(text.match(new RegExp(`^${name}:\\s+(\\d+) kB`, 'm'))?.[1] ?? 0);
// The biggest mappings of a process by PSS, one row per file (anonymous ones by their label).
function biggestMappings(pid, count) {
  const byName = new Map();
  let name = null;
  for (const line of readFileSync(`/proc/${pid}/smaps`, 'utf8').split('\n')) {
    const head = line.match(/^[0-9a-f]+-[0-9a-f]+ \S+ \S+ \S+ \S+\s*(.*)$/);
    if (head) { name = head[1] || '[anonymous]'; continue; }
    const pss = line.match(/^Pss:\s+(\d+) kB/);
    if (pss) byName.set(name, (byName.get(name) ?? 0) + Number(pss[1]));
  }
  return [...byName].sort((a, b) => b[1] - a[1]).slice(0, count).map(([file, kib]) => ({ file, mib: kib / 1024 }));
}
function treePss(root) {
  const map = children();
  const pids = [root];
  for (let i = 0; i < pids.length; i++) pids.push(...(map.get(pids[i]) ?? []));
  let kib = 0;
  const perProcess = [];
  for (const pid of pids) {
    try {
      const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
      const pss = kibField(rollup, 'Pss');
      if (!pss) continue;
      kib += pss;
      perProcess.push({
        name: role(pid), mib: pss / 1024, anon: kibField(rollup, 'Pss_Anon') / 1024,
        file: kibField(rollup, 'Pss_File') / 1024, shmem: kibField(rollup, 'Pss_Shmem') / 1024,
        mappings: DETAIL ? biggestMappings(pid, 12) : [],
      });
    } catch {}
  }
  return { mib: kib / 1024, processes: pids.length, perProcess };
}

// ---- the shell, through the automation hook of its test build
function launchShell(home) {
  const started = performance.now();
  const child = spawn(join(buildDir, 'tests/tomewright-test-shell'), [], {
    env: { ...process.env, HOME: home, XDG_DATA_HOME: `${home}/data`, XDG_CACHE_HOME: `${home}/cache` },
    stdio: ['pipe', 'pipe', 'ignore'],
  });
  const waiting = new Map();
  createInterface({ input: child.stdout }).on('line', (line) => {
    const msg = JSON.parse(line);
    waiting.get(msg.id)?.(msg);
  });
  let nextId = 1;
  const request = (message) => new Promise((res) => {
    const id = nextId++;
    waiting.set(id, res);
    child.stdin.write(JSON.stringify({ ...message, id }) + '\n');
  });
  const ready = async () => {
    for (;;) {
      const answer = await request({ js: `return ${READY} ? performance.now() : null;` });
      if (answer.ok && answer.value !== null) return { wall: performance.now() - started, page: answer.value };
      await sleep(20);
    }
  };
  const evaluate = async (body) => (await request({ js: body })).value;
  const close = async () => {
    await request({ close: true });
    await new Promise((r) => child.once('exit', r));
    await sleep(200);
  };
  return { pid: child.pid, ready, evaluate, close };
}

/** A home for the shell's runs: empty, or holding the large library already carried over. */
async function shellHome(size) {
  const home = mkdtempSync(join(tmpdir(), 'tw-bench-'));
  if (size) await seedLibrary(() => launchShell(home), size);
  return home;
}

async function runShell(home) {
  const shell = launchShell(home);
  const ready = await shell.ready();
  await sleep(IDLE_MS);
  const memory = treePss(shell.pid);
  await shell.close();
  return { ...ready, ...memory };
}

/** Seeds a library through one start, then lets a second start carry it over, as a writer's next start would. */
async function seedLibrary(launch, size) {
  const seeding = await launch();
  await seeding.ready();
  if ((await seeding.evaluate(SEED(size))) !== true) throw new Error('the library could not be put in place');
  await seeding.close();
  const carrying = await launch();
  await carrying.ready();
  while (!(await carrying.evaluate(CARRIED))) await sleep(200);
  const cards = await carrying.evaluate("return document.querySelectorAll('.book-card').length;");
  if (cards !== size.books) throw new Error(`the shelf shows ${cards} books of the ${size.books} put in place`);
  await carrying.close();
}

// ---- Chromium in app mode, through the DevTools protocol
const MIME = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.svg': 'image/svg+xml',
  '.woff2': 'font/woff2', '.woff': 'font/woff', '.ttf': 'font/ttf', '.json': 'application/json' };
function serveWeb() {
  const server = createServer((req, res) => {
    const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = join(webDir, path === '/' ? 'index.html' : path);
    if (!file.startsWith(webDir) || !existsSync(file) || !statSync(file).isFile()) { res.writeHead(404).end(); return; }
    res.writeHead(200, { 'content-type': MIME[extname(file)] ?? 'application/octet-stream' }).end(readFileSync(file));
  });
  return new Promise((r) => server.listen(0, '127.0.0.1', () => r(server)));
}

function webSocket(url) {
  return new Promise((resolveSocket, reject) => {
    const key = crypto.randomBytes(16).toString('base64');
    const req = http.request(url.replace('ws://', 'http://'), {
      headers: { Connection: 'Upgrade', Upgrade: 'websocket', 'Sec-WebSocket-Key': key, 'Sec-WebSocket-Version': '13' },
    });
    req.on('error', reject);
    req.on('upgrade', (_res, socket) => {
      let buffer = Buffer.alloc(0);
      const pending = new Map();
      let nextId = 1;
      socket.on('data', (chunk) => {
        buffer = Buffer.concat([buffer, chunk]);
        for (;;) {
          if (buffer.length < 2) return;
          let length = buffer[1] & 0x7f, offset = 2;
          if (length === 126) { if (buffer.length < 4) return; length = buffer.readUInt16BE(2); offset = 4; }
          else if (length === 127) { if (buffer.length < 10) return; length = Number(buffer.readBigUInt64BE(2)); offset = 10; }
          if (buffer.length < offset + length) return;
          const payload = buffer.subarray(offset, offset + length).toString('utf8');
          buffer = buffer.subarray(offset + length);
          try { const msg = JSON.parse(payload); pending.get(msg.id)?.(msg); } catch {}
        }
      });
      const send = (method, params = {}) => new Promise((res) => {
        const id = nextId++;
        pending.set(id, res);
        const data = Buffer.from(JSON.stringify({ id, method, params }));
        const mask = crypto.randomBytes(4);
        const head = data.length < 126 ? Buffer.from([0x81, 0x80 | data.length])
          : data.length < 65536 ? Buffer.from([0x81, 0x80 | 126, data.length >> 8, data.length & 255])
          : (() => { const h = Buffer.alloc(10); h[0] = 0x81; h[1] = 0x80 | 127; h.writeBigUInt64BE(BigInt(data.length), 2); return h; })();
        const masked = Buffer.from(data.map((b, i) => b ^ mask[i % 4]));
        socket.write(Buffer.concat([head, mask, masked]));
      });
      resolveSocket({ send, close: () => socket.destroy() });
    });
    req.end();
  });
}

async function launchChromium(server, profile) {
  const url = `http://127.0.0.1:${server.address().port}/`;
  // The port file of an earlier start would name a browser that is gone.
  rmSync(join(profile, 'DevToolsActivePort'), { force: true });
  const started = performance.now();
  const child = spawn('/usr/bin/chromium', [
    `--app=${url}`, '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--remote-debugging-port=0', `--user-data-dir=${profile}`, '--window-size=1280,820',
  ], { stdio: 'ignore' });
  let port;
  while (!port) {
    try { port = readFileSync(join(profile, 'DevToolsActivePort'), 'utf8').split('\n')[0]; } catch { await sleep(20); }
  }
  let target;
  while (!target) {
    try {
      const list = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
      target = list.find((t) => t.type === 'page' && t.url.startsWith(url));
    } catch {}
    if (!target) await sleep(20);
  }
  const ws = await webSocket(target.webSocketDebuggerUrl);
  const ready = async () => {
    for (;;) {
      const answer = await ws.send('Runtime.evaluate', { expression: `${READY} ? performance.now() : null`, returnByValue: true });
      const value = answer.result?.result?.value;
      if (typeof value === 'number') return { wall: performance.now() - started, page: value };
      await sleep(20);
    }
  };
  const evaluate = async (body) =>
    (await ws.send('Runtime.evaluate', { expression: `(async () => {${body}})()`, awaitPromise: true, returnByValue: true })).result?.result?.value;
  const close = async () => {
    ws.close();
    child.kill('SIGTERM');
    await new Promise((r) => child.once('exit', r));
    await sleep(200);
  };
  return { pid: child.pid, ready, evaluate, close };
}

async function chromiumProfile(server, size) {
  const profile = mkdtempSync(join(tmpdir(), 'tw-chromium-'));
  if (size) await seedLibrary(() => launchChromium(server, profile), size);
  return profile;
}

async function runChromium(server, profile) {
  const chromium = await launchChromium(server, profile);
  const ready = await chromium.ready();
  await sleep(IDLE_MS);
  const memory = treePss(chromium.pid);
  await chromium.close();
  return { ...ready, ...memory };
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const summarise = (runs) => ({
  wall: median(runs.map((r) => r.wall)), page: median(runs.map((r) => r.page)),
  mib: median(runs.map((r) => r.mib)), processes: median(runs.map((r) => r.processes)),
});

const binary = statSync(join(buildDir, 'tomewright')).size;
const table = Object.fromEntries(readFileSync(join(buildDir, 'tomewright_assets.txt'), 'utf8')
  .trim().split('\n').map((l) => l.split(' ')).map(([k, v]) => [k, Number(v)]));

const server = await serveWeb();
/** Runs of the shell and of Chromium, alternating, each on its own profile of the given library. */
async function measureLibrary(size) {
  const home = await shellHome(size);
  const profile = await chromiumProfile(server, size);
  const shellRuns = [];
  const chromeRuns = [];
  try {
    for (let i = 0; i < RUNS; i++) {
      shellRuns.push(await runShell(home));
      chromeRuns.push(await runChromium(server, profile));
    }
  } finally {
    for (const dir of [home, profile]) try { rmSync(dir, { recursive: true, force: true, maxRetries: 5 }); } catch {}
  }
  return { shellRuns, chromeRuns, shell: summarise(shellRuns), chrome: summarise(chromeRuns) };
}
const empty = await measureLibrary(null);
const large = await measureLibrary(LARGE);
server.close();
const { shellRuns, chromeRuns, shell, chrome } = empty;

const f = (x, d = 0) => x.toFixed(d);
console.log('Desktop shell benchmark (median of %d cold starts each; each browser and library on a profile of its own, kept across its starts)', RUNS);
console.log("  first drawn library = a book's card or the empty shelf's line under #root; polled every 20 ms");
console.log('  start to library: wall time from spawning the process; memory: PSS summed over');
console.log('  the process tree %d s after the library was drawn', IDLE_MS / 1000);
console.log('  shell measured through its test build (same code plus the stdin automation hook)');
console.log('');
console.log('                          shell (WebKitGTK)   chromium --app (baseline)   ratio shell/chromium');
console.log(`  start to library, ms    ${f(shell.wall).padStart(10)}          ${f(chrome.wall).padStart(10)}                  ${f(shell.wall / chrome.wall, 2)}`);
console.log(`  page clock at ready, ms ${f(shell.page).padStart(10)}          ${f(chrome.page).padStart(10)}                  ${f(shell.page / chrome.page, 2)}`);
console.log(`  resident memory, MiB    ${f(shell.mib, 1).padStart(10)}          ${f(chrome.mib, 1).padStart(10)}                  ${f(shell.mib / chrome.mib, 2)}`);
console.log(`  processes               ${String(shell.processes).padStart(10)}          ${String(chrome.processes).padStart(10)}`);
console.log('');
// Per process, from the run whose total was the median.
const medianRun = (runs, total) => runs.find((r) => r.mib === total);
const perProcess = (title, run) => {
  console.log(`  ${title}, PSS per process (median run): total = anonymous + file-backed + shared memory`);
  console.log('    (anonymous holds the heaps and also the pages of libraries that relocation wrote to)');
  for (const p of run.perProcess) {
    console.log(`    ${p.name.padEnd(28)} ${f(p.mib, 1).padStart(7)} MiB = ${f(p.anon, 1).padStart(6)} + ${f(p.file, 1).padStart(5)} + ${f(p.shmem, 1).padStart(5)}`);
    for (const m of p.mappings) console.log(`        ${f(m.mib, 1).padStart(6)} MiB  ${m.file}`);
  }
  console.log('');
};
perProcess('shell process tree', medianRun(shellRuns, shell.mib));
perProcess('chromium process tree', medianRun(chromeRuns, chrome.mib));
console.log(`  memory goal: the shell's tree at most half of chromium's; now ${f(shell.mib / chrome.mib, 2)} of it`);
console.log('');
console.log(`  the large library (${LARGE.books} books x ${LARGE.chapters} chapters x ${LARGE.words} words x ${LARGE.versions} versions, about 97.5 MB):`);
console.log('                          shell (WebKitGTK)   chromium --app (baseline)   shell, empty library');
console.log(`  start to library, ms    ${f(large.shell.wall).padStart(10)}          ${f(large.chrome.wall).padStart(10)}                  ${f(shell.wall).padStart(10)}   (goal for the shell: at most ${GOAL_START_MS})`);
console.log(`  page clock at ready, ms ${f(large.shell.page).padStart(10)}          ${f(large.chrome.page).padStart(10)}                  ${f(shell.page).padStart(10)}`);
console.log(`  resident memory, MiB    ${f(large.shell.mib, 1).padStart(10)}          ${f(large.chrome.mib, 1).padStart(10)}                  ${f(shell.mib, 1).padStart(10)}   (goal for the shell: at most ${GOAL_MIB})`);
console.log('');
perProcess('shell process tree, large library', medianRun(large.shellRuns, large.shell.mib));
perProcess('chromium process tree, large library', medianRun(large.chromeRuns, large.chrome.mib));
console.log('');
console.log(`  release binary (stripped): ${f(binary / 1024, 0)} KiB`);
console.log(`  asset table: ${table.entries} entries, ${f(table.compressed_bytes / 1024, 0)} KiB compressed of ${f(table.raw_bytes / 1024, 0)} KiB raw (${f(100 * table.compressed_bytes / table.raw_bytes, 1)} %)`);
