// Words an export writes in a book's own language (Kurmanji).
import type { OutputWords } from '../outputWords';

export const words: OutputWords = {
  contents: 'Naverok',
  untitledBook: 'Pirtûka bênav',
  length: 'nêzîkî {words} peyv',
  chapter: 'Beşa {n}',
  numbers: ['yekem', 'duyem', 'sêyem', 'çarem', 'pêncem', 'şeşem', 'heftem', 'heştem', 'nehem', 'dehem', 'yazdehem', 'diwazdehem', 'sêzdehem', 'çardehem', 'panzdehem', 'şanzdehem', 'hevdehem', 'hejdehem', 'nozdehem', 'bîstem'],
};
