// Words an export writes in a book's own language (Japanese).
import type { OutputWords } from '../outputWords';

export const words: OutputWords = {
  contents: '目次',
  untitledBook: '無題の本',
  length: '約 {words} 語',
  chapter: '第{n}章',
  numbers: ['一', '二', '三', '四', '五', '六', '七', '八', '九', '十', '十一', '十二', '十三', '十四', '十五', '十六', '十七', '十八', '十九', '二十'],
};
