// A failing plan made small: steps are taken out a chunk at a time while the
// run still fails, halving the chunks until single steps, so the plan that
// is printed holds only steps the failure needs.
import type { Plan } from './simSteps';

export async function shrinkPlan(plan: Plan, fails: (p: Plan) => Promise<boolean>, budget = 150): Promise<Plan> {
  let best = plan;
  let tries = 0;
  for (let chunk = Math.ceil(best.steps.length / 2); chunk >= 1; chunk = chunk === 1 ? 0 : Math.ceil(chunk / 2)) {
    for (let at = 0; at < best.steps.length && tries < budget; ) {
      const steps = [...best.steps.slice(0, at), ...best.steps.slice(at + chunk)];
      const candidate = { ...best, steps };
      tries++;
      if (await fails(candidate)) best = candidate;
      else at += chunk;
    }
  }
  return best;
}
