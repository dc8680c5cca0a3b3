// The page's main-thread tasks while some work runs, read from a Chromium
// performance trace: each task's wall time and the processor time the thread
// really spent in it. On a machine shared with other work a task's wall time
// also counts the moments the thread waited for a processor; its processor
// time shows the work itself.

const CATEGORIES = 'devtools.timeline,disabled-by-default-devtools.timeline,blink.user_timing';

/**
 * Starts tracing `page`; `stop()` ends it and returns the renderer's main-thread
 * tasks, longest first. With `between`, only the tasks from the page's
 * `performance.mark` of the first name to its mark of the second.
 */
export async function traceTasks(page) {
  const cdp = await page.context().newCDPSession(page);
  const events = [];
  cdp.on('Tracing.dataCollected', (e) => events.push(...e.value));
  await cdp.send('Tracing.start', { categories: CATEGORIES, transferMode: 'ReportEvents' });
  return async function stop(between) {
    const complete = new Promise((done) => cdp.once('Tracing.tracingComplete', done));
    await cdp.send('Tracing.end');
    await complete;
    await cdp.detach();
    const tasks = mainThreadTasks(events);
    tasks.keystrokes = keystrokeTasks(events, tasks);
    if (!between) return tasks;
    const at = (name) => events.filter((e) => e.name === name && e.cat?.includes('user_timing')).map((e) => e.ts / 1000).pop();
    const [from, to] = between.map(at);
    if (from === undefined || to === undefined) throw new Error(`the trace lacks the marks ${between.join(' and ')}`);
    return tasks.filter((t) => t.start + t.wallMs >= from && t.start <= to);
  };
}

/** The tasks of the page's main thread (the one that ran script), longest first. */
export function mainThreadTasks(events) {
  const mains = new Set(events.filter((e) => e.name === 'thread_name' && e.args?.name === 'CrRendererMain').map((e) => `${e.pid}:${e.tid}`));
  // Several renderers may be traced; the page's own is the one that ran script.
  const busy = new Map();
  for (const e of events) {
    const thread = `${e.pid}:${e.tid}`;
    if (e.ph === 'X' && mains.has(thread) && (e.name === 'FunctionCall' || e.name === 'EventDispatch' || e.name === 'TimerFire'))
      busy.set(thread, (busy.get(thread) ?? 0) + 1);
  }
  const main = [...busy].sort((a, b) => b[1] - a[1])[0]?.[0];
  return events
    .filter((e) => e.ph === 'X' && e.name === 'RunTask' && `${e.pid}:${e.tid}` === main)
    .map((e) => ({ start: e.ts / 1000, wallMs: e.dur / 1000, cpuMs: (e.tdur ?? e.dur) / 1000 }))
    .sort((a, b) => b.wallMs - a.wallMs);
}

/** The tasks that took a key press, in the order the keys came: each from the key's arrival through the editor's update. */
function keystrokeTasks(events, tasks) {
  const keys = events.filter((e) => e.name === 'EventDispatch' && e.args?.data?.type === 'keydown').map((e) => e.ts / 1000);
  return keys
    .map((at) => tasks.find((t) => t.start <= at && at <= t.start + t.wallMs))
    .filter(Boolean)
    .sort((a, b) => a.start - b.start);
}

/** The longest task by wall time and by processor time, and how many went over `limit` ms of processor time. */
export function longestTasks(tasks, limit) {
  return {
    wallMs: tasks.reduce((m, t) => Math.max(m, t.wallMs), 0),
    cpuMs: tasks.reduce((m, t) => Math.max(m, t.cpuMs), 0),
    over: tasks.filter((t) => t.cpuMs > limit).length,
  };
}
