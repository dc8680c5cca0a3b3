// A small novel that the writing-screen tests share.

export const item = (id: string, body: string, extra: Record<string, unknown> = {}) => ({ id, kind: 'chapter', title: '', body, updated: 1, versions: [], ...extra });
export const part = (id: string, title: string) => ({ id, kind: 'part', title, body: '', updated: 1, versions: [] });

/** A novel: part I (chapters 1 and 2, chapter 2 with two scenes), part II (chapter 3), a note. */
export function novel(extra: Record<string, unknown> = {}) {
  return {
    id: 'book',
    title: 'The Lighthouse',
    author: '',
    genre: 'roman',
    created: 1,
    activeId: 'c1',
    items: [
      part('p1', 'Part one'),
      item('c1', '# Arrival\n\nShe came by the evening boat.'),
      item('c2', '# Storm\n\nThe wind rose.'),
      item('s1', '# Night\n\nthe keeper lit the lamp', { level: 2 }),
      item('s2', '# Morning\n\nCalm again.', { level: 2 }),
      item('n1', '# Ideas\n\nA ghost?', { title: '__note__' }),
      part('p2', 'Part two'),
      item('c3', '# Home\n\nBack on land.'),
    ],
    ...extra,
  };
}
