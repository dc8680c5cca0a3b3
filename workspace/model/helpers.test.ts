import { describe, expect, it } from 'vitest';
import { displayTitle, guideHeading, needsUpload, newItem, pickActive, stripGuides, todayStamp, wordCount } from './helpers';
import type { BookItem } from './types';

const chapter = (body: string, extra: Partial<BookItem> = {}): BookItem => ({ ...newItem('chapter', '', body), ...extra });

describe('wordCount', () => {
  it.each([
    ['# Chapter one', 2],
    ['# The ordinary world', 3],
    ['<!-- only a guide -->', 0],
    ['', 0],
    ['   \n\t ', 0],
    ['one  two\nthree\u00a0four', 4],
    ['<!-- guide\nacross lines -->\n\nTwo words', 2],
    ['a <!-- x --> b', 2],
    ['日本語の文章です', 1],
    ['next\u0085line', 2],
    ['\u0085 framed \u0085', 1],
    ['zero\ufeffwidth', 1],
    ['\ufeff', 0],
    // As a reader of the page sees them.
    ['- a map\n* a knife\n+ rope', 5],
    ['1. one\n2) two\n1999. The year', 4],
    ['- [ ] open\n- [x] done', 2],
    ['> quoted words\n> > nested', 3],
    ['**bold** and _soft_ and ~~gone~~ and `code`', 7],
    ['** loose marks **', 2],
    ['* * *\n\n---\n\n| a | b |\n|---|---|', 2],
    ['See [the harbour map](https://example.org/a long) now', 5],
    ['![a picture of the sea](sea.png) After.', 1],
    ['Energy $E = mc^2$ holds.', 3],
    ['$$ \\int_0^1 x \\, dx $$', 1],
    ['It cost $5 and $10 then.', 6],
    ['Visit https://example.org today', 3],
  ])('%j counts %i', (body, words) => {
    expect(wordCount(body)).toBe(words);
  });
});

describe('stripGuides', () => {
  it('removes each comment with the line breaks after it, up to the nearest end', () => {
    expect(stripGuides('# T\n\n<!-- g -->\n\nText <!-- a --> b -->')).toBe('# T\n\nText  b -->');
  });
});

describe('displayTitle', () => {
  it.each([
    ['# Chapter one\n\ntext', 'Chapter one'],
    ['\n\n  ## *The* End ##  \nmore', 'The* End'],
    ['> - `quoted`', 'quoted'],
    ['# \n\n', 'Fallback'],
    ['', 'Fallback'],
    ['---', 'Fallback'],
  ])('%j shows %j', (body, shown) => {
    expect(displayTitle(chapter(body), 'Fallback')).toBe(shown);
  });

  it('names a part by its title, never by its body', () => {
    expect(displayTitle({ ...newItem('part', 'Part one'), body: '# x' }, 'New part')).toBe('Part one');
    expect(displayTitle(newItem('part', ''), 'New part')).toBe('New part');
  });

  it('ignores the title of a chapter-kind item', () => {
    expect(displayTitle(chapter('# Idea', { title: '__note__' }), 'x')).toBe('Idea');
  });
});

describe('small helpers', () => {
  it('guideHeading with and without a guide', () => {
    expect(guideHeading('Plan')).toBe('# Plan\n\n');
    expect(guideHeading('Plan', 'Say it.')).toBe('# Plan\n\n<!-- Say it. -->\n\n');
  });

  it('pickActive keeps a live chapter, else takes the first live chapter-kind item', () => {
    const part = newItem('part', 'P');
    const gone = chapter('# a', { trashed: 1 });
    const live = chapter('# b');
    expect(pickActive([part, gone, live], live.id)).toBe(live.id);
    expect(pickActive([part, gone, live], gone.id)).toBe(live.id);
    expect(pickActive([part, gone, live], part.id)).toBe(live.id);
    expect(pickActive([part, gone], gone.id)).toBe('');
  });

  it('needsUpload follows dirty when present, else the missing seq', () => {
    const base = chapter('');
    expect(needsUpload({ ...base, dirty: false, seq: undefined })).toBe(false);
    expect(needsUpload({ ...base, dirty: true, seq: 3 })).toBe(true);
    const { dirty: _d, ...clean } = base;
    expect(needsUpload({ ...clean, seq: 3 } as BookItem)).toBe(false);
    expect(needsUpload(clean as BookItem)).toBe(true);
  });

  it('todayStamp is the UTC date', () => {
    expect(todayStamp(Date.UTC(2026, 0, 1, 23, 59))).toBe('2026-01-01');
  });
});
