import { describe, expect, it } from 'vitest';
import { markdownToHtml } from './markdownToHtml';
import { capNesting, MAX_NESTING } from './nestingCap';

const depthOf = (html: string, tag: string) => html.split(`<${tag}>`).length - 1;

describe('capping nesting before conversion', () => {
  it.each([
    ['bullets', '- ', 'ul'],
    ['stars', '* ', 'ul'],
    ['numbers', '1. ', 'ol'],
    ['quotes', '> ', 'blockquote'],
  ])('a line of five thousand %s opens no more than the cap and keeps its text', (_name, marker, tag) => {
    const html = markdownToHtml(`${marker.repeat(5000)}x`);
    expect(depthOf(html, tag)).toBe(MAX_NESTING);
    expect(html).toContain('x');
  });

  it.each([
    ['ordinary nesting', '- a\n  - b\n    > c\n\n1. d\n'],
    ['a thematic break of many dashes', '- '.repeat(100)],
    ['code in a fence', '```\n' + '- '.repeat(100) + 'x\n```\n'],
    ['a line within the cap', '- '.repeat(MAX_NESTING) + 'x'],
  ])('leaves %s as written', (_name, markdown) => {
    expect(capNesting(markdown)).toBe(markdown);
  });

  it('turns the first marker past the cap into text', () => {
    expect(capNesting(`${'> '.repeat(MAX_NESTING)}> - 3. x`)).toBe(`${'> '.repeat(MAX_NESTING)}\\> - 3. x`);
    expect(capNesting(`${'1. '.repeat(MAX_NESTING)}12) x`)).toBe(`${'1. '.repeat(MAX_NESTING)}12\\) x`);
  });

  it.each([
    ['lists indented a level per line', (n: number) => `${'  '.repeat(n)}- ${n}`, 'ul'],
    ['numbers indented a level per line', (n: number) => `${'   '.repeat(n)}1. ${n}`, 'ol'],
    ['quotes deepened a level per line', (n: number) => `${'> '.repeat(n + 1)}${n}`, 'blockquote'],
    ['lists inside quotes', (n: number) => `> ${'  '.repeat(n)}- ${n}`, 'ul'],
    ['lists with a lazy line between levels', (n: number) => (n % 2 ? `${'  '.repeat((n - 1) / 2)}- ${n}` : 'lazy'), 'ul'],
  ])('%s open no more than the cap, counted across lines, and every line keeps its text', (_name, line, tag) => {
    const markdown = Array.from({ length: 200 }, (_, n) => line(n)).join('\n');
    const html = markdownToHtml(markdown);
    expect(depthOf(html, tag)).toBeLessThanOrEqual(MAX_NESTING);
    expect(html).toContain('199');
  });

  it('a fence inside a list does not hide the nesting after it', () => {
    const markdown = '- a\n  ```\n' + Array.from({ length: 200 }, (_, n) => `${'  '.repeat(n)}- ${n}`).join('\n');
    expect(depthOf(markdownToHtml(markdown), 'ul')).toBeLessThanOrEqual(MAX_NESTING + 1);
  });

  it('ordinary nesting over lines is left as written, tabs and all', () => {
    const markdown = '- a\n\t- b\n\t\t- c\n\n> q\n> - r\n>   - s\n\n  text\n';
    expect(capNesting(markdown)).toBe(markdown);
  });
});
