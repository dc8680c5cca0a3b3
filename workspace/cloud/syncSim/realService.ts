// The real account service for the simulator: this repository's program on
// 127.0.0.1 with SQLite in a temporary folder, one process for many seeds, a
// fresh account per seed. It can be killed outright and started again on the
// same port, backed up, and restored the way the README tells operators to.
import { execFileSync, spawn, type ChildProcess } from 'node:child_process';
import { copyFileSync, existsSync, mkdtempSync, rmSync } from 'node:fs';
import { Agent } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { httpCall, type HttpAnswer, type HttpCall } from './serviceHttp';
import { pkcePair, softRegistration } from './softPasskey';

/** The program `make server-build` makes, from the repository's root. */
export const SERVICE_PROGRAM = process.env.SIM_SERVICE ?? join(process.cwd(), 'build/server/tomewright-account');

export interface SimAccount {
  id: string;
  /** The web session the sign-up left; it approves each device's sign-in. */
  cookie: string;
}

function launch(db: string, listen: string): Promise<{ child: ChildProcess; origin: string }> {
  const child = spawn(SERVICE_PROGRAM, ['--db', `sqlite:${db}`, '--listen', listen, '--threads', '1'], { stdio: ['ignore', 'pipe', 'pipe'] });
  return new Promise((resolve, reject) => {
    let seen = '';
    const look = (chunk: Buffer) => {
      seen += String(chunk);
      const m = /open (http:\/\/localhost:\d+)/.exec(seen);
      if (m) {
        child.stdout!.off('data', look);
        child.stderr!.off('data', look);
        child.stdout!.resume();
        child.stderr!.resume();
        resolve({ child, origin: m[1] });
      }
    };
    child.stdout!.on('data', look);
    child.stderr!.on('data', look);
    child.once('exit', (code) => reject(new Error(`the account service stopped (${code}): ${seen}`)));
  });
}

const ended = (c: ChildProcess) =>
  new Promise<void>((done) => (c.exitCode !== null || c.signalCode !== null ? done() : c.once('exit', () => done())));

export class RealService {
  private agent = new Agent({ keepAlive: true });
  private signUps = 0;
  up = true;

  private constructor(
    private dir: string,
    private child: ChildProcess,
    readonly origin: string,
  ) {}

  static async start(): Promise<RealService> {
    if (!existsSync(SERVICE_PROGRAM)) throw new Error(`no ${SERVICE_PROGRAM}: run make server-build`);
    const dir = mkdtempSync(join(tmpdir(), 'tw-sim-'));
    const { child, origin } = await launch(join(dir, 'account.db'), '127.0.0.1:0');
    return new RealService(dir, child, origin);
  }

  private get db() {
    return join(this.dir, 'account.db');
  }

  call(call: HttpCall): Promise<HttpAnswer> {
    return httpCall(this.origin, call, call.from ? undefined : this.agent);
  }

  private fresh() {
    this.agent.destroy();
    this.agent = new Agent({ keepAlive: true });
  }

  /** SIGKILL: no goodbye to any connection, nothing flushed. */
  async kill(): Promise<void> {
    if (!this.up) return;
    this.child.kill('SIGKILL');
    await ended(this.child);
    this.up = false;
    this.fresh();
  }

  async restart(): Promise<void> {
    if (this.up) return;
    ({ child: this.child } = await launch(this.db, `127.0.0.1:${new URL(this.origin).port}`));
    this.up = true;
  }

  /** A consistent copy of the database while the service runs. */
  backup(name: string): string {
    const copy = join(this.dir, `backup-${name}.db`);
    rmSync(copy, { force: true });
    execFileSync('sqlite3', [this.db, `.backup '${copy}'`]);
    return copy;
  }

  /** Stop, put the copy in place, run once with --after-restore, start again on the same port. */
  async restore(copy: string): Promise<void> {
    if (this.up) {
      this.child.kill('SIGTERM');
      await ended(this.child);
      this.up = false;
      this.fresh();
    }
    rmSync(`${this.db}-wal`, { force: true });
    rmSync(`${this.db}-shm`, { force: true });
    copyFileSync(copy, this.db);
    execFileSync(SERVICE_PROGRAM, ['--db', `sqlite:${this.db}`, '--after-restore']);
    await this.restart();
  }

  async stop(): Promise<void> {
    this.agent.destroy();
    if (this.up) {
      this.child.kill('SIGTERM');
      await ended(this.child);
    }
    rmSync(this.dir, { recursive: true, force: true });
  }

  private async json(call: HttpCall): Promise<Record<string, unknown>> {
    const answer = await this.call(call);
    if (answer.status !== 200) throw new Error(`${call.method} ${call.path} answered ${answer.status}: ${answer.body}`);
    return JSON.parse(answer.body) as Record<string, unknown>;
  }

  /** A new account through the passkey sign-up, each from a loopback address of its own. */
  async newAccount(): Promise<SimAccount> {
    const n = this.signUps++;
    const from = `127.1.${Math.floor(n / 250) % 250}.${(n % 250) + 2}`;
    const headers = { 'content-type': 'application/json', origin: this.origin };
    const options = await this.json({ method: 'POST', path: '/api/auth/register/options', headers, body: '{"name":"Sim"}', from });
    const credential = softRegistration(options as never, this.origin);
    const verify = await this.call({ method: 'POST', path: '/api/auth/register/verify', headers, body: JSON.stringify({ response: credential }), from });
    if (verify.status !== 200) throw new Error(`sign-up answered ${verify.status}: ${verify.body}`);
    const cookie = /(?:^|\n)([^=;\n]+=[^;\n]+)/.exec(verify.headers['set-cookie'] ?? '')?.[1];
    if (!cookie) throw new Error('sign-up set no session');
    const me = await this.json({ method: 'GET', path: '/api/me', headers: { cookie } });
    return { id: (me.user as { id: string }).id, cookie };
  }

  /** A desktop token for one more device of the account, through the approval code. */
  async deviceToken(account: SimAccount): Promise<string> {
    const { verifier, challenge } = pkcePair();
    const headers = { 'content-type': 'application/json', origin: this.origin, cookie: account.cookie };
    const { code } = await this.json({ method: 'POST', path: '/api/auth/desktop/code', headers, body: JSON.stringify({ challenge }) });
    const { token } = await this.json({
      method: 'POST',
      path: '/api/auth/desktop/token',
      headers: { 'content-type': 'application/json' },
      body: JSON.stringify({ code, verifier }),
    });
    return token as string;
  }
}
