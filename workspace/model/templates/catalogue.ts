// The built-in starting structures of a new book, in the order the template dialog
// lists them. Only the shape lives here; every word a writer reads comes from the
// text tables of the interface language (texts/<language>/).
import type { Genre } from '../types';
import type { GuideKey, TitleKey } from './textTypes';

export type TemplateGroup = 'kurgu' | 'siir' | 'dusunce' | 'akademik' | 'diger';

/**
 * A part or chapter names its title in the text tables; `n` fills the title's {n}
 * (a page, scene or act number). A chapter also names the guide it opens with.
 */
export type OutlineEntry =
  | { kind: 'part'; title: TitleKey; n?: string }
  | { kind: 'chapter'; title: TitleKey; guide: GuideKey; n?: string }
  | { kind: 'scene' };

export interface BookTemplate {
  id: string;
  group: TemplateGroup;
  genre: Genre;
  items: readonly OutlineEntry[];
}

export const TEMPLATE_GROUPS: readonly TemplateGroup[] = ['kurgu', 'siir', 'dusunce', 'akademik', 'diger'];

const part = (title: TitleKey, n?: string): OutlineEntry => (n ? { kind: 'part', title, n } : { kind: 'part', title });
/** A chapter whose guide shares its key unless another is named. */
const ch = (title: TitleKey & GuideKey): OutlineEntry => ({ kind: 'chapter', title, guide: title });
const chWith = (title: TitleKey, guide: GuideKey): OutlineEntry => ({ kind: 'chapter', title, guide });
const scene: OutlineEntry = { kind: 'scene' };

function numbered(title: TitleKey & GuideKey, from: number, to: number): OutlineEntry[] {
  const out: OutlineEntry[] = [];
  for (let n = from; n <= to; n++) out.push({ kind: 'chapter', title, guide: title, n: String(n) });
  return out;
}

const poems = (): OutlineEntry[] => [ch('poem'), ch('poem'), ch('poem')];
const unit = (): OutlineEntry[] => [ch('outcomes'), ch('topic'), ch('examples'), ch('assessment')];

export const TEMPLATES: readonly BookTemplate[] = [
  { id: 'bos', group: 'diger', genre: 'roman', items: [chWith('chapterOne', 'chapter')] },
  {
    id: 'roman-yedi-merhale',
    group: 'kurgu',
    genre: 'roman',
    items: [ch('call'), ch('guide'), ch('threshold'), ch('trial'), ch('awakening'), ch('reward'), ch('return')],
  },
  {
    id: 'roman-uc-perde',
    group: 'kurgu',
    genre: 'roman',
    items: [
      part('actSetup'),
      ch('ordinaryWorld'),
      scene,
      scene,
      ch('incitingIncident'),
      scene,
      part('actConfrontation'),
      ch('risingObstacles'),
      scene,
      scene,
      ch('midpoint'),
      scene,
      ch('crisis'),
      scene,
      part('actResolution'),
      ch('climax'),
      scene,
      scene,
      chWith('resolution', 'conclusion'),
      scene,
    ],
  },
  {
    id: 'novella',
    group: 'kurgu',
    genre: 'novella',
    items: [ch('opening'), scene, ch('rising'), scene, ch('turningPoint'), scene, ch('conflict'), scene, ch('climax'), scene, ch('closing'), scene],
  },
  { id: 'hikaye', group: 'kurgu', genre: 'hikaye', items: [ch('title'), scene, scene, scene] },
  { id: 'kucurek', group: 'kurgu', genre: 'hikaye', items: [ch('title')] },
  {
    id: 'siir',
    group: 'siir',
    genre: 'diger',
    items: [part('poemPart', 'I'), ...poems(), part('poemPart', 'II'), ...poems(), part('poemPart', 'III'), ...poems()],
  },
  { id: 'deneme', group: 'dusunce', genre: 'diger', items: [ch('opening'), ch('thought'), ch('counterargument'), ch('closing')] },
  { id: 'blog', group: 'dusunce', genre: 'diger', items: [ch('title')] },
  {
    id: 'deneme-kitabi',
    group: 'dusunce',
    genre: 'diger',
    items: [
      ch('preface'),
      chWith('essay1', 'essay'),
      chWith('essay2', 'essay'),
      chWith('essay3', 'essay'),
      chWith('essay4', 'essay'),
      chWith('essay5', 'essay'),
      chWith('essay6', 'essay'),
    ],
  },
  {
    id: 'ani',
    group: 'dusunce',
    genre: 'diger',
    items: [
      ch('preface'),
      part('childhood'),
      ch('firstMemories'),
      part('youth'),
      ch('roads'),
      part('turningPoints'),
      ch('decision'),
      part('today'),
      ch('lookingBack'),
    ],
  },
  {
    id: 'rehber',
    group: 'dusunce',
    genre: 'diger',
    items: [ch('introduction'), ch('problem'), chWith('theMethod', 'method'), ch('practice'), ch('conclusion')],
  },
  {
    id: 'ders-kitabi',
    group: 'akademik',
    genre: 'diger',
    items: [ch('preface'), ch('howToUse'), part('unit', '1'), ...unit(), part('unit', '2'), ...unit(), ch('glossary'), ch('answerKey')],
  },
  {
    id: 'makale',
    group: 'akademik',
    genre: 'diger',
    items: [ch('abstract'), ch('introduction'), ch('framework'), ch('method'), ch('findings'), ch('discussion'), ch('conclusion'), ch('references')],
  },
  {
    id: 'tez',
    group: 'akademik',
    genre: 'diger',
    items: [
      ch('preface'),
      ch('introduction'),
      chWith('chapterOne', 'chapter'),
      chWith('chapterTwo', 'chapter'),
      chWith('chapterThree', 'chapter'),
      chWith('chapterFour', 'chapter'),
      ch('conclusion'),
      ch('references'),
      ch('appendices'),
    ],
  },
  { id: 'cocuk', group: 'diger', genre: 'diger', items: numbered('page', 1, 12) },
  {
    id: 'oyun',
    group: 'diger',
    genre: 'diger',
    items: [part('act', 'I'), ...numbered('scene', 1, 3), part('act', 'II'), ...numbered('scene', 4, 6), part('act', 'III'), ...numbered('scene', 7, 9)],
  },
];

export type TemplateId = (typeof TEMPLATES)[number]['id'];

export function templateById(id: string): BookTemplate | undefined {
  return TEMPLATES.find((t) => t.id === id);
}
