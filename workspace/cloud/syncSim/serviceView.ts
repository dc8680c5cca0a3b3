// What the service holds for an account, read the way a new device would:
// the listing, then each book's exchange from cursor 0, page after page.
import type { RealService, SimAccount } from './realService';

export interface ViewItem {
  id: string;
  kind: string;
  title: string;
  body: string;
  trashed: boolean;
}

export interface ViewBook {
  id: string;
  title: string;
  author: string;
  items: Map<string, ViewItem>;
  order: string[];
}

export async function serviceView(service: RealService, account: SimAccount): Promise<Map<string, ViewBook>> {
  const token = await service.deviceToken(account);
  const headers = { authorization: `Bearer ${token}`, 'content-type': 'application/json' };
  const ask = async (method: string, path: string, body?: unknown) => {
    const answer = await service.call({ method, path: '/api' + path, headers, body: body === undefined ? undefined : JSON.stringify(body) });
    if (answer.status !== 200) throw new Error(`${method} ${path} answered ${answer.status}`);
    return JSON.parse(answer.body) as Record<string, unknown>;
  };
  const view = new Map<string, ViewBook>();
  const listed = (await ask('GET', '/books')).books as { id: string; title: string; author: string }[];
  for (const b of listed) {
    const book: ViewBook = { id: b.id, title: b.title, author: b.author, items: new Map(), order: [] };
    let cursor = 0;
    for (let page = 0; page < 1000; page++) {
      const answer = await ask('POST', `/books/${encodeURIComponent(b.id)}/sync`, { cursor, items: [] });
      for (const raw of answer.items as Record<string, unknown>[]) {
        const id = raw.id as string;
        if (raw.deleted === true) book.items.delete(id);
        else book.items.set(id, { id, kind: raw.kind as string, title: raw.title as string, body: raw.body as string, trashed: raw.trashed === true });
      }
      if (Array.isArray(answer.order)) book.order = answer.order as string[];
      const meta = answer.meta as { title: string; author: string } | undefined;
      if (meta) ({ title: book.title, author: book.author } = meta);
      cursor = answer.cursor as number;
      if (answer.more !== true) break;
    }
    view.set(b.id, book);
  }
  await service.call({ method: 'POST', path: '/api/auth/logout', headers, body: '{}' });
  return view;
}
