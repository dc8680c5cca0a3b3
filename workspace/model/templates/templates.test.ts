import { beforeAll, describe, expect, it } from 'vitest';
import { defaultSettings, defaultWorkspace } from '../defaults';
import { displayTitle, isNoteOrPlan, stripGuides } from '../helpers';
import { createWorkspaceStore, type WorkspaceStore } from '../store';
import { entryTitle, loadTemplateTexts, SAMPLES, sampleById, tableLanguage, TEMPLATE_GROUPS, TEMPLATES, templateById, templateTexts } from '../templates';
import { sampleBook } from '../sampleBook';
import type { Book, BookItem } from '../types';
import { mustBeLoaded } from '../helpers';

/** Adds an editable copy of a sample as the library does: one whole book, one change. */
const openSampleCopy = (store: WorkspaceStore, sample: Parameters<typeof sampleBook>[1]) => store.getState().addWholeBook(sampleBook(store.getState(), sample));

function storeIn(lang: string): WorkspaceStore {
  const blobs = new Map<string, Blob>();
  return createWorkspaceStore({
    media: {
      fresh: new Set(),
      put: async (id, blob) => void blobs.set(id, blob),
      get: async (id) => blobs.get(id),
      delete: async (id) => void blobs.delete(id),
    },
    workspace: defaultWorkspace({ ...defaultSettings(), lang }),
  });
}

function bookFrom(lang: string, templateId?: string): Book {
  const store = storeIn(lang);
  const id = store.getState().addBook(templateId);
  return mustBeLoaded(store.getState().books.find((b) => b.id === id)!);
}

beforeAll(async () => {
  await loadTemplateTexts('en');
  await loadTemplateTexts('tr');
});

const isScene = (i: BookItem) => i.kind === 'chapter' && i.level === 2;
const isChapter = (i: BookItem) => i.kind === 'chapter' && !isScene(i) && !isNoteOrPlan(i);
const isNote = (i: BookItem) => i.title === '__note__';

function shape(book: Book) {
  return {
    parts: book.items.filter((i) => i.kind === 'part').length,
    chapters: book.items.filter(isChapter).length,
    scenes: book.items.filter(isScene).length,
    notes: book.items.filter(isNote).length,
  };
}

// parts, chapters, scenes, notes
const SHAPES: Record<string, [number, number, number, number]> = {
  'roman-yedi-merhale': [0, 7, 0, 6],
  'roman-uc-perde': [3, 7, 10, 2],
  novella: [0, 6, 6, 1],
  hikaye: [0, 1, 3, 0],
  kucurek: [0, 1, 0, 0],
  siir: [3, 9, 0, 0],
  deneme: [0, 4, 0, 0],
  blog: [0, 1, 0, 0],
  'deneme-kitabi': [0, 7, 0, 0],
  ani: [4, 5, 0, 0],
  rehber: [0, 5, 0, 3],
  'ders-kitabi': [2, 12, 0, 4],
  makale: [0, 8, 0, 4],
  tez: [0, 9, 0, 0],
  cocuk: [0, 12, 0, 0],
  oyun: [3, 9, 0, 0],
};

describe('the template catalogue', () => {
  it('holds seventeen templates in five non-empty groups, and every group key is known', () => {
    expect(TEMPLATES.map((t) => t.id)).toEqual(['bos', ...Object.keys(SHAPES)]);
    expect(TEMPLATE_GROUPS).toEqual(['kurgu', 'siir', 'dusunce', 'akademik', 'diger']);
    for (const key of TEMPLATE_GROUPS) expect(TEMPLATES.some((t) => t.group === key)).toBe(true);
  });

  it('has 49 guides, every one a short text in both languages, and every guide opens some chapter', () => {
    const used = new Set(TEMPLATES.flatMap((t) => t.items.flatMap((e) => (e.kind === 'chapter' ? [e.guide] : []))));
    for (const lang of ['tr', 'en']) {
      const guides = templateTexts(lang)!.guides;
      expect(Object.keys(guides)).toHaveLength(49);
      expect(new Set(Object.keys(guides))).toEqual(used);
      for (const text of Object.values(guides)) {
        expect(text.length).toBeGreaterThan(20);
        expect(text).not.toContain('-->');
      }
    }
  });

  it.each([
    ['tez', 'Üçüncü bölüm', 'Chapter three', 'chapter'],
    ['deneme-kitabi', 'Dördüncü deneme', 'Fourth essay', 'essay'],
    ['oyun', 'Sahne 9', 'Scene 9', 'scene'],
    ['cocuk', 'Sayfa 3', 'Page 3', 'page'],
    ['rehber', 'Sonuç', 'Conclusion', 'conclusion'],
  ])('%s has "%s" / "%s" with the shared "%s" guide', (id, tr, en, guide) => {
    const entries = templateById(id)!.items.filter((e) => e.kind === 'chapter');
    const entry = entries.find((e) => entryTitle(e, templateTexts('en')!) === en)!;
    expect(entry).toMatchObject({ guide });
    expect(entryTitle(entry, templateTexts('tr')!)).toBe(tr);
  });
});

describe.each(['en', 'tr'])('a template book built with the interface language %s', (lang) => {
  it.each(Object.entries(SHAPES))('%s has its outline, its notes and its first chapter active', (id, [parts, chapters, scenes, notes]) => {
    const template = templateById(id)!;
    const book = bookFrom(lang, id);
    expect(shape(book)).toEqual({ parts, chapters, scenes, notes });
    expect(book.genre).toBe(template.genre);
    expect(book.template).toBe(id);
    expect(book.lang).toBe(lang);
    expect(book.activeId).toBe(book.items.find((i) => i.kind === 'chapter')!.id);

    // Chapters first in outline order, notes after; every chapter opens with its title and its guide.
    const noteStart = book.items.findIndex(isNote);
    expect(noteStart === -1 || book.items.slice(noteStart).every(isNote)).toBe(true);
    const texts = templateTexts(lang)!;
    template.items.forEach((entry, at) => {
      const item = book.items[at];
      if (entry.kind === 'part') expect(item).toMatchObject({ kind: 'part', title: entryTitle(entry, texts) });
      if (entry.kind === 'scene') expect(item).toMatchObject({ kind: 'chapter', title: '', body: '', level: 2 });
      if (entry.kind === 'chapter') expect(item.body).toBe(`# ${entryTitle(entry, texts)}\n\n<!-- ${texts.guides[entry.guide]} -->\n\n`);
    });
  });
});

describe.each(['ja', 'ar', 'de'])('"Novel — three acts" made with the interface language %s', (lang) => {
  it('has the language\'s titles, guides and notes, none of them English', async () => {
    const texts = await loadTemplateTexts(lang);
    expect(texts).not.toBe(templateTexts('en'));
    const english = templateTexts('en')!;
    const book = bookFrom(lang, 'roman-uc-perde');
    expect(book.lang).toBe(lang);
    expect(book.items[0]).toMatchObject({ kind: 'part', title: texts.catalogue.titles.actSetup });
    expect(book.items[1].body).toBe(`# ${texts.catalogue.titles.ordinaryWorld}\n\n<!-- ${texts.guides.ordinaryWorld} -->\n\n`);
    expect(book.items.filter(isNote).map((n) => n.body.split('\n')[0])).toEqual([
      `# ${texts.notes['roman-uc-perde'].characters.name}`,
      `# ${texts.notes['roman-uc-perde'].places.name}`,
    ]);
    const englishWords = [english.catalogue.titles.ordinaryWorld, english.guides.ordinaryWorld, english.notes['roman-uc-perde'].characters.name];
    for (const item of book.items) for (const words of englishWords) expect(item.body + item.title).not.toContain(words);
  });
});

describe('building from a template', () => {
  it('makes the blank book from "bos" and from no template alike', () => {
    for (const id of ['bos', undefined]) {
      const book = bookFrom('en', id);
      expect(book.items).toHaveLength(1);
      expect(book.items[0].body).toBe('# Chapter one\n\nStart writing.');
      expect(book.template).toBeUndefined();
    }
  });

  it('falls back to Turkish words for the Turkish group and English for the rest while a language has no tables', () => {
    expect(tableLanguage('es')).toBe('en');
    expect(bookFrom('es', 'novella').items[0].body).toMatch(/^# Opening\n/);
    expect(tableLanguage('tr')).toBe('tr');
  });

  it('writes the picture book\'s pages and the play\'s scenes with their numbers', () => {
    const pages = bookFrom('en', 'cocuk').items.map((i) => i.body.split('\n')[0]);
    expect(pages).toEqual(Array.from({ length: 12 }, (_, n) => `# Page ${n + 1}`));
    const play = bookFrom('tr', 'oyun').items;
    expect(play[0]).toMatchObject({ kind: 'part', title: 'I. Perde' });
    expect(play[3].body).toMatch(/^# Sahne 3\n\n<!-- Kim burada/);
  });


  it('writes notes as a heading and a guide comment in the chosen language', () => {
    const notes = bookFrom('en', 'roman-uc-perde').items.filter(isNote);
    expect(notes[0].body).toBe(
      "# Characters\n\n<!-- For each character: what they want, why, and what stands in the way. Note how they speak more than how they look. -->\n\n",
    );
  });

  it('leaves an unknown template id as the blank book', () => {
    expect(bookFrom('en', 'no-such').items).toHaveLength(1);
  });
});

describe('opening a copy of a sample', () => {
  it.each(SAMPLES.map((s) => [s.id, s] as const))('%s becomes a Turkish book that opens on the sample page', (_id, sample) => {
    for (const lang of ['en', 'ar']) {
      const store = storeIn(lang);
      const id = openSampleCopy(store, sample);
      const state = store.getState();
      const book = mustBeLoaded(state.books.find((b) => b.id === id)!);
      expect(state.activeBookId).toBe(id);
      expect(book).toMatchObject({ title: sample.title, author: sample.author, lang: 'tr' });
      expect(book.items[0]).toMatchObject({ kind: 'chapter', title: '', body: sample.body, dirty: true });
      expect(book.activeId).toBe(book.items[0].id);
      // Everything after the sample page is Turkish, whatever the interface language.
      const rest = book.items.slice(1);
      for (const item of rest) expect(displayTitle(item, '')).not.toMatch(/Chapter|Characters|Places|Unit/);
      expect(new Set(book.items.map((i) => i.id)).size).toBe(book.items.length);
    }
  });

  it('gives the textbook its outline in Turkish and the four textbook notes', () => {
    const book = bookOf(openCopy('en', 'textbook'));
    const [parts, chapters, scenes, notes] = SHAPES['ders-kitabi'];
    expect(shape(book)).toEqual({ parts, chapters: chapters + 1, scenes, notes });
    expect(book.items[1].body).toMatch(/^# Önsöz\n\n<!-- Okura bu kitabın/);
    expect(book.items[3]).toMatchObject({ kind: 'part', title: '1. Ünite' });
    expect(book.items.filter(isNote).map((n) => displayTitle(n, ''))).toEqual(['Öğrenci', 'Müfredat', 'Terimler', 'Görseller']);
    expect(book.genre).toBe('diger');
    expect(book.template).toBe('ders-kitabi');
  });

  it('gives "Bavul" the sample page and its three notes only, as a novel', () => {
    const book = bookOf(openCopy('en', 'bavul'));
    expect(book.items.map((i) => displayTitle(i, ''))).toEqual(['Bavul', 'Karakterler', 'Mekânlar', 'Simgeler']);
    expect(book.genre).toBe('roman');
    expect(stripGuides(book.items[1].body)).toBe('# Karakterler\n\n');
  });

  it('makes independent books from the same sample, each in one change', () => {
    const store = storeIn('tr');
    let changes = 0;
    store.subscribe(() => changes++);
    const a = openSampleCopy(store, sampleById('mercedes')!);
    expect(changes).toBe(1);
    const b = openSampleCopy(store, sampleById('mercedes')!);
    expect(a).not.toBe(b);
    const [first, second] = store.getState().books;
    expect(first.items.map((i) => i.id).some((id) => second.items.some((j) => j.id === id))).toBe(false);
  });

  it('keeps the sample bodies in the shape the library credits rely on', () => {
    const bavul = sampleById('bavul')!.body.split('\n\n');
    expect(bavul[0]).toBe('# Bavul');
    expect(bavul[1]).toMatch(/^\*.+\*$/);
    expect(bavul.indexOf('---')).toBe(8);
    expect(bavul[9]).toMatch(/^\[Eserin tamamını yazarın sitesinde oku\]\(https:\/\//);
    expect(bavul[10]).toMatch(/^© .+\. Bu örnekte yaptığın değişiklikler yalnızca kendi kopyana kaydedilir\.$/);
    const mercedes = sampleById('mercedes')!.body.split('\n\n');
    expect(mercedes.indexOf('---')).toBe(10);
    expect(mercedes[11]).toMatch(/^\[Kaynak: .+\]\(https:\/\//);
    expect(mercedes[12]).toMatch(/^© .+\. Değişikliklerin yalnızca kendi kopyana kaydedilir\.$/);
  });
});

function openCopy(lang: string, sampleId: string) {
  const store = storeIn(lang);
  const id = openSampleCopy(store, sampleById(sampleId)!);
  return { store, id };
}

function bookOf({ store, id }: ReturnType<typeof openCopy>): Book {
  return mustBeLoaded(store.getState().books.find((b) => b.id === id)!);
}
