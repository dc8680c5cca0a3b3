// Words an export writes in a book's own language (Russian).
import type { OutputWords } from '../outputWords';

export const words: OutputWords = {
  contents: 'Содержание',
  untitledBook: 'Книга без названия',
  length: 'около {words} слов',
  chapter: 'Глава {n}',
  numbers: ['первая', 'вторая', 'третья', 'четвёртая', 'пятая', 'шестая', 'седьмая', 'восьмая', 'девятая', 'десятая', 'одиннадцатая', 'двенадцатая', 'тринадцатая', 'четырнадцатая', 'пятнадцатая', 'шестнадцатая', 'семнадцатая', 'восемнадцатая', 'девятнадцатая', 'двадцатая'],
};
