// Words an export writes in a book's own language (Turkish).
import type { OutputWords } from '../outputWords';

export const words: OutputWords = {
  contents: 'İçindekiler',
  untitledBook: 'Adsız kitap',
  length: 'yaklaşık {words} kelime',
  chapter: '{n} Bölüm',
  numbers: ['Birinci', 'İkinci', 'Üçüncü', 'Dördüncü', 'Beşinci', 'Altıncı', 'Yedinci', 'Sekizinci', 'Dokuzuncu', 'Onuncu', 'On Birinci', 'On İkinci', 'On Üçüncü', 'On Dördüncü', 'On Beşinci', 'On Altıncı', 'On Yedinci', 'On Sekizinci', 'On Dokuzuncu', 'Yirminci'],
};
