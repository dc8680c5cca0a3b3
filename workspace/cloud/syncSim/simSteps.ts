// A seed's plan: what the writers do and what goes wrong, step by step, at
// simulated times. Each step names its targets as fractions picked when it
// runs, so a plan with steps taken out still makes sense (that is how a
// failing plan is shrunk).
import type { NetFault } from './simNetwork';
import { seededRandom, type Random } from './seededRandom';

export type StepOp =
  | 'type'
  | 'sentence'
  | 'cut'
  | 'addChapter'
  | 'trash'
  | 'restore'
  | 'purge'
  | 'rename'
  | 'move'
  | 'addBook'
  | 'purgeBook'
  | 'details'
  | 'signOut'
  | 'signIn'
  | 'addDevice'
  | 'offline'
  | 'fault'
  | 'driveFault'
  | 'kill'
  | 'backup'
  | 'restoreService'
  | 'syncNow';

export interface Step {
  /** Unique in the plan; also names the words the step types. */
  n: number;
  at: number;
  op: StepOp;
  dev: number;
  pick: number;
  pick2: number;
  /** How long an offline spell or a service outage lasts. */
  ms?: number;
  fault?: NetFault;
  count?: number;
}

export interface Plan {
  seed: number;
  /** Devices at the start (2 to 4); `addDevice` steps may bring more, up to 4. */
  devices: number;
  /** Each device's clock offset, up to two days either way. */
  skews: number[];
  /** Writers on different devices keep to different paragraphs: nothing may end as a conflict. */
  separate: boolean;
  steps: Step[];
}

const DAY = 24 * 3600 * 1000;
export const MAX_DEVICES = 4;

const MIXED: [StepOp, number][] = [
  ['type', 28],
  ['sentence', 5],
  ['cut', 4],
  ['addChapter', 4],
  ['trash', 3],
  ['restore', 2],
  ['purge', 3],
  ['rename', 3],
  ['move', 3],
  ['addBook', 2],
  ['purgeBook', 1],
  ['details', 3],
  ['signOut', 2],
  ['signIn', 3],
  ['addDevice', 2],
  ['offline', 4],
  ['fault', 12],
  ['driveFault', 3],
  ['kill', 2],
  ['backup', 1],
  ['restoreService', 1],
  ['syncNow', 4],
];

const SEPARATE: [StepOp, number][] = [
  ['type', 40],
  ['offline', 5],
  ['fault', 12],
  ['driveFault', 2],
  ['kill', 2],
  ['signOut', 2],
  ['signIn', 3],
  ['addDevice', 2],
  ['syncNow', 5],
];

const FAULTS: NetFault[] = ['drop', 'cut', 'delay', '401', '409', '410', '500', 'kill-before', 'kill-after'];

function weighted(random: Random, table: [StepOp, number][]): StepOp {
  const total = table.reduce((s, [, w]) => s + w, 0);
  let r = random.next() * total;
  for (const [op, w] of table) if ((r -= w) < 0) return op;
  return table[0][0];
}

export function planFor(seed: number): Plan {
  const random = seededRandom(seed);
  const devices = 2 + random.int(3);
  const skews = Array.from({ length: MAX_DEVICES }, (_, i) => (i === 0 || random.chance(0.5) ? 0 : Math.round((random.next() * 2 - 1) * 2 * DAY)));
  const separate = random.chance(0.25);
  const steps: Step[] = [];
  const count = 12 + random.int(25);
  let at = 0;
  for (let n = 1; n <= count; n++) {
    at += random.int(random.chance(0.2) ? 90_000 : 12_000);
    const op = weighted(random, separate ? SEPARATE : MIXED);
    const step: Step = { n, at, op, dev: random.int(MAX_DEVICES), pick: random.next(), pick2: random.next() };
    if (op === 'offline') step.ms = 5_000 + random.int(180_000);
    if (op === 'kill') step.ms = 1_000 + random.int(60_000);
    if (op === 'fault') {
      step.fault = random.pick(FAULTS);
      step.count = 1 + random.int(3);
    }
    steps.push(step);
  }
  return { seed, devices, skews, separate, steps };
}

export function describeStep(s: Step): string {
  const extra = [s.fault, s.count !== undefined ? `x${s.count}` : '', s.ms !== undefined ? `${s.ms}ms` : ''].filter(Boolean).join(' ');
  return `#${s.n} t+${(s.at / 1000).toFixed(1)}s d${s.dev} ${s.op} ${s.pick.toFixed(3)} ${s.pick2.toFixed(3)}${extra ? ' ' + extra : ''}`;
}
