import { beforeAll, describe, expect, it } from 'vitest';
import { UI_LANGUAGES } from '../../i18n/languages';
import { TEMPLATES } from './catalogue';
import { loadTemplateTexts, templateLanguages } from './texts';
import type { TemplateTexts } from './textTypes';

/** Every text of a language's tables by its path ("catalogue.titles.call", "guides.call", …). */
function flatten(value: unknown, path = ''): Map<string, string> {
  const out = new Map<string, string>();
  if (typeof value === 'string') return out.set(path, value);
  for (const [key, inner] of Object.entries(value as object)) {
    for (const [p, text] of flatten(inner, path ? `${path}.${key}` : key)) out.set(p, text);
  }
  return out;
}

/** Words a language spells exactly as English does; every other text must differ from the English one. */
const SAME_AS_ENGLISH: Record<string, readonly string[]> = {
  tr: ['catalogue.templates.novella.name'],
  ku: ['catalogue.templates.novella.name'],
  fr: [
    'catalogue.groups.kurgu',
    'catalogue.titles.page',
    'catalogue.titles.introduction',
    'catalogue.titles.conclusion',
    'catalogue.titles.discussion',
    'catalogue.titles.actConfrontation',
    'notes.rehber.sources.name',
  ],
};
/** Names and numbers: a title that is only a number place. */
const isNameOrNumber = (text: string) => /^[\s\d{}n.IVX]*$/.test(text);

const PLACES = /\{\w+\}/g;
/** Marks that would turn a text into Markdown or end a guide comment early. */
const MARKUP = /<!--|-->|[*_`#[\]<>]/g;
const marks = (text: string, pattern: RegExp) => [...text.matchAll(pattern)].map((m) => m[0]).sort();

/** Each language's own typographic rules, as a pattern that must not occur and what it means. */
const TYPOGRAPHY: Record<string, readonly [RegExp, string][]> = {
  de: [[/"/, 'German quotes „…“, not straight ones']],
  fr: [
    [/"/, 'French quotes « … », not straight ones'],
    [/[^\u00a0\u202f][;:!?]/, 'a no-break space before ; : ! ?'],
  ],
  ru: [[/"/, 'Russian quotes «…», not straight ones']],
  ku: [[/"/, 'Kurmanji quotes “…”, not straight ones']],
  ja: [[/[",;:!?]|\.(\s|$)/, 'full-width punctuation (、。：！？「」)']],
  ar: [[/[",;?]/, 'Arabic punctuation (، ؛ ؟ « »)']],
  ota: [[/[",;?]/, 'Arabic-script punctuation (، ؛ ؟ « »)']],
};
/** Left-to-right marks, embeddings, overrides and isolates have no place in right-to-left texts. */
const LTR_MARKS = /[\u200e\u202a\u202d\u2066]/;

const english = new Map<string, string>();
const tables = new Map<string, TemplateTexts>();
beforeAll(async () => {
  for (const [p, text] of flatten(await loadTemplateTexts('en'))) english.set(p, text);
  for (const lang of templateLanguages()) tables.set(lang, await loadTemplateTexts(lang));
});

describe.each(UI_LANGUAGES.map((l) => [l.code, l.rtl] as const))('the template texts in %s', (lang, rtl) => {
  const own = () => {
    const table = tables.get(lang);
    expect(table, `no template tables in texts/${lang}/`).toBeDefined();
    return flatten(table);
  };

  it('hold every template, group, title, guide and note, none empty', () => {
    const texts = own();
    expect([...texts.keys()].sort()).toEqual([...english.keys()].sort());
    for (const [p, text] of texts) expect(text.trim(), p).not.toBe('');
    // The shape and the tables name the same templates.
    expect(Object.keys(tables.get(lang)!.catalogue.templates).sort()).toEqual(TEMPLATES.map((t) => t.id).sort());
  });

  it('are written in the language, not copied from English', () => {
    if (lang === 'en') return;
    const allowed = new Set(SAME_AS_ENGLISH[lang] ?? []);
    const copied = [...own()].filter(([p, text]) => text === english.get(p) && !allowed.has(p) && !isNameOrNumber(text));
    expect(copied.map(([p]) => p)).toEqual([]);
  });

  it('keep their places, and carry no Markdown or guide-comment marks of their own', () => {
    for (const [p, text] of own()) {
      expect(marks(text, PLACES), p).toEqual(marks(english.get(p)!, PLACES));
      expect(marks(text, MARKUP), p).toEqual(marks(english.get(p)!, MARKUP));
    }
  });

  it('follow the typographic conventions of the language', () => {
    const rules = TYPOGRAPHY[lang] ?? [];
    for (const [p, text] of own()) {
      for (const [pattern, rule] of rules) expect(pattern.test(text), `${p} wants ${rule}: ${text}`).toBe(false);
      if (rtl) expect(LTR_MARKS.test(text), `${p} holds a left-to-right mark`).toBe(false);
    }
  });
});
