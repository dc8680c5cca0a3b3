// Desktop shell benchmark: cold start to the first drawn library and resident
// memory once idle, against Debian's Chromium opening the same web build in
// app mode. Run under an X server (make shell-bench starts Xvfb).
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
const READY = "!!document.querySelector('#root button, #root textarea')";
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
async function runShell() {
  const home = mkdtempSync(join(tmpdir(), 'tw-bench-'));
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
  let ready;
  for (;;) {
    const answer = await request({ js: `return ${READY} ? performance.now() : null;` });
    if (answer.ok && answer.value !== null) { ready = { wall: performance.now() - started, page: answer.value }; break; }
    await sleep(20);
  }
  await sleep(IDLE_MS);
  const memory = treePss(child.pid);
  await request({ close: true });
  await new Promise((r) => child.once('exit', r));
  await sleep(200);
  try { rmSync(home, { recursive: true, force: true, maxRetries: 5 }); } catch {}
  return { ...ready, ...memory };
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

async function runChromium(server) {
  const profile = mkdtempSync(join(tmpdir(), 'tw-chromium-'));
  const url = `http://127.0.0.1:${server.address().port}/`;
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
  let ready;
  for (;;) {
    const answer = await ws.send('Runtime.evaluate', { expression: `${READY} ? performance.now() : null`, returnByValue: true });
    const value = answer.result?.result?.value;
    if (typeof value === 'number') { ready = { wall: performance.now() - started, page: value }; break; }
    await sleep(20);
  }
  await sleep(IDLE_MS);
  const memory = treePss(child.pid);
  ws.close();
  child.kill('SIGTERM');
  await new Promise((r) => child.once('exit', r));
  await sleep(200);
  try { rmSync(profile, { recursive: true, force: true, maxRetries: 5 }); } catch {}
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

const shellRuns = [];
for (let i = 0; i < RUNS; i++) shellRuns.push(await runShell());
const server = await serveWeb();
const chromeRuns = [];
for (let i = 0; i < RUNS; i++) chromeRuns.push(await runChromium(server));
server.close();
const shell = summarise(shellRuns);
const chrome = summarise(chromeRuns);

const f = (x, d = 0) => x.toFixed(d);
console.log('Desktop shell benchmark (median of %d cold runs each, fresh profile per run)', RUNS);
console.log('  first drawn library = the page has a control under #root; polled every 20 ms');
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
console.log(`  release binary (stripped): ${f(binary / 1024, 0)} KiB`);
console.log(`  asset table: ${table.entries} entries, ${f(table.compressed_bytes / 1024, 0)} KiB compressed of ${f(table.raw_bytes / 1024, 0)} KiB raw (${f(100 * table.compressed_bytes / table.raw_bytes, 1)} %)`);
