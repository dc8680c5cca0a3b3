// The values a details conflict is about: each changed field with this device's
// value and the other device's, and a line when the chapter order differs.
import type { Book } from '../../model/types';
import { bookLanguageLabel } from '../../i18n/languages';
import { screenTexts, translate, type TextKey } from '../../i18n/translate';
import { twoDevicesTexts } from '../i18n/screens/twoDevices';

const FIELDS = [
  ['title', 'title'],
  ['author', 'author'],
  ['contact', 'contactLines'],
  ['genre', 'genre'],
  ['lang', 'writingLang'],
] as const satisfies readonly (readonly [keyof NonNullable<NonNullable<Book['syncConflict']>['meta']>, TextKey])[];

const GENRE_KEYS: Record<string, TextKey> = { roman: 'genreRoman', novella: 'genreNovella', hikaye: 'genreHikaye', diger: 'genreDiger' };

function shown(lang: string, field: string, value: string | undefined): string {
  if (value === undefined || value === '') return '—';
  if (field === 'genre' && GENRE_KEYS[value]) return translate(lang, GENRE_KEYS[value]);
  if (field === 'lang') return bookLanguageLabel(value, lang);
  return value;
}

export function ConflictValues({ lang, book }: { lang: string; book: Book }) {
  const texts = screenTexts(lang, twoDevicesTexts);
  const mine = book.syncConflict?.meta;
  const rows = mine
    ? FIELDS.filter(([field]) => (mine[field] ?? '') !== (book[field] ?? '')).map(([field, key]) => ({
        field,
        name: translate(lang, key),
        here: shown(lang, field, mine[field]),
        there: shown(lang, field, book[field]),
      }))
    : [];
  return (
    <dl className="conflict-values">
      {rows.map((row) => (
        <div key={row.field}>
          <dt>{row.name}</dt>
          <dd>
            {texts.detailsHere}: <q dir="auto">{row.here}</q> · {texts.detailsThere}: <q dir="auto">{row.there}</q>
          </dd>
        </div>
      ))}
      {book.syncConflict?.order && (
        <div>
          <dt>{texts.orderChanged}</dt>
          <dd>
            {texts.detailsHere} ≠ {texts.detailsThere}
          </dd>
        </div>
      )}
    </dl>
  );
}
