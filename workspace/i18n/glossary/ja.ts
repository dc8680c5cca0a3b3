// The writing terms of Japanese: one word for each, in the interface and the templates alike.
import type { Glossary } from './terms';

export const glossary: Glossary = {
  book: ['本', '書'], // 書 in compounds: 本書, 教科書, 学術書
  part: '部',
  chapter: '章',
  scene: 'シーン', // a play's scenes are 場 (第一場), beside its acts
  act: '幕',
  draft: '下書き',
  manuscript: '原稿',
  note: 'メモ',
  summary: 'あらすじ',
  plan: '構成',
  outline: '構成',
  word: '語',
  guide: 'ガイド',
  template: 'テンプレート',
  version: 'バージョン',
  conflict: '対立',
  conflictCopy: '競合',
  title: ['タイトル', '書名'], // 書名 is a book's own title, タイトル a piece's or chapter's
  heading: '見出し',
  page: 'ページ',
  author: '著者', // the author of a sample work on its card is 作者
  reader: '読者',
  character: '登場人物', // 人物 for short
  protagonist: '主人公',
  place: '舞台', // 場所 for a place in general
  symbol: '象徴',
  timeline: '年表',
  preface: 'まえがき',
  introduction: 'はじめに',
  conclusion: '結論',
  references: '参考文献',
  appendix: '付録',
  glossary: '用語集',
  library: 'ライブラリ',
  sample: 'サンプル',
  novel: '長編小説',
  novella: '中編小説',
  shortStory: '短編小説',
  poem: '詩',
  essay: 'エッセイ',
  export: '書き出し',
  publish: '公開',
};
