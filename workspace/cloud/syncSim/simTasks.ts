// Which device work is under way, so the simulation knows when every device
// has done all it can before the clock moves: each tracked task either ends
// or waits on the simulated network.
export class SimTasks {
  busy = 0;
  waiting = 0;

  track<T>(work: Promise<T>): Promise<T> {
    this.busy++;
    return work.finally(() => void this.busy--);
  }

  /** Lets in-process work (promises, the in-memory database) run until every task waits on the network. */
  async settle(): Promise<void> {
    for (let round = 0; ; round++) {
      await new Promise<void>((done) => setImmediate(done));
      if (this.busy <= this.waiting) return;
      if (round > 200_000) throw new Error('a device never settled');
    }
  }
}
