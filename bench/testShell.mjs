// The desktop program's test build under a virtual display, driven through its
// line protocol: each request runs a script in the page and answers with its value.
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { createInterface } from 'node:readline';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

export const TEST_SHELL = fileURLToPath(new URL('../build/shell/tests/tomewright-test-shell', import.meta.url));

export const testShellBuilt = () => existsSync(TEST_SHELL);

/** Starts the program on a home folder of its own; `close` ends it and removes the folder. */
export function startTestShell() {
  const home = mkdtempSync(join(tmpdir(), 'tw-bench-shell-'));
  const child = spawn('xvfb-run', ['-a', '-s', '-screen 0 1600x1000x24 -nolisten tcp', TEST_SHELL], {
    env: { ...process.env, HOME: home, XDG_DATA_HOME: `${home}/data`, XDG_CACHE_HOME: `${home}/cache`, XDG_CONFIG_HOME: `${home}/config`, GTK_A11Y: 'none' },
    stdio: ['pipe', 'pipe', 'ignore'],
  });
  const answers = new Map();
  createInterface({ input: child.stdout }).on('line', (line) => {
    try {
      const msg = JSON.parse(line);
      answers.get(msg.id)?.(msg);
    } catch {}
  });
  let nextId = 1;
  const request = (message) =>
    new Promise((done) => {
      const id = nextId++;
      answers.set(id, done);
      child.stdin.write(JSON.stringify({ ...message, id }) + '\n');
    });
  return {
    pid: child.pid,
    request,
    close() {
      child.kill('SIGTERM');
      rmSync(home, { recursive: true, force: true });
    },
  };
}
