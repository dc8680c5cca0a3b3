// One run of a plan: the devices of one fresh account against the real
// service, the plan's steps at their times, a quiet period in which every
// device comes back online and signed in, then the checks. Everything but
// the service's own answers is decided by the seed.
//
// Time: the devices live on the simulated clock (each skewed as its plan
// says); the service keeps real time. Only the service judges sessions, on
// its own clock: a desktop token lives a year there, so none expires during a
// run however far the devices' clocks run or are skewed. An ended session is
// played by a sign-out, by the restore of a backup older than the token, or
// by a 401 the network puts in the service's place.
import { createHash } from 'node:crypto';
import { isChapterKind, mustBeLoaded, needsUpload } from '../../model/helpers';
import { isConflictCopy } from '../../model/conflictCopy';
import type { Book, BookItem, ShelfBook } from '../../model/types';
import { settleHeldRemovals } from '../remoteRemovals';
import type { RealService, SimAccount } from './realService';
import { seededRandom, seededUuid } from './seededRandom';
import { checkRun, type Edit, type Pass, type Purge, type Typed } from './simChecks';
import { FakeDrive, type Failure } from '../drive/testing/fakeDrive';
import { SimClock } from './simClock';
import { simDevice, type SimDevice } from './simDevice';
import { SimNetwork } from './simNetwork';
import { describeStep, MAX_DEVICES, type Plan, type Step } from './simSteps';
import { SimTasks } from './simTasks';
import { cutWord, firstChapterBody, typeInSentence, typeInto, wordOf } from './simWriting';

/** A fixed start, so device clocks and everything they stamp are the same every run. */
const START = Date.UTC(2030, 0, 15, 9, 0, 0);
/** After the last step: long enough for every device's minute timer to run a few passes. */
const QUIET_MS = 3 * 60_000;
const CHAPTERS = 3;
const DRIVE_FAULTS: Failure[] = ['500', '403', '401', 'drop'];

/** SIM_TRACE=2: every exchange's items in the trace, for a close look at one seed. */
const DETAIL = process.env.SIM_TRACE === '2';

/** A short fingerprint of books and their texts. */
function digest(books: Book[]): string {
  const hash = createHash('sha256');
  for (const b of books) {
    hash.update(`${b.id}\0${b.title}\0${b.trashed ?? ''}\0`);
    for (const i of b.items) hash.update(`${i.id}\0${i.title}\0${i.body}\0${i.trashed ?? ''}\0`);
  }
  return hash.digest('hex').slice(0, 16);
}

export interface RunResult {
  trace: string[];
  failures: string[];
}

export interface RunOptions {
  /** Prints each trace line as it happens. */
  live?: (line: string) => void;
}

export async function runPlan(plan: Plan, service: RealService, options: RunOptions = {}): Promise<RunResult> {
  const trace: string[] = [];
  const note = (line: string) => {
    trace.push(line);
    options.live?.(line);
  };
  const random = seededRandom(plan.seed ^ 0x5eed);
  const realUuid = crypto.randomUUID.bind(crypto);
  Object.defineProperty(crypto, 'randomUUID', { value: seededUuid(random.fork()), configurable: true, writable: true });
  const clock = new SimClock(START);
  // The writer's one Google Drive, which every device of the account mirrors to.
  const drive = new FakeDrive();
  const tasks = new SimTasks();
  const net = new SimNetwork(clock, service, random.fork(), tasks, (line) => note(`${((clock.now - START) / 1000).toFixed(3)} ${line}`), DETAIL);
  const settle = async () => {
    for (;;) {
      await tasks.settle();
      if (net.pending.length === 0) return;
      await net.drain();
    }
  };
  const devices: SimDevice[] = [];
  const typed = new Map<string, Typed>();
  const exempt = new Set<string>();
  const purged = new Map<string, Purge>();
  const edits = new Map<string, Edit[]>();
  const passes = new Map<string, Pass[]>();
  /** An edit reached the service when its device's item is level with the service again. */
  const noteSent = (d: SimDevice, books: ShelfBook[]) => {
    for (const [id, list] of edits) {
      const open = list.filter((e) => e.device === d.name && e.sent === undefined);
      if (!open.length) continue;
      const item = books.flatMap((b) => b.items).find((i) => i.id === id);
      if (item && item.seq !== undefined && !needsUpload(item)) for (const e of open) e.sent = clock.now;
    }
  };
  let backup: string | null = null;
  let account: SimAccount | null = null;
  const failures: string[] = [];

  try {
    if (!service.up) await service.restart();
    account = await service.newAccount();
    const acct = account;
    const advance = (ms: number) => clock.runUntil(clock.now + ms, settle);

    const signIn = async (d: SimDevice) => {
      if (d.store.getState().account || !service.up) return;
      d.nextToken = await service.deviceToken(acct);
      // The writer waits for the sign-in to end before writing on.
      let done = false;
      void tasks.track(d.account.desktopSignIn('K7QF29XD').catch(() => undefined)).finally(() => (done = true));
      for (let i = 0; i < 1200 && !done; i++) await advance(100);
    };
    const addDevice = async (): Promise<SimDevice | null> => {
      if (devices.length >= MAX_DEVICES) return null;
      const i = devices.length;
      const d = await simDevice(`d${i}`, plan.skews[i], service.origin, clock, net, tasks, drive);
      devices.push(d);
      const mine: Pass[] = [];
      passes.set(d.name, mine);
      d.store.subscribe((next, prev) => {
        if (next.books !== prev.books) noteSent(d, next.books);
        if (next.sync.status === 'syncing' && prev.sync.status !== 'syncing') mine.push({ start: clock.now });
        else if (next.sync.last !== prev.sync.last && next.sync.status === 'idle' && mine.length) mine[mine.length - 1].end = clock.now;
      });
      await signIn(d);
      return d;
    };

    for (let i = 0; i < plan.devices; i++) await addDevice();
    // The first device writes the book every device then shares.
    const first = devices[0].store.getState;
    const bookId = first().addBook();
    first().updateBook(bookId, { title: 'Shared' });
    for (let c = 1; c < CHAPTERS; c++) first().addItem('chapter');
    const initial = first().books.find((b) => b.id === bookId)!.items.filter((i) => isChapterKind(i)).map((i) => i.id);
    initial.forEach((id, c) => first().setBody(id, firstChapterBody(`Chapter ${c + 1}`, MAX_DEVICES + 1)));
    await advance(70_000);
    const base = clock.now;

    const liveBooks = (d: SimDevice) => d.store.getState().books.filter((b) => b.trashed === undefined && b.goneElsewhere === undefined);
    // The writer opens a book before changing it: its texts are read first.
    const bookOf = async (d: SimDevice, pick: number): Promise<Book | undefined> => {
      const books = liveBooks(d);
      return books.length ? d.store.getState().loadBook(books[Math.floor(pick * books.length)].id) : undefined;
    };
    const itemsOf = (book: Book, which: (i: BookItem) => boolean) => book.items.filter(which);
    const writable = (i: BookItem) => isChapterKind(i) && !isConflictCopy(i) && i.trashed === undefined;
    const live = (i: BookItem) => i.trashed === undefined;
    const seenBy = (d: SimDevice, book: Book, ids: Set<string>) => {
      for (const item of book.items) {
        if (!ids.has(item.id)) continue;
        for (const [word, t] of typed) if (item.body.includes(word)) exempt.add(word), void t;
      }
    };
    const typeWord = (d: SimDevice, book: Book, item: BookItem, word: string, body: string) => {
      const s = d.store.getState;
      s().openBook(book.id);
      s().setBody(item.id, body);
      typed.set(word, { device: d.name, item: item.id });
      edited(d, item.id);
    };
    const edited = (d: SimDevice, id: string) => {
      if (!edits.has(id)) edits.set(id, []);
      edits.get(id)!.push({ device: d.name, at: clock.now });
    };
    const deleteForever = (d: SimDevice, ids: Iterable<string>) => {
      for (const id of ids) purged.set(id, { by: d.name, at: clock.now });
    };

    const run = async (step: Step) => {
      const d = devices[step.dev % devices.length];
      const s = d.store.getState;
      const word = wordOf(step.n);
      note(`${((clock.now - START) / 1000).toFixed(3)} ${describeStep(step)} on ${d.name}`);
      const writing = !['signOut', 'signIn', 'addDevice', 'offline', 'fault', 'driveFault', 'kill', 'backup', 'restoreService', 'syncNow'].includes(step.op);
      // Signed out, the device shows the guest's library: what is written there is not the account's.
      if (writing && !s().account) return;
      switch (step.op) {
        case 'type':
        case 'sentence':
        case 'cut': {
          if (plan.separate) {
            const id = initial[Math.floor(step.pick * initial.length)];
            const book = await s().loadBook(bookId);
            const item = book?.items.find((i) => i.id === id);
            if (book && item) typeWord(d, book, item, word, typeInto(item.body, word, devices.indexOf(d) + 1, true));
            return;
          }
          const book = await bookOf(d, step.pick);
          const items = book ? itemsOf(book, writable) : [];
          if (!book || !items.length) return;
          const item = items[Math.floor(step.pick2 * items.length)];
          if (step.op === 'type') return typeWord(d, book, item, word, typeInto(item.body, word, (step.pick * 7.31) % 1));
          if (step.op === 'sentence') return typeWord(d, book, item, word, typeInSentence(item.body, word));
          const cut = cutWord(item.body, (step.pick * 3.7) % 1);
          if (!cut) return;
          for (const w of cut.cut.match(/wd\d+z/g) ?? []) exempt.add(w);
          s().openBook(book.id);
          s().setBody(item.id, cut.body);
          edited(d, item.id);
          return;
        }
        case 'addChapter': {
          const book = await bookOf(d, step.pick);
          if (!book) return;
          s().openBook(book.id);
          const before = new Set(book.items.map((i) => i.id));
          s().addItem(step.pick2 < 0.2 ? 'scene' : 'chapter');
          const added = mustBeLoaded(s().books.find((b) => b.id === book.id)!).items.find((i) => !before.has(i.id));
          if (added) typeWord(d, book, added, word, `# New ${step.n}\n\n${word} begins.\n`);
          return;
        }
        case 'trash':
        case 'purge': {
          const book = await bookOf(d, step.pick);
          const items = book ? itemsOf(book, live) : [];
          if (!book || items.length < 2) return;
          const item = items[Math.floor(step.pick2 * items.length)];
          s().openBook(book.id);
          s().trashItem(item.id);
          edited(d, item.id);
          if (step.op === 'purge') {
            // What went for good is what the deletion took: the item and what belongs to it, not the rest of the trash.
            const after = mustBeLoaded(s().books.find((b) => b.id === book.id)!);
            s().purgeItem(item.id);
            const left = new Set(s().books.find((b) => b.id === book.id)?.items.map((i) => i.id));
            const doomed = new Set(after.items.filter((i) => !left.has(i.id)).map((i) => i.id));
            seenBy(d, after, doomed);
            deleteForever(d, doomed);
          }
          return;
        }
        case 'restore': {
          const book = await bookOf(d, step.pick);
          const items = book ? itemsOf(book, (i) => i.trashed !== undefined) : [];
          if (!book || !items.length) return;
          s().openBook(book.id);
          const item = items[Math.floor(step.pick2 * items.length)];
          s().restoreItem(item.id);
          edited(d, item.id);
          return;
        }
        case 'rename': {
          const book = await bookOf(d, step.pick);
          const items = book ? itemsOf(book, live) : [];
          if (!book || !items.length) return;
          s().openBook(book.id);
          const item = items[Math.floor(step.pick2 * items.length)];
          s().renameItem(item.id, `Renamed ${step.n}`);
          edited(d, item.id);
          return;
        }
        case 'move': {
          const book = await bookOf(d, step.pick);
          if (!book || book.items.length < 2) return;
          s().openBook(book.id);
          const item = book.items[Math.floor(step.pick2 * book.items.length)];
          const before = book.items[Math.floor(((step.pick * 5.3) % 1) * book.items.length)];
          s().moveItem(item.id, before.id === item.id ? null : before.id);
          return;
        }
        case 'addBook': {
          const id = s().addBook();
          s().updateBook(id, { title: `Book ${step.n}` });
          const book = mustBeLoaded(s().books.find((b) => b.id === id)!);
          const item = book.items.find(writable);
          if (item) typeWord(d, book, item, word, typeInto(item.body, word, 0));
          return;
        }
        case 'purgeBook': {
          const book = await bookOf(d, step.pick);
          if (!book || liveBooks(d).length < 2) return;
          seenBy(d, book, new Set(book.items.map((i) => i.id)));
          deleteForever(d, book.items.map((i) => i.id));
          s().trashBook(book.id);
          s().purgeBook(book.id);
          return;
        }
        case 'details': {
          const book = await bookOf(d, step.pick);
          if (book) s().updateBook(book.id, step.pick2 < 0.5 ? { title: `Title ${step.n}` } : { author: `Author ${step.n}` });
          return;
        }
        case 'signOut': {
          if (!s().account) return;
          // As the account dialog does: what waits goes up first, then the session ends.
          void (async () => {
            await d.sync.idle();
            await tasks.track(d.account.signOut().catch(() => undefined));
          })();
          return;
        }
        case 'signIn':
          return signIn(d);
        case 'addDevice':
          await addDevice();
          return;
        case 'offline': {
          d.online = false;
          clock.setTimeout(() => {
            d.online = true;
            d.wake();
          }, step.ms!);
          return;
        }
        case 'fault':
          for (let i = 0; i < step.count!; i++) d.faults.push(step.fault!);
          return;
        case 'kill': {
          await service.kill();
          clock.setTimeout(() => net.pending.push(() => service.restart()), step.ms!);
          return;
        }
        case 'backup':
          if (service.up) backup = service.backup(String(plan.seed));
          return;
        case 'restoreService':
          if (backup) await service.restore(backup);
          return;
        case 'driveFault':
          drive.failAt(1 + Math.floor(step.pick * 8), DRIVE_FAULTS[Math.floor(step.pick2 * DRIVE_FAULTS.length)]);
          return;
        case 'syncNow':
          void d.sync.run();
          return;
      }
    };

    for (const step of plan.steps) {
      await clock.runUntil(base + step.at, settle);
      await run(step);
      await settle();
    }

    // Quiet: the network heals, the service is up, every device online and signed in.
    note(`${((clock.now - START) / 1000).toFixed(3)} quiet`);
    if (!service.up) await service.restart();
    for (const d of devices) {
      d.faults.length = 0;
      if (!d.online) {
        d.online = true;
        d.wake();
      }
    }
    // A device the service signs out meanwhile (a sign-out whose answer was lost) signs in again.
    for (let round = 0; round < 3; round++) {
      await advance(1_000);
      if (!service.up) await service.restart();
      for (const d of devices) await signIn(d);
      await advance(QUIET_MS / 3);
    }
    // Removals held for the writer's answer: the writer sends them to the trash.
    for (const d of devices) {
      const held = d.store.getState().books.filter((b) => b.heldRemovals);
      for (const b of held) await d.store.getState().loadBook(b.id);
      if (held.length) d.store.patch((ws) => ({ books: ws.books.map((b) => (b.heldRemovals ? settleHeldRemovals(mustBeLoaded(b), 'trash', d.now()) : b)) }));
    }
    await advance(QUIET_MS / 3);
    // One last round, device after device, so each has seen the others' last passes; then each copies to Drive.
    drive.failures.clear();
    for (let round = 0; round < 2; round++)
      for (const d of devices) {
        d.wake();
        await advance(5_000);
      }
    // Twice: a pass that met a Drive fault before they were cleared (a token Drive refused, say) ends
    // early, and the writer's next pass is the one that catches up.
    for (let round = 0; round < 2; round++)
      for (const d of devices) {
        d.mirror();
        await advance(5_000);
      }
    // The checks look at devices between passes, not in the middle of one.
    const between = async () => {
      for (let i = 0; i < 120 && devices.some((d) => d.sync.running); i++) await advance(500);
    };
    await between();
    // Level now: one more pass of each kind on each device writes nothing anywhere.
    const traced = trace.length;
    const driveCalls = drive.calls.length;
    for (const d of devices) {
      d.wake();
      d.mirror();
      await advance(5_000);
    }
    await between();
    const writes = trace.slice(traced).filter((l) => / DELETE |\(up [1-9]|, took [1-9]/.test(l));
    const driveWrites = drive.calls.slice(driveCalls).filter((c) => c.method !== 'GET');
    if (writes.length) failures.push(`a pass over a level library still wrote to the service: ${writes[0]}`);
    if (driveWrites.length) failures.push(`a pass over a level library still wrote to Drive ${driveWrites.length} times: ${driveWrites.map((c) => `${c.method} ${c.path}${c.query}`).join(", ")}`);
    failures.push(...(await checkRun({ plan, service, account, devices, typed, exempt, purged, edits, passes, drive })));
    // What the devices ended with belongs to the trace: the same seed must end the same way.
    for (const d of devices) note(`${d.name} holds ${digest(d.store.getState().books.map(mustBeLoaded))}`);
  } catch (error) {
    failures.push(`the run broke: ${error instanceof Error ? error.stack ?? error.message : String(error)}`);
  } finally {
    Object.defineProperty(crypto, 'randomUUID', { value: realUuid, configurable: true, writable: true });
    for (const d of devices) d.sync.idle();
  }
  for (const f of failures) note(`FAIL ${f}`);
  return { trace, failures };
}
