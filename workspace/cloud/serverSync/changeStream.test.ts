import { describe, expect, it } from 'vitest';
import { createChangeStream, REPLACED_RETRY_MS, RETRY_FIRST_MS, SILENCE_MS, type StreamAnswer } from './changeStream';

/** Timers run by hand: the test says which fire. */
function handTimers() {
  const pending = new Map<number, { run: () => void; ms: number }>();
  let next = 0;
  return {
    setTimeout: (run: () => void, ms: number) => (pending.set(++next, { run, ms }), next),
    clearTimeout: (id: unknown) => void pending.delete(id as number),
    delays: () => [...pending.values()].map((p) => p.ms).sort((a, b) => a - b),
    fire(ms: number) {
      for (const [id, p] of [...pending]) {
        if (p.ms !== ms) continue;
        pending.delete(id);
        p.run();
      }
    },
  };
}

/** A service end of one stream: the test pushes text and ends it. */
function serviceEnd(status = 200) {
  let control!: ReadableStreamDefaultController<Uint8Array>;
  const body = new ReadableStream<Uint8Array>({ start: (c) => void (control = c) });
  const bytes = new TextEncoder();
  return {
    answer: { status, body } as StreamAnswer,
    send: (text: string) => control.enqueue(bytes.encode(text)),
    end: () => control.close(),
  };
}

const settle = () => new Promise((r) => setTimeout(r, 0));

function setUp() {
  const timers = handTimers();
  const opened: { since: number | undefined; signal: AbortSignal; end: ReturnType<typeof serviceEnd> }[] = [];
  const heard: string[] = [];
  const health: boolean[] = [];
  let catchUps = 0;
  let refused = 0;
  let status = 200;
  const stream = createChangeStream({
    open: async (since, signal) => {
      const end = serviceEnd(status);
      opened.push({ since, signal, end });
      return end.answer;
    },
    changed: (book) => heard.push(book),
    health: (h) => health.push(h),
    catchUp: () => catchUps++,
    refused: () => refused++,
    random: () => 0,
    ...timers,
  });
  return {
    stream,
    timers,
    opened,
    heard,
    health,
    catchUps: () => catchUps,
    refused: () => refused,
    refuse: () => void (status = 401),
  };
}

describe('the change stream', () => {
  it('tells each changed book, counts who else watches, and opens again after the service ends it, from where it was', async () => {
    const t = setUp();
    t.stream.want(true);
    await settle();
    expect(t.opened).toHaveLength(1);
    expect(t.opened[0].since).toBeUndefined();
    // Events may arrive split anywhere, heartbeats between them.
    t.opened[0].end.send('event: hello\ndata: {"seq":7,"watch');
    t.opened[0].end.send('ers":1}\n\n:\n\nevent: change\r\ndata: {"book":"b1","seq":9}\r\n\r\n');
    t.opened[0].end.send('event: watchers\ndata: {"watchers":2}\n\nevent: change\ndata: {"book":"b2","seq":11}\n\n');
    await settle();
    expect(t.stream.healthy).toBe(true);
    expect(t.health).toEqual([true]);
    expect(t.catchUps()).toBe(1);
    expect(t.heard).toEqual(['b1', 'b2']);
    expect(t.stream.watchers).toBe(2);

    t.opened[0].end.end();
    await settle();
    expect(t.stream.healthy).toBe(false);
    expect(t.stream.watchers).toBe(0);
    expect(t.health).toEqual([true, false]);
    // The pause is jittered between half and the whole of its step.
    expect(t.timers.delays()).toEqual([RETRY_FIRST_MS / 2]);
    t.timers.fire(RETRY_FIRST_MS / 2);
    await settle();
    expect(t.opened[1].since).toBe(11);
    t.opened[1].end.send('event: hello\ndata: {"seq":12,"watchers":0}\n\n');
    await settle();
    expect(t.catchUps()).toBe(2);
  });

  it('takes a minute of silence for a dead connection, and pauses longer after each failure', async () => {
    const t = setUp();
    t.stream.want(true);
    await settle();
    t.opened[0].end.send('event: hello\ndata: {"seq":1,"watchers":0}\n\n');
    await settle();
    t.timers.fire(SILENCE_MS);
    await settle();
    expect(t.opened[0].signal.aborted).toBe(true);
    expect(t.stream.healthy).toBe(false);
    t.timers.fire(RETRY_FIRST_MS / 2);
    await settle();
    // Silent from the start this time: the next pause doubles.
    t.timers.fire(SILENCE_MS);
    await settle();
    expect(t.timers.delays()).toEqual([RETRY_FIRST_MS]);
  });

  it('stays away long after the service closed it for a newer stream, and stops at a refused session', async () => {
    const t = setUp();
    t.stream.want(true);
    await settle();
    t.opened[0].end.send('event: hello\ndata: {"seq":1,"watchers":0}\n\nevent: closed\ndata: {"reason":"replaced"}\n\n');
    t.opened[0].end.end();
    await settle();
    expect(t.timers.delays()).toEqual([REPLACED_RETRY_MS]);

    t.refuse();
    t.timers.fire(REPLACED_RETRY_MS);
    await settle();
    expect(t.refused()).toBe(1);
    expect(t.timers.delays()).toEqual([]);
  });

  it('drops a stream that says nonsense or too much, and lets go at once when no longer wanted', async () => {
    const t = setUp();
    t.stream.want(true);
    await settle();
    t.opened[0].end.send('event: change\ndata: {"book":7,"seq":"x"}\n\nevent: change\ndata: not json\n\n');
    t.opened[0].end.send(`data: ${'x'.repeat(20_000)}`);
    await settle();
    expect(t.heard).toEqual([]);
    expect(t.opened[0].signal.aborted).toBe(true);
    t.timers.fire(RETRY_FIRST_MS / 2);
    await settle();
    expect(t.opened).toHaveLength(2);

    t.stream.want(false);
    expect(t.opened[1].signal.aborted).toBe(true);
    await settle();
    expect(t.timers.delays()).toEqual([]);
    expect(t.opened).toHaveLength(2);
  });
});
