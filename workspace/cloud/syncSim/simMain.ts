// The simulation from the command line: SIM_SEEDS=START:COUNT runs COUNT
// seeds from START against one service process; a failing seed is printed
// with its shrunk steps. SIM_TRACE=1 prints every step and request as it
// happens, SIM_TRACE=2 with each exchange's items and the Drive mirror's
// passes (SIM_BODIES=ID8 prints the texts of the item whose id starts so).
// The last line is always "COUNT seeds, F failures".
import { RealService } from './realService';
import { runPlan } from './simRun';
import { readFileSync } from 'node:fs';
import { describeStep, planFor, type Plan } from './simSteps';
import { shrinkPlan } from './shrinkPlan';

function seedsFrom(text: string | undefined): { start: number; count: number } {
  const m = /^(\d+):(\d+)$/.exec(text ?? '1:50');
  if (!m) throw new Error(`SIM_SEEDS must be START:COUNT, not ${text}`);
  return { start: Number(m[1]), count: Number(m[2]) };
}

/** Every tenth seed runs twice: the same seed must give the same trace. */
const REPEAT_EVERY = 10;

/** SIM_PLAN=FILE: one plan as a failing seed printed it (its "shrunk plan" line), followed step by step. */
async function replayPlan(file: string): Promise<number> {
  const plan = JSON.parse(readFileSync(file, 'utf8').replace(/^.*?shrunk plan: /s, '').split('\n')[0]) as Plan;
  const service = await RealService.start();
  try {
    const { failures } = await runPlan(plan, service, { live: (l) => console.log(l) });
    console.log(`1 seeds, ${failures.length ? 1 : 0} failures`);
    return failures.length ? 1 : 0;
  } finally {
    await service.stop();
  }
}

async function main(): Promise<number> {
  if (process.env.SIM_PLAN) return replayPlan(process.env.SIM_PLAN);
  const { start, count } = seedsFrom(process.env.SIM_SEEDS);
  const traced = process.env.SIM_TRACE === '1' || process.env.SIM_TRACE === '2';
  const service = await RealService.start();
  let failed = 0;
  const began = Date.now();
  try {
    for (let i = 0; i < count; i++) {
      const seed = (start + i) >>> 0;
      const plan = planFor(seed);
      const result = await runPlan(plan, service, traced ? { live: (l) => console.log(l) } : {});
      let failures = result.failures;
      if (failures.length === 0 && (traced || i % REPEAT_EVERY === 0)) {
        const again = await runPlan(plan, service);
        const at = result.trace.findIndex((line, k) => line !== again.trace[k]);
        if (at >= 0 || again.trace.length !== result.trace.length)
          failures = [`the same seed gave another trace from line ${at < 0 ? Math.min(result.trace.length, again.trace.length) : at}: ${result.trace[at] ?? '(end)'} / ${again.trace[at] ?? '(end)'}`];
      }
      // A long run says how far it has come.
      if (count >= 1000 && (i + 1) % 500 === 0) console.log(`${i + 1} of ${count} seeds run, ${failed + (failures.length ? 1 : 0)} failures so far`);
      if (failures.length === 0) continue;
      failed++;
      console.log(`seed ${seed} failed:`);
      for (const f of failures) console.log(`  ${f}`);
      const small = traced ? plan : await shrinkPlan(plan, async (p) => (await runPlan(p, service)).failures.length > 0);
      console.log(`  steps (${small.steps.length} of ${plan.steps.length}; ${plan.devices} devices${plan.separate ? ', separate paragraphs' : ''}):`);
      for (const s of small.steps) console.log(`    ${describeStep(s)}`);
      console.log(`  shrunk plan: ${JSON.stringify(small)}`);
      console.log(`  replay: make sync-sim SIM_SEEDS=${seed}:1 SIM_TRACE=1`);
    }
  } finally {
    await service.stop();
  }
  if (process.env.SIM_RATE === '1') {
    const minutes = (Date.now() - began) / 60_000;
    console.log(`${(count / minutes).toFixed(0)} seeds per minute`);
  }
  console.log(`${count} seeds, ${failed} failures`);
  return failed === 0 ? 0 : 1;
}

main().then(
  (code) => process.exit(code),
  (error) => {
    console.error(error);
    console.log(`0 seeds, 1 failures`);
    process.exit(1);
  },
);
