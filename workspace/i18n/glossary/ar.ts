// The writing terms of Arabic: one word for each, in the interface and the templates alike.
import type { Glossary } from './terms';

export const glossary: Glossary = {
  book: ['كتاب', 'كتب'],
  part: ['جزء', 'أجزاء'],
  chapter: ['فصل', 'فصول'],
  scene: ['مشهد', 'مشاهد'],
  act: ['فصل', 'فصول'], // the theatre's own word: a play of three فصول
  draft: ['مسودة', 'مسودات', 'مسودت'], // مسودتك: the ta of مسودة before a suffix
  manuscript: ['مخطوطة', 'مخطوطت'],
  note: ['ملاحظة', 'ملاحظات'],
  summary: 'ملخص',
  plan: 'خطة',
  outline: 'خطة', // the plan of chapters: خطة الفصول
  word: ['كلمة', 'كلمات'],
  guide: ['إرشاد', 'إرشادات'],
  template: 'قالب',
  version: ['نسخة', 'نسخ'],
  conflict: 'صراع',
  conflictCopy: 'متعارضة', // نسخة متعارضة
  title: 'عنوان',
  heading: 'عنوان',
  page: ['صفحة', 'صفحات'],
  author: 'المؤلف',
  reader: ['قارئ', 'قرّاء'],
  character: ['شخصية', 'شخصيات'],
  protagonist: 'البطل',
  place: ['مكان', 'أماكن'],
  symbol: ['رمز', 'رموز'],
  timeline: 'التسلسل الزمني',
  preface: 'مقدمة',
  introduction: 'مدخل',
  conclusion: 'خاتمة',
  references: 'مراجع',
  appendix: ['ملحق', 'ملاحق'],
  glossary: 'مسرد',
  library: 'المكتبة',
  sample: 'نموذج',
  novel: 'رواية',
  novella: 'رواية قصيرة',
  shortStory: 'قصة قصيرة',
  poem: ['قصيدة', 'قصائد'],
  essay: ['مقالة', 'مقالات'],
  export: 'تصدير',
  publish: 'نشر',
};
