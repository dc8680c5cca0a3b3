// Simulated time: every device timer lives here and runs when the simulation
// moves the clock past it, in order of time and then of setting, so a seed
// gives the same interleaving on any machine however busy.
interface Timer {
  id: number;
  at: number;
  order: number;
  run: () => void;
  every?: number;
}

export class SimClock {
  private timers = new Map<number, Timer>();
  private count = 0;

  constructor(public now: number) {}

  setTimeout = (run: () => void, ms: number): number => this.add(run, ms);
  setInterval = (run: () => void, ms: number): number => this.add(run, ms, ms);
  clearTimeout = (id: unknown): void => void this.timers.delete(id as number);
  clearInterval = this.clearTimeout;

  private add(run: () => void, ms: number, every?: number): number {
    const id = ++this.count;
    this.timers.set(id, { id, at: this.now + Math.max(0, ms || 0), order: id, run, every });
    return id;
  }

  /** The next timer due at or before `until`, taken off (or moved on, for an interval). */
  private take(until: number): Timer | undefined {
    let best: Timer | undefined;
    for (const t of this.timers.values()) if (t.at <= until && (!best || t.at < best.at || (t.at === best.at && t.order < best.order))) best = t;
    if (!best) return undefined;
    if (best.every) this.timers.set(best.id, { ...best, at: best.at + best.every, order: ++this.count });
    else this.timers.delete(best.id);
    return best;
  }

  /** Runs every timer due up to `until`, letting the simulation settle after each. */
  async runUntil(until: number, settle: () => Promise<void>): Promise<void> {
    for (;;) {
      const t = this.take(until);
      if (!t) break;
      this.now = Math.max(this.now, t.at);
      t.run();
      await settle();
    }
    this.now = Math.max(this.now, until);
  }
}
