// The Drive mirror inside the desktop program: the Drive card connects through
// the shell's real `google_token` (its token endpoint a fake on 127.0.0.1, a
// refresh token already stored), and one pass reaches a fake Drive that stands
// in for Google's API host inside the window. Nothing reaches Google.
import { build } from 'esbuild';
import { spawn, type ChildProcess } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { createServer, type Server } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';

const SHELL = process.env.TEST_SHELL ?? fileURLToPath(new URL('../build/shell/tests/tomewright-test-shell', import.meta.url));
const FAKE_DRIVE = fileURLToPath(new URL('../workspace/cloud/drive/testing/fakeDrive.ts', import.meta.url));

interface TokenRequest {
  body: string;
}

let home: string;
let tokens: Server;
const tokenRequests: TokenRequest[] = [];
let tokenEndpoint: string;

beforeAll(async () => {
  home = mkdtempSync(join(tmpdir(), 'tw-drive-desktop-'));
  const data = join(home, 'data', 'app.tomewright.desktop');
  mkdirSync(data, { recursive: true });
  writeFileSync(join(data, 'secrets.json'), JSON.stringify({ 'google-drive': '1//stored-refresh' }));
  tokens = createServer((req, res) => {
    let body = '';
    req.on('data', (chunk) => (body += chunk));
    req.on('end', () => {
      tokenRequests.push({ body });
      res.writeHead(200, { 'content-type': 'application/json' });
      res.end(JSON.stringify({ access_token: `tok-desktop-${tokenRequests.length}`, expires_in: 3600 }));
    });
  });
  await new Promise<void>((done) => tokens.listen(0, '127.0.0.1', done));
  const address = tokens.address();
  tokenEndpoint = `http://127.0.0.1:${typeof address === 'object' && address ? address.port : 0}/token`;
});

afterAll(async () => {
  await new Promise((done) => tokens?.close(done));
  rmSync(home, { recursive: true, force: true });
});

/** The test build of the program, driven through its automation hook on standard input. */
function startShell(): { eval(js: string): Promise<unknown>; stop(): void; child: ChildProcess } {
  const env = {
    ...process.env,
    HOME: home,
    XDG_DATA_HOME: join(home, 'data'),
    XDG_CACHE_HOME: join(home, 'cache'),
    XDG_CONFIG_HOME: join(home, 'config'),
    GTK_A11Y: 'none',
    LANG: 'en_US.UTF-8',
    TOMEWRIGHT_TEST_GOOGLE_TOKEN_ENDPOINT: tokenEndpoint,
    TOMEWRIGHT_TEST_GOOGLE_CLIENT_ID: 'desktop-test.apps.googleusercontent.com',
  };
  const command = process.env.DISPLAY ? [SHELL] : ['xvfb-run', '-a', '-s', '-screen 0 1600x1000x24 -nolisten tcp', SHELL];
  const child = spawn(command[0], command.slice(1), { env, stdio: ['pipe', 'pipe', 'ignore'] });
  const answers = new Map<number, (msg: { ok: boolean; value?: unknown; error?: string }) => void>();
  createInterface({ input: child.stdout! }).on('line', (line) => {
    try {
      const msg = JSON.parse(line);
      answers.get(msg.id)?.(msg);
    } catch {
      // not an answer
    }
  });
  let next = 1;
  return {
    child,
    eval(js) {
      const id = next++;
      return new Promise((done, fail) => {
        answers.set(id, (msg) => (msg.ok ? done(msg.value) : fail(new Error(msg.error))));
        child.stdin!.write(JSON.stringify({ id, js }) + '\n');
      });
    },
    stop: () => child.kill('SIGTERM'),
  };
}

/** What the window shows of Drive, for a failure's message. */
const PICTURE = "const direct = await window.shellBridge?.core.invoke('google_token', { interactive: false }).then((v) => v, (e) => 'failed: ' + String(e)); return { direct, bridge: !!window.shellBridge, card: document.querySelector('.drive-card')?.textContent ?? null, calls: window.__drive?.calls.map((c) => c.method + ' ' + c.path) ?? null };";

async function until(shell: ReturnType<typeof startShell>, js: string, what: string): Promise<void> {
  for (let i = 0; i < 600; i++) {
    if (await shell.eval(js).catch(() => false)) return;
    await new Promise((r) => setTimeout(r, 100));
  }
  const seen = await shell.eval(PICTURE).catch((e: unknown) => String(e));
  throw new Error(`never: ${what}; ${JSON.stringify(seen)}; token requests ${tokenRequests.length}`);
}

describe('Drive in the desktop program', () => {
  it('connects through the shell and mirrors a new book in one pass', async () => {
    const bundle = await build({ entryPoints: [FAKE_DRIVE], bundle: true, format: 'iife', globalName: 'FakeDriveModule', write: false, logLevel: 'error' });
    const shell = startShell();
    try {
      await until(shell, "return !!document.querySelector('#root button');", 'the page drew its library');
      // The fake Drive answers Google's API host inside the window, by path.
      await shell.eval(`${bundle.outputFiles[0].text}
        const drive = new FakeDriveModule.FakeDrive('https://www.googleapis.com');
        window.__drive = drive;
        const real = window.fetch.bind(window);
        window.fetch = (input, init) => {
          const address = input instanceof Request ? input.url : String(input);
          return address.startsWith('https://www.googleapis.com/') ? drive.fetch(input, init) : real(input, init);
        };
        return true;`);
      await shell.eval("document.querySelector('.new-book').click(); return true;");
      await until(shell, "const t = document.querySelector('[data-template=\"bos\"]'); if (t) t.click(); return !!document.querySelector('.cm-content');", 'a new book opened');
      await shell.eval("document.querySelector('.title-bar [data-signed-in]').click(); return true;");
      await until(shell, "return !!document.querySelector('.drive-card button.primary');", 'the Drive card showed');
      await shell.eval("document.querySelector('.drive-card button.primary').click(); return true;");
      await until(
        shell,
        "return window.__drive.live().some((f) => f.name === 'kitap.json') && window.__drive.live().some((f) => f.appProperties.twId) && document.querySelector('.drive-card').dataset.driveStatus === 'idle';",
        'one pass mirrored the book',
      );
      const seen = (await shell.eval(
        "return { root: window.__drive.live().filter((f) => f.appProperties.twRoot === '1').map((f) => f.name), email: document.querySelector('.drive-email')?.textContent ?? null };",
      )) as { root: string[]; email: string | null };
      expect(seen).toEqual({ root: ['Tomewright'], email: 'writer@example.com' });
      expect(tokenRequests.length).toBeGreaterThanOrEqual(1);
      expect(tokenRequests[0].body).toBe('client_id=desktop-test.apps.googleusercontent.com&client_secret=&refresh_token=1%2F%2Fstored-refresh&grant_type=refresh_token');
    } finally {
      shell.stop();
    }
  });
});
