// The book's writing language on the content element, and each line's own direction
// taken from its first strongly directional character.
import type { Range } from '@codemirror/state';
import { Decoration, EditorView } from '@codemirror/view';
import { decorationPlugin, forEachVisibleLine } from './decorationPlugin';
import type { Stretch } from './editedBlock';
import { bookLanguageEntry } from '../i18n/languages';

const autoDirection = Decoration.line({ attributes: { dir: 'auto' } });

function build(view: EditorView, stretches: readonly Stretch[]): Range<Decoration>[] {
  const found: Range<Decoration>[] = [];
  forEachVisibleLine(view, (line) => found.push(autoDirection.range(line.from)), stretches);
  return found;
}

const lineDirection = decorationPlugin(build, (u) => u.docChanged || u.viewportChanged);

/** A code outside the book-language list counts as Turkish. */
export function contentLanguage(bookLang: string): { lang: string; dir: 'rtl' | 'ltr' } {
  const { tag, rtl } = bookLanguageEntry(bookLang);
  return { lang: tag, dir: rtl ? 'rtl' : 'ltr' };
}

export function languageAttributes(bookLang: string) {
  const { lang, dir } = contentLanguage(bookLang);
  return [
    EditorView.contentAttributes.of({ spellcheck: 'true', lang, dir, autocapitalize: 'sentences' }),
    EditorView.perLineTextDirection.of(true),
    lineDirection,
  ];
}
