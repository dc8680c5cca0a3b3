// The network between each device and the real service, in simulated time:
// each request travels up, is handed to the real service, and its answer
// travels down after a delay of its own, so answers of several devices
// overtake each other. Faults are queued per device and taken by its next
// requests: a request dropped on the way, an answer cut off after the
// service acted, a status from a confused proxy, a long delay, or the
// service killed just before or just after it handled the request.
import { createHash } from 'node:crypto';
import type { Random } from './seededRandom';
import type { RealService } from './realService';
import type { SimClock } from './simClock';
import type { SimTasks } from './simTasks';

export type NetFault = 'drop' | 'cut' | 'delay' | '401' | '409' | '410' | '500' | 'kill-before' | 'kill-after';

export interface Link {
  name: string;
  online: boolean;
  faults: NetFault[];
}

/** A service killed by a fault is back this long after (an operator's or a supervisor's restart). */
export const RESTART_MS = 10_000;

/** How long the device waits for an answer that never comes before it gives up. */
export const GIVE_UP_MS = 30_000;

/** Each item an exchange carried, for a close look at one seed: ids, numbers and a fingerprint of the text. */
function itemDetail(items: unknown[] | undefined): string {
  const mark = (s: string) => createHash('sha256').update(s).digest('hex').slice(0, 6);
  return (items ?? [])
    .map((raw) => {
      const i = raw as { id: string; baseSeq?: number; seq?: number; body?: string; deleted?: boolean; trashed?: boolean };
      const flags = `${i.deleted ? ' deleted' : ''}${i.trashed ? ' trashed' : ''}`;
      return `${i.id.slice(0, 8)}@${i.baseSeq ?? i.seq}${flags} ${process.env.SIM_BODIES === i.id.slice(0, 8) ? JSON.stringify(i.body) : mark(i.body ?? '')}`;
    })
    .join('; ');
}

/** What an exchange carried, for the trace: counts, never texts; with `detail`, each item too. */
function summary(sent: string | undefined, answer: string, detail = false): string {
  try {
    const up = sent ? (JSON.parse(sent) as { items?: unknown[]; resend?: boolean }) : {};
    const down = JSON.parse(answer) as { accepted?: object; items?: unknown[]; conflicts?: unknown[]; resend?: boolean; more?: boolean };
    if (!down.accepted) return '';
    const parts = [`up ${up.items?.length ?? 0}${up.resend ? ' resent' : ''}`, `took ${Object.keys(down.accepted).length}`, `down ${down.items?.length ?? 0}`];
    if (down.conflicts?.length) parts.push(`conflicts ${down.conflicts.length}`);
    if (down.resend) parts.push('send all');
    if (down.more) parts.push('more');
    const meta = down as { metadataConflicts?: string[]; order?: string[] };
    if (meta.metadataConflicts?.length) parts.push(`clash ${meta.metadataConflicts.join('+')}`);
    if ((up as { order?: unknown }).order) parts.push('order up');
    if (meta.order) parts.push('order down');
    if (detail) {
      const upItems = (up as { items?: unknown[] }).items;
      if (upItems?.length) parts.push(`sent [${itemDetail(upItems)}]`);
      if (down.items?.length) parts.push(`got [${itemDetail(down.items)}]`);
      if (down.conflicts?.length) parts.push(`conflicting [${(down.conflicts as { id: string }[]).map((c) => c.id.slice(0, 8)).join(' ')}]`);
      const orderUp = (up as { order?: string[] }).order;
      if (orderUp) parts.push(`order up [${orderUp.map((id) => id.slice(0, 4)).join(' ')}]`);
      if (meta.order) parts.push(`order down [${meta.order.map((id) => id.slice(0, 4)).join(' ')}]`);
      parts.push(`accepted ${JSON.stringify(down.accepted)}`);
    }
    return ` (${parts.join(', ')})`;
  } catch {
    return '';
  }
}

export class SimNetwork {
  constructor(
    private clock: SimClock,
    private service: RealService,
    private random: Random,
    private tasks: SimTasks,
    private trace: (line: string) => void,
    /** Each exchange's items in the trace, not only their counts. */
    private detail = false,
  ) {}

  private later(ms: number, run: () => void | Promise<void>): void {
    this.clock.setTimeout(() => this.pending.push(run), ms);
  }

  /** Work the clock started that must finish (it may call the real service) before the next timer. */
  pending: (() => void | Promise<void>)[] = [];

  async drain(): Promise<void> {
    while (this.pending.length) await this.pending.shift()!();
  }

  private async kill(): Promise<void> {
    await this.service.kill();
    this.later(RESTART_MS, () => this.service.restart());
  }

  fetchFor(link: Link): typeof fetch {
    return (input, init) => {
      const url = new URL(typeof input === 'string' ? input : input instanceof URL ? input.href : input.url);
      const method = init?.method ?? 'GET';
      const body = typeof init?.body === 'string' ? init.body : undefined;
      const headers: Record<string, string> = {};
      new Headers(init?.headers).forEach((v, k) => (headers[k] = v));
      const what = `${link.name} ${method} ${url.pathname.replace(/^\/api/, '')}`;
      this.tasks.waiting++;
      return new Promise<Response>((resolve, reject) => {
        const finish = (answer: Response | Error) => {
          this.tasks.waiting--;
          if (answer instanceof Error) reject(answer);
          else resolve(answer);
        };
        if (!link.online) {
          this.trace(`${what} -> offline`);
          return finish(new TypeError('offline'));
        }
        const fault = link.faults.shift();
        const up = fault === 'delay' ? 5_000 + this.random.int(30_000) : 5 + this.random.int(150);
        const down = 5 + this.random.int(150);
        this.later(up, async () => {
          if (fault === 'drop') {
            this.trace(`${what} -> dropped`);
            return this.later(GIVE_UP_MS, () => finish(new TypeError('no answer')));
          }
          if (fault === '401' || fault === '409' || fault === '410' || fault === '500') {
            this.trace(`${what} -> ${fault} (not passed on)`);
            return this.later(down, () => finish(new Response('{"error":"from the network"}', { status: Number(fault), headers: { 'content-type': 'application/json' } })));
          }
          if (fault === 'kill-before') {
            this.trace(`${what} -> service killed before it`);
            await this.kill();
          }
          if (!this.service.up) {
            this.trace(`${what} -> refused`);
            return this.later(1, () => finish(new TypeError('connection refused')));
          }
          let answer;
          try {
            answer = await this.service.call({ method, path: url.pathname + url.search, headers, body });
          } catch (error) {
            this.trace(`${what} -> failed`);
            return this.later(down, () => finish(new TypeError(String(error))));
          }
          if (fault === 'kill-after') {
            this.trace(`${what} -> ${answer.status}, service killed before answering`);
            await this.kill();
            return this.later(1, () => finish(new TypeError('connection reset')));
          }
          if (fault === 'cut') {
            this.trace(`${what} -> ${answer.status}, cut on the way back`);
            return this.later(down, () => finish(new TypeError('connection reset')));
          }
          this.trace(`${what} -> ${answer.status}${summary(body, answer.body, this.detail)}`);
          this.later(down, () => finish(new Response(answer.body, { status: answer.status, headers: { 'content-type': 'application/json' } })));
        });
      });
    };
  }
}
