// Counts joined to a word, with the word's form chosen by the interface
// language's plural rules ("1 chapter", «3 главы», «٥ فصول»). Forms a language
// lacks fall back to its "other" form, and a language missing here to the
// main table's word.
import { formatCount, localeOf } from '../common/formats';
import { translate } from '../../i18n/translate';

type Forms = Partial<Record<Intl.LDMLPluralRule, string>>;
type CountKey = 'words' | 'chapters' | 'scenes';

const FORMS: Partial<Record<string, Record<CountKey, Forms>>> = {
  en: {
    words: { one: 'word', other: 'words' },
    chapters: { one: 'chapter', other: 'chapters' },
    scenes: { one: 'scene', other: 'scenes' },
  },
  de: {
    words: { one: 'Wort', other: 'Wörter' },
    chapters: { one: 'Kapitel', other: 'Kapitel' },
    scenes: { one: 'Szene', other: 'Szenen' },
  },
  fr: {
    words: { one: 'mot', many: 'de mots', other: 'mots' },
    chapters: { one: 'chapitre', many: 'de chapitres', other: 'chapitres' },
    scenes: { one: 'scène', many: 'de scènes', other: 'scènes' },
  },
  ru: {
    words: { one: 'слово', few: 'слова', many: 'слов', other: 'слова' },
    chapters: { one: 'глава', few: 'главы', many: 'глав', other: 'главы' },
    scenes: { one: 'сцена', few: 'сцены', many: 'сцен', other: 'сцены' },
  },
  ar: {
    words: { zero: 'كلمة', one: 'كلمة', two: 'كلمتان', few: 'كلمات', many: 'كلمة', other: 'كلمة' },
    chapters: { zero: 'فصل', one: 'فصل', two: 'فصلان', few: 'فصول', many: 'فصلًا', other: 'فصل' },
    scenes: { zero: 'مشهد', one: 'مشهد', two: 'مشهدان', few: 'مشاهد', many: 'مشهدًا', other: 'مشهد' },
  },
};

const rules = new Map<string, Intl.PluralRules>();

function pluralRule(lang: string, count: number): Intl.LDMLPluralRule {
  let rule = rules.get(lang);
  if (!rule) {
    rule = new Intl.PluralRules(localeOf(lang));
    rules.set(lang, rule);
  }
  return rule.select(count);
}

/** The word for `count` things of `key` in the interface language. */
export function countWord(lang: string, key: CountKey, count: number): string {
  const forms = FORMS[lang]?.[key];
  if (!forms) return translate(lang, key);
  return forms[pluralRule(lang, count)] ?? forms.other ?? translate(lang, key);
}

/** The count in the language's digits and grouping, then its word. */
export function countText(lang: string, key: CountKey, count: number): string {
  return `${formatCount(lang, count)} ${countWord(lang, key, count)}`;
}
