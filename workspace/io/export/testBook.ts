// Small books for the export tests, written as outline rows.
import type { Book, BookItem } from '../../model/types';

export type Row = [kind: 'part' | 'chapter' | 'scene' | 'note' | 'plan', text: string, trashed?: 'trashed'];

let next = 0;

export function item([kind, text, trashed]: Row): BookItem {
  const base = { id: `i${++next}`, updated: 1 };
  const gone = trashed ? { trashed: 5 } : {};
  switch (kind) {
    case 'part':
      return { ...base, kind: 'part', title: text, body: '', ...gone };
    case 'scene':
      return { ...base, kind: 'chapter', title: '', body: text, level: 2, ...gone };
    case 'note':
      return { ...base, kind: 'chapter', title: '__note__', body: text, ...gone };
    case 'plan':
      return { ...base, kind: 'chapter', title: '__plan__', body: text, ...gone };
    default:
      return { ...base, kind: 'chapter', title: '', body: text, ...gone };
  }
}

export function bookOf(rows: Row[], fields: Partial<Book> = {}): Book {
  const items = rows.map(item);
  return { id: '0b6a1f0e-4d3c-4f7e-9a51-2f6c8d1e3b70', title: 'Kitap', author: '', created: 1, items, activeId: items[0]?.id ?? '', ...fields };
}
