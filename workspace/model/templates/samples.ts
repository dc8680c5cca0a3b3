// The sample works of the library, in the order the library shows them.
import { GUEST_AUTHOR, MODEL_AUTHOR, SOURCES } from './credits';
import { BAVUL_BODY, MERCEDES_BODY } from './stories';

/** What a sample is beside its author's name; the library names the kind in the interface language. */
export type SampleKind = 'model' | 'textbook' | 'nonfiction' | 'article';

export interface SampleWork {
  id: string;
  title: string;
  /** Who wrote it; the line under the title adds the kind. */
  author: string;
  kind?: SampleKind;
  source?: string;
  template?: string;
  /** The Markdown text of the copy's first chapter. */
  body: string;
}

const GUIDE_PAGE_END = 'Bu sayfa rehberdir; yayıma hazırlanırken silebilirsin.';
const page = (lines: string[]) => lines.join('\n\n');

export const SAMPLES: readonly SampleWork[] = [
  { id: 'bavul', title: 'Bavul', author: GUEST_AUTHOR, source: SOURCES.bavul, body: BAVUL_BODY },
  { id: 'mercedes', title: 'Yeşil Mercedes', author: GUEST_AUTHOR, source: SOURCES.mercedes, body: MERCEDES_BODY },
  {
    id: 'wayfarer',
    title: 'Yolcunun Yedi Merhalesi',
    author: MODEL_AUTHOR.name,
    kind: 'model',
    source: SOURCES.wayfarer,
    template: 'roman-yedi-merhale',
    body: page([
      '# Yolcunun Yedi Merhalesi',
      `${MODEL_AUTHOR.genitive} yedi merhaleli anlatı modeli, bir hikâyeyi kahramanının derdi üzerinden okur. Merhaleler şunlardır: Çağrı, Kılavuz, Eşik, Sınav, Uyanış, Ödül ve Dönüş. Yolcu bir dertle yola çıkar, yolda sınanır ve evine değişmiş olarak döner.`,
      'Bu kitapta her merhale için bir bölüm bulacaksın. Merhaleler bir kontrol listesi değildir: sıraları bağlayıcı değildir, eksik kalan bir merhale de kusur sayılmaz. Hikâyen başka bir yol istiyorsa o yolu izle.',
      `[Modeli ve örneklerini blog yazısında keşfet](${SOURCES.wayfarer})`,
      GUIDE_PAGE_END,
    ]),
  },
  {
    id: 'textbook',
    title: 'Hikâye Yazmaya Giriş',
    author: 'Tomewright',
    kind: 'textbook',
    template: 'ders-kitabi',
    body: page([
      '# Hikâye Yazmaya Giriş',
      'Bu örnek, bir ders kitabının iskeletini gösterir: üniteler, her ünitenin kazanımları, konu anlatımı, örnekler ve değerlendirme. Her bölümün başında o kısmın ne işe yaradığını anlatan kısa bir rehber var; rehberler dışa aktarıma girmez.',
      'Kendi dersine göre üniteleri çoğalt, adlarını değiştir. Önce öğrencinin ünite sonunda neyi yapabileceğini yaz, konu anlatımını ona göre kur.',
      GUIDE_PAGE_END,
    ]),
  },
  {
    id: 'guide',
    title: 'Her Sabah Bir Sayfa',
    author: 'Tomewright',
    kind: 'nonfiction',
    template: 'rehber',
    body: page([
      '# Her Sabah Bir Sayfa',
      'Bu örnek, okura bir şey öğreten ya da bir alışkanlık kazandıran kurgu dışı bir kitabın yapısını gösterir: giriş, sorun, yöntem, uygulama ve sonuç.',
      'İyi bir rehber kitap okurun sorusuyla başlar ve kitap kapandığında atılabilecek ilk adımla biter. Her bölümdeki kısa rehberler bu yolu tarif eder.',
      GUIDE_PAGE_END,
    ]),
  },
  {
    id: 'article',
    title: 'Sessiz Okumanın Kısa Tarihi',
    author: 'Tomewright',
    kind: 'article',
    template: 'makale',
    body: page([
      '# Sessiz Okumanın Kısa Tarihi',
      'Bu örnek, hakemli bir dergiye ya da bir tez bölümüne hazırlanan akademik makalenin bölümlerini gösterir: özet, giriş, kuramsal çerçeve, yöntem, bulgular, tartışma, sonuç ve kaynakça.',
      'Her bölümdeki kısa rehber, o bölümün okura ne vermesi gerektiğini anlatır. Atıf biçimini en baştan seç ve kaynakçayı yazdıkça güncelle.',
      GUIDE_PAGE_END,
    ]),
  },
];

export function sampleById(id: string): SampleWork | undefined {
  return SAMPLES.find((s) => s.id === id);
}

/** The sample that stands in for a template when the writer picks that template. */
export function sampleForTemplate(templateId: string): SampleWork | undefined {
  return SAMPLES.find((s) => s.template === templateId);
}

/** The line under a sample's title: its author and, for a teaching sample, what kind it is. */
export function sampleAuthorLine(sample: SampleWork, kinds: Readonly<Record<SampleKind, string>>): string {
  return sample.kind ? `${sample.author} · ${kinds[sample.kind]}` : sample.author;
}
