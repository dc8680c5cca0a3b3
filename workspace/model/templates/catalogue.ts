// The built-in starting structures of a new book, in the order the template dialog lists them.
import type { Genre } from '../types';
import { MODEL_AUTHOR } from './credits';

/** A text in both content languages: Turkish first, English second. */
export type Pair = readonly [tr: string, en: string];

export type OutlineEntry =
  | { kind: 'part'; title: Pair }
  | { kind: 'chapter'; title: Pair }
  | { kind: 'scene' };

export type TemplateGroup = 'kurgu' | 'siir' | 'dusunce' | 'akademik' | 'diger';

export interface BookTemplate {
  id: string;
  group: TemplateGroup;
  genre: Genre;
  name: Pair;
  desc: Pair;
  items: readonly OutlineEntry[];
}

export const TEMPLATE_GROUPS: readonly { key: TemplateGroup; name: Pair }[] = [
  { key: 'kurgu', name: ['Kurgu', 'Fiction'] },
  { key: 'siir', name: ['Şiir', 'Poetry'] },
  { key: 'dusunce', name: ['Deneme ve kurgu dışı', 'Essay and non-fiction'] },
  { key: 'akademik', name: ['Akademik', 'Academic'] },
  { key: 'diger', name: ['Diğer', 'Other'] },
];

const part = (tr: string, en: string): OutlineEntry => ({ kind: 'part', title: [tr, en] });
const ch = (tr: string, en: string): OutlineEntry => ({ kind: 'chapter', title: [tr, en] });
const scene: OutlineEntry = { kind: 'scene' };

function numbered(tr: string, en: string, from: number, to: number): OutlineEntry[] {
  const out: OutlineEntry[] = [];
  for (let n = from; n <= to; n++) out.push(ch(`${tr} ${n}`, `${en} ${n}`));
  return out;
}

const poems = (): OutlineEntry[] => [ch('Şiir', 'Poem'), ch('Şiir', 'Poem'), ch('Şiir', 'Poem')];

const unit = (): OutlineEntry[] => [
  ch('Kazanımlar', 'Learning outcomes'),
  ch('Konu anlatımı', 'The topic'),
  ch('Örnekler ve etkinlikler', 'Examples and activities'),
  ch('Değerlendirme', 'Assessment'),
];

export const TEMPLATES: readonly BookTemplate[] = [
  {
    id: 'bos',
    group: 'diger',
    genre: 'roman',
    name: ['Boş kitap', 'Blank book'],
    desc: ['Tek bir boş bölümle başla.', 'Start with one empty chapter.'],
    items: [ch('Birinci bölüm', 'Chapter one')],
  },
  {
    id: 'roman-yedi-merhale',
    group: 'kurgu',
    genre: 'roman',
    name: ['Yolcunun Yedi Merhalesi (Kahramanın Yolculuğu Şablonu)', "The Wayfarer's Seven Stages (Hero's Journey template)"],
    desc: [
      `${MODEL_AUTHOR.genitive} anlatıyı dert üzerinden okuyan yedi merhaleli modeli.`,
      `${MODEL_AUTHOR.possessive} seven-stage narrative model centred on inner need.`,
    ],
    items: [
      ch('Çağrı', 'Call'),
      ch('Kılavuz', 'Guide'),
      ch('Eşik', 'Threshold'),
      ch('Sınav', 'Trial'),
      ch('Uyanış', 'Awakening'),
      ch('Ödül', 'Reward'),
      ch('Dönüş', 'Return'),
    ],
  },
  {
    id: 'roman-uc-perde',
    group: 'kurgu',
    genre: 'roman',
    name: ['Roman — üç perde', 'Novel — three acts'],
    // The outline holds seven chapters; the description counts them truthfully.
    desc: [
      'Kurulum, çatışma, çözüm. Üç kısım, yedi bölüm, sahneler.',
      'Setup, confrontation, resolution. Three parts, seven chapters, scenes.',
    ],
    items: [
      part('I. Kurulum', 'I. Setup'),
      ch('Olağan dünya', 'The ordinary world'),
      scene,
      scene,
      ch('Tetikleyici olay', 'Inciting incident'),
      scene,
      part('II. Çatışma', 'II. Confrontation'),
      ch('Artan engeller', 'Rising obstacles'),
      scene,
      scene,
      ch('Orta nokta', 'Midpoint'),
      scene,
      ch('Kriz', 'Crisis'),
      scene,
      part('III. Çözüm', 'III. Resolution'),
      ch('Doruk', 'Climax'),
      scene,
      scene,
      ch('Sonuç', 'Resolution'),
      scene,
    ],
  },
  {
    id: 'novella',
    group: 'kurgu',
    genre: 'novella',
    name: ['Novella', 'Novella'],
    desc: ['Kısa ve yoğun anlatı: altı bölüm, her birinde bir sahne.', 'Short, dense narrative: six chapters with one scene each.'],
    items: [
      ch('Açılış', 'Opening'),
      scene,
      ch('Yükseliş', 'Rising'),
      scene,
      ch('Dönüm noktası', 'Turning point'),
      scene,
      ch('Çatışma', 'Conflict'),
      scene,
      ch('Doruk', 'Climax'),
      scene,
      ch('Kapanış', 'Closing'),
      scene,
    ],
  },
  {
    id: 'hikaye',
    group: 'kurgu',
    genre: 'hikaye',
    name: ['Hikâye (öykü)', 'Short story'],
    desc: ['Tek bölüm, üç sahne: açılış, gelişme, son.', 'One chapter, three scenes: opening, development, ending.'],
    items: [ch('Başlık', 'Title'), scene, scene, scene],
  },
  {
    id: 'kucurek',
    group: 'kurgu',
    genre: 'hikaye',
    name: ['Küçürek öykü', 'Flash fiction'],
    desc: ['Tek sayfalık boş bir metin.', 'A single empty page.'],
    items: [ch('Başlık', 'Title')],
  },
  {
    id: 'siir',
    group: 'siir',
    genre: 'diger',
    name: ['Şiir kitabı', 'Poetry collection'],
    desc: ['Üç kısım, her birinde üç şiir.', 'Three parts, three poems each.'],
    items: [part('I', 'I'), ...poems(), part('II', 'II'), ...poems(), part('III', 'III'), ...poems()],
  },
  {
    id: 'deneme',
    group: 'dusunce',
    genre: 'diger',
    name: ['Edebi deneme', 'Literary essay'],
    desc: ['Tek deneme: açılış, düşünce, karşı görüş, kapanış.', 'A single essay: opening, thought, counterargument, closing.'],
    items: [ch('Açılış', 'Opening'), ch('Düşünce', 'Thought'), ch('Karşı görüş', 'Counterargument'), ch('Kapanış', 'Closing')],
  },
  {
    id: 'blog',
    group: 'dusunce',
    genre: 'diger',
    name: ['Blog yazısı', 'Blog post'],
    desc: ['Tek sayfalık, doğrudan yayınlanabilir yazı.', 'A single page you can publish right away.'],
    items: [ch('Başlık', 'Title')],
  },
  {
    id: 'deneme-kitabi',
    group: 'dusunce',
    genre: 'diger',
    name: ['Deneme kitabı', 'Essay collection'],
    desc: ['Önsöz ve altı deneme.', 'A preface and six essays.'],
    items: [
      ch('Önsöz', 'Preface'),
      ch('Birinci deneme', 'First essay'),
      ch('İkinci deneme', 'Second essay'),
      ch('Üçüncü deneme', 'Third essay'),
      ch('Dördüncü deneme', 'Fourth essay'),
      ch('Beşinci deneme', 'Fifth essay'),
      ch('Altıncı deneme', 'Sixth essay'),
    ],
  },
  {
    id: 'ani',
    group: 'dusunce',
    genre: 'diger',
    name: ['Anı / biyografi', 'Memoir / biography'],
    desc: [
      'Yaşam dönemlerine göre: çocukluk, gençlik, dönüm noktaları, bugün.',
      'By life period: childhood, youth, turning points, today.',
    ],
    items: [
      ch('Önsöz', 'Preface'),
      part('Çocukluk', 'Childhood'),
      ch('İlk anılar', 'First memories'),
      part('Gençlik', 'Youth'),
      ch('Yollar', 'Roads'),
      part('Dönüm noktaları', 'Turning points'),
      ch('Karar anı', 'The decision'),
      part('Bugün', 'Today'),
      ch('Geriye bakınca', 'Looking back'),
    ],
  },
  {
    id: 'rehber',
    group: 'dusunce',
    genre: 'diger',
    name: ['Kurgu dışı rehber', 'Non-fiction guide'],
    desc: ['Giriş, sorun, yöntem, uygulama, sonuç.', 'Introduction, problem, method, practice, conclusion.'],
    items: [
      ch('Giriş', 'Introduction'),
      ch('Sorun', 'The problem'),
      ch('Yöntem', 'The method'),
      ch('Uygulama', 'In practice'),
      ch('Sonuç', 'Conclusion'),
    ],
  },
  {
    id: 'ders-kitabi',
    group: 'akademik',
    genre: 'diger',
    name: ['Ders kitabı', 'Textbook'],
    desc: [
      'Önsöz, kullanım kılavuzu, iki ünite (kazanımlar, konu, etkinlik, değerlendirme), sözlük ve cevap anahtarı.',
      'Preface, how to use, two units (outcomes, topic, activities, assessment), glossary and answer key.',
    ],
    items: [
      ch('Önsöz', 'Preface'),
      ch('Bu kitap nasıl kullanılır', 'How to use this book'),
      part('1. Ünite', 'Unit 1'),
      ...unit(),
      part('2. Ünite', 'Unit 2'),
      ...unit(),
      ch('Sözlük', 'Glossary'),
      ch('Cevap anahtarı', 'Answer key'),
    ],
  },
  {
    id: 'makale',
    group: 'akademik',
    genre: 'diger',
    name: ['Akademik makale', 'Academic article'],
    desc: [
      'Özet, giriş, kuramsal çerçeve, yöntem, bulgular, tartışma, sonuç, kaynakça.',
      'Abstract, introduction, framework, method, findings, discussion, conclusion, references.',
    ],
    items: [
      ch('Özet', 'Abstract'),
      ch('Giriş', 'Introduction'),
      ch('Kuramsal çerçeve', 'Theoretical framework'),
      ch('Yöntem', 'Method'),
      ch('Bulgular', 'Findings'),
      ch('Tartışma', 'Discussion'),
      ch('Sonuç', 'Conclusion'),
      ch('Kaynakça', 'References'),
    ],
  },
  {
    id: 'tez',
    group: 'akademik',
    genre: 'diger',
    name: ['Akademik kitap / tez', 'Academic book / thesis'],
    desc: [
      'Önsöz, giriş, dört ana bölüm, sonuç, kaynakça, ekler.',
      'Preface, introduction, four main chapters, conclusion, references, appendices.',
    ],
    items: [
      ch('Önsöz', 'Preface'),
      ch('Giriş', 'Introduction'),
      ch('Birinci bölüm', 'Chapter one'),
      ch('İkinci bölüm', 'Chapter two'),
      ch('Üçüncü bölüm', 'Chapter three'),
      ch('Dördüncü bölüm', 'Chapter four'),
      ch('Sonuç', 'Conclusion'),
      ch('Kaynakça', 'References'),
      ch('Ekler', 'Appendices'),
    ],
  },
  {
    id: 'cocuk',
    group: 'diger',
    genre: 'diger',
    name: ['Çocuk resimli kitabı', "Children's picture book"],
    desc: ['On iki sayfa (açılım).', 'Twelve spreads.'],
    items: numbered('Sayfa', 'Page', 1, 12),
  },
  {
    id: 'oyun',
    group: 'diger',
    genre: 'diger',
    name: ['Oyun / senaryo', 'Play / screenplay'],
    desc: ['Üç perde, her birinde üç sahne.', 'Three acts, three scenes each.'],
    items: [
      part('I. Perde', 'Act I'),
      ...numbered('Sahne', 'Scene', 1, 3),
      part('II. Perde', 'Act II'),
      ...numbered('Sahne', 'Scene', 4, 6),
      part('III. Perde', 'Act III'),
      ...numbered('Sahne', 'Scene', 7, 9),
    ],
  },
];

export function templateById(id: string): BookTemplate | undefined {
  return TEMPLATES.find((t) => t.id === id);
}
