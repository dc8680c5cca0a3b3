// The real account service for browser tests: this repository's program on
// 127.0.0.1 with an SQLite database in a temporary folder, serving the built
// web edition at http://localhost:PORT (passkeys need a host name). It can be
// killed outright and started again on the same port and database.
import { execFileSync, spawn, type ChildProcess } from 'node:child_process';
import { copyFileSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import type { BrowserContext, CDPSession, Page } from 'playwright-core';

const PROGRAM = fileURLToPath(new URL('../build/server/tomewright-account', import.meta.url));
const WEB = fileURLToPath(new URL('../dist/web', import.meta.url));

export interface AccountService {
  origin: string;
  /** SIGKILL: no goodbye to any connection. */
  kill(): Promise<void>;
  /** Starts the program again on the same port and database. */
  restart(): Promise<void>;
  stop(): Promise<void>;
  /** The README's backup while the service runs: a consistent copy of the database; returns its path. */
  backup(): string;
  /** The README's restore: stop, put the copy in place, run once with --after-restore, start again on the same port. */
  restore(copy: string): Promise<void>;
}

function launch(db: string, listen: string, extra: string[]): Promise<{ child: ChildProcess; origin: string }> {
  const child = spawn(PROGRAM, ['--db', `sqlite:${db}`, '--listen', listen, '--web', WEB, ...extra], { stdio: ['ignore', 'pipe', 'pipe'] });
  return new Promise((resolve, reject) => {
    let seen = '';
    const look = (chunk: Buffer) => {
      seen += String(chunk);
      const m = /open (http:\/\/localhost:\d+)/.exec(seen);
      if (m) resolve({ child, origin: m[1] });
    };
    child.stdout!.on('data', look);
    child.stderr!.on('data', look);
    child.on('exit', (code) => reject(new Error(`the account service stopped (${code}): ${seen}`)));
  });
}

export async function startAccountService(extra: string[] = [], listen = '127.0.0.1:0'): Promise<AccountService> {
  const dir = mkdtempSync(join(tmpdir(), 'tw-account-'));
  const db = join(dir, 'account.db');
  let { child, origin } = await launch(db, listen, extra);
  const port = new URL(origin).port;
  const ended = (c: ChildProcess) => new Promise<void>((done) => (c.exitCode !== null || c.signalCode !== null ? done() : c.once('exit', () => done())));
  return {
    origin,
    async kill() {
      child.kill('SIGKILL');
      await ended(child);
    },
    async restart() {
      ({ child } = await launch(db, `127.0.0.1:${port}`, extra));
    },
    async stop() {
      child.kill('SIGTERM');
      await ended(child);
      rmSync(dir, { recursive: true, force: true });
    },
    backup() {
      const copy = join(dir, `backup-${Date.now()}.db`);
      execFileSync('sqlite3', [db, `.backup '${copy}'`]);
      return copy;
    },
    async restore(copy: string) {
      child.kill('SIGTERM');
      await ended(child);
      rmSync(`${db}-wal`, { force: true });
      rmSync(`${db}-shm`, { force: true });
      copyFileSync(copy, db);
      execFileSync(PROGRAM, ['--db', `sqlite:${db}`, '--after-restore']);
      ({ child } = await launch(db, `127.0.0.1:${port}`, extra));
    },
  };
}

/** Chromium's virtual authenticator in one browser context: a platform passkey that always verifies the user. */
export async function addAuthenticator(page: Page): Promise<{ cdp: CDPSession; id: string }> {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('WebAuthn.enable');
  const { authenticatorId } = await cdp.send('WebAuthn.addVirtualAuthenticator', {
    options: { protocol: 'ctap2', transport: 'internal', hasResidentKey: true, hasUserVerification: true, isUserVerified: true, automaticPresenceSimulation: true },
  });
  return { cdp, id: authenticatorId };
}

/** Ends the context's session on the service behind the page's back, as an expiry or another device would. */
export async function endSessionElsewhere(context: BrowserContext, origin: string): Promise<void> {
  const cookies = await context.cookies(origin);
  const header = cookies.map((c) => `${c.name}=${c.value}`).join('; ');
  const r = await fetch(origin + '/api/auth/logout', {
    method: 'POST',
    headers: { cookie: header, origin, 'content-type': 'application/json' },
    body: '{}',
  });
  if (r.status !== 200) throw new Error(`logout answered ${r.status}`);
}
