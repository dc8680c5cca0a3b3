// What must hold once the devices have been quiet for a while: every device
// and the service hold the same books, items and texts; every word typed is
// still somewhere a writer finds it; what was deleted forever stays deleted;
// nothing waits to be sent; writers in different paragraphs never clash.
import { copyText, isConflictCopy } from '../../model/conflictCopy';
import { mustBeLoaded } from '../../model/helpers';
import type { Book, BookItem } from '../../model/types';
import type { FakeDrive } from '../drive/testing/fakeDrive';
import { hasServerChanges } from '../serverSync/exchangeWire';
import type { RealService, SimAccount } from './realService';
import { serviceView, type ViewBook } from './serviceView';
import type { SimDevice } from './simDevice';
import type { Plan } from './simSteps';
import { WORD } from './simWriting';

export interface Typed {
  device: string;
  item: string;
}

export interface Edit {
  device: string;
  at: number;
  /** When the service took it. */
  sent?: number;
}

export interface Purge {
  by: string;
  at: number;
}

/** A device's pass: when it began, and when it ended having reached the service for every book. */
export interface Pass {
  start: number;
  end?: number;
}

export interface RunRecord {
  plan: Plan;
  service: RealService;
  account: SimAccount;
  devices: SimDevice[];
  typed: Map<string, Typed>;
  /** Words a writer removed on purpose (cut, or deleted forever where the writer could see them). */
  exempt: Set<string>;
  /** Items deleted forever: by which device, and when. */
  purged: Map<string, Purge>;
  /** Who changed each item, and when. */
  edits: Map<string, Edit[]>;
  passes: Map<string, Pass[]>;
  drive: FakeDrive;
}

const wireKind = (i: BookItem) => (i.kind === 'chapter' && i.level === 2 ? 'scene' : i.kind);
const short = (s: string) => JSON.stringify(s.length > 80 ? s.slice(0, 77) + '...' : s);

/** The items a device shares with the service: all but those only its own trash keeps after the service let them go. */
function shared(book: Book, on: ViewBook | undefined): BookItem[] {
  return book.items.filter((i) => i.trashed === undefined || on?.items.has(i.id));
}

export async function checkRun(run: RunRecord): Promise<string[]> {
  const failures: string[] = [];
  const fail = (text: string) => failures.length < 20 && failures.push(text);
  const view = await serviceView(run.service, run.account);
  // The checks read every text, as a writer opening each book would.
  for (const d of run.devices) for (const book of d.store.getState().books) await d.store.getState().loadBook(book.id);
  const booksOf = (d: SimDevice) => d.store.getState().books.map(mustBeLoaded);

  for (const d of run.devices) {
    const state = d.store.getState();
    if (!state.account) {
      fail(`${d.name} is not signed in after the quiet period`);
      continue;
    }
    if (hasServerChanges(state) || state.sync.status !== 'idle')
      fail(`${d.name} is stuck: status ${state.sync.status}, ${hasServerChanges(state) ? 'changes still waiting' : 'nothing waiting'}`);
    const books = booksOf(d).filter((b) => b.goneElsewhere === undefined);
    const ids = new Set(books.map((b) => b.id));
    for (const id of view.keys()) if (!ids.has(id)) fail(`${d.name} lacks book ${id} the service holds`);
    for (const book of books) {
      const on = view.get(book.id);
      if (!on) {
        fail(`${d.name} holds book ${book.id} ("${book.title}") the service lacks`);
        continue;
      }
      if (book.title !== on.title || book.author !== on.author)
        fail(`${d.name} book ${book.id} details ${short(book.title)}/${short(book.author)}, service ${short(on.title)}/${short(on.author)}`);
      const items = shared(book, on);
      const mine = new Set(items.map((i) => i.id));
      for (const id of on.items.keys()) if (!mine.has(id)) fail(`${d.name} book ${book.id} lacks item ${id} the service holds`);
      for (const item of items) {
        const theirs = on.items.get(item.id);
        if (!theirs) {
          fail(`${d.name} book ${book.id} holds item ${item.id} ${short(item.body)} the service lacks`);
          continue;
        }
        if (theirs.body !== item.body) fail(`${d.name} item ${item.id} body ${short(item.body)}, service ${short(theirs.body)}`);
        if (theirs.title !== item.title || theirs.kind !== wireKind(item)) fail(`${d.name} item ${item.id} title or kind differs from the service's`);
        if (theirs.trashed !== (item.trashed !== undefined)) fail(`${d.name} item ${item.id} trashed ${item.trashed !== undefined}, service ${theirs.trashed}`);
      }
      const order = items.map((i) => i.id).filter((id) => on.order.includes(id));
      const theirOrder = on.order.filter((id) => mine.has(id));
      if (order.join() !== theirOrder.join()) fail(`${d.name} book ${book.id} order ${order.map((id) => id.slice(0, 4)).join(' ')} differs from the service's ${theirOrder.map((id) => id.slice(0, 4)).join(' ')}`);
    }
  }

  // Every device shows the shared items of a book in one order, those the service's order leaves out included.
  for (const b of view.values()) {
    const orders = run.devices.map((d) => {
      const book = d.store.getState().books.find((x) => x.id === b.id);
      return book ? book.items.filter((i) => b.items.has(i.id)).map((i) => i.id.slice(0, 4)).join(' ') : '';
    });
    if (new Set(orders).size > 1) fail(`the devices show book ${b.id}'s items in different orders: ${orders.map((o, n) => `${run.devices[n].name} ${o}`).join('; ')}`);
  }

  // Every word typed: in a chapter or a version somewhere, or else in exactly one conflict copy.
  const inText = new Set<string>();
  const inCopies = new Map<string, Set<string>>();
  const copyTexts = new Map<string, string>();
  const note = (text: string, into: Set<string>) => {
    for (const w of text.match(WORD) ?? []) into.add(w);
  };
  for (const d of run.devices)
    for (const book of booksOf(d))
      for (const item of book.items) {
        for (const v of await d.versions(book.id, item)) note(v.body, inText);
        if (!isConflictCopy(item)) {
          note(item.body, inText);
          continue;
        }
        // Copies in the trash keep words too, but only live copies count as the one home of a word.
        if (item.trashed !== undefined || book.trashed !== undefined) {
          note(item.body, inText);
          continue;
        }
        copyTexts.set(item.id, copyText(item.body));
        for (const w of item.body.match(WORD) ?? []) {
          if (!inCopies.has(w)) inCopies.set(w, new Set());
          inCopies.get(w)!.add(item.id);
        }
      }
  for (const b of view.values())
    for (const item of b.items.values()) if (!item.title.startsWith('__conflict__')) note(item.body, inText);
  for (const [word, t] of run.typed) {
    if (run.exempt.has(word) || inText.has(word)) continue;
    const copies = inCopies.get(word)?.size ?? 0;
    if (copies === 0) fail(`the word ${word} typed on ${t.device} in item ${t.item} is gone`);
    else if (copies > 1) fail(`the word ${word} typed on ${t.device} is only in ${copies} conflict copies: ${[...inCopies.get(word)!].map((id) => id.slice(0, 8)).join(' ')}`);
  }
  const seen = new Map<string, string>();
  for (const [id, text] of copyTexts) {
    if (seen.has(text)) fail(`conflict copies ${seen.get(text)} and ${id} hold the same text`);
    seen.set(text, id);
  }

  // Deleted forever stays deleted, unless another device changed it in a way the deleting device had not seen.
  const reached = (edit: Edit, purge: Purge) => {
    if (edit.device === purge.by) return true;
    const sent = edit.sent;
    return sent !== undefined && (run.passes.get(purge.by) ?? []).some((p) => p.start > sent && p.end !== undefined && p.end <= purge.at);
  };
  for (const [id, purge] of run.purged) {
    const by = purge.by;
    if ((run.edits.get(id) ?? []).some((e) => !reached(e, purge))) continue;
    for (const b of view.values()) if (b.items.has(id) && !b.items.get(id)!.trashed) fail(`item ${id} deleted forever on ${by} is back on the service`);
    for (const d of run.devices)
      for (const book of d.store.getState().books)
        if (book.trashed === undefined && book.items.some((i) => i.id === id && i.trashed === undefined)) fail(`item ${id} deleted forever on ${by} is back on ${d.name}`);
  }

  // Drive, a copy of the account's library: each live text of the service in a file of its own.
  const onDrive = new Map<string, string>();
  for (const f of run.drive.live()) if (f.appProperties.twId) onDrive.set(f.appProperties.twId, run.drive.text(f));
  for (const b of view.values())
    for (const item of b.items.values()) {
      if (item.trashed) continue;
      const text = onDrive.get(item.id);
      if (text === undefined) fail(`Drive lacks item ${item.id} of book ${b.id}`);
      else if (text !== item.body) fail(`Drive holds item ${item.id} as ${short(text)}, the service as ${short(item.body)}`);
    }

  if (run.plan.separate)
    for (const d of run.devices)
      for (const book of booksOf(d))
        for (const item of book.items) if (isConflictCopy(item)) fail(`${d.name} holds a conflict copy though each device wrote in its own paragraph: ${short(copyText(item.body))}`);
  return failures;
}
