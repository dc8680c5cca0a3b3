import { describe, expect, it } from 'vitest';
import { createBodyHandoff, HANDOFF_MAX_WAIT_MS, HANDOFF_REST_MS, type HandoffClock } from './bodyHandoff';

/** A clock whose timers run only when time is moved on. */
function fakeClock() {
  let time = 0;
  let timers: { at: number; run: () => void }[] = [];
  const clock: HandoffClock = {
    now: () => time,
    setTimer: (run, ms) => {
      const timer = { at: time + ms, run };
      timers.push(timer);
      return timer;
    },
    clearTimer: (timer) => void (timers = timers.filter((t) => t !== timer)),
  };
  const advance = (ms: number) => {
    const end = time + ms;
    for (;;) {
      const next = timers.filter((t) => t.at <= end).sort((a, b) => a.at - b.at)[0];
      if (!next) break;
      timers = timers.filter((t) => t !== next);
      time = next.at;
      next.run();
    }
    time = end;
  };
  return { clock, advance };
}

describe('handing the editor text to the store', () => {
  it('waits for a pause, and hands only the newest text over, once', () => {
    const { clock, advance } = fakeClock();
    const handoff = createBodyHandoff(clock);
    const given: string[] = [];
    handoff.offer(() => given.push('a'));
    advance(HANDOFF_REST_MS - 50);
    handoff.offer(() => given.push('ab'));
    advance(HANDOFF_REST_MS - 50);
    expect(given).toEqual([]);
    advance(60);
    expect(given).toEqual(['ab']);
    advance(HANDOFF_MAX_WAIT_MS * 3);
    expect(given).toEqual(['ab']);
    expect(handoff.waiting).toBe(false);
  });

  it('hands over at the latest the longest wait after typing began, though typing goes on', () => {
    const { clock, advance } = fakeClock();
    const handoff = createBodyHandoff(clock);
    const given: number[] = [];
    for (let key = 0; key < 60; key++) {
      handoff.offer(() => given.push(key));
      advance(50);
    }
    // 3000 ms of typing at one key every 50 ms: about one hand-over per longest wait.
    expect(given.length).toBeGreaterThanOrEqual(2);
    expect(given.length).toBeLessThanOrEqual(3);
  });

  it('hands over at once when asked, and nothing when nothing waits', () => {
    const { clock, advance } = fakeClock();
    const handoff = createBodyHandoff(clock);
    const given: string[] = [];
    handoff.settle();
    handoff.offer(() => given.push('x'));
    handoff.settle();
    handoff.settle();
    advance(HANDOFF_MAX_WAIT_MS);
    expect(given).toEqual(['x']);
  });
});
