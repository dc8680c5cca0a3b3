import { describe, expect, it } from 'vitest';
import { markdownToHtml } from './markdownToHtml';
import { capNesting, MAX_LINE_NESTING } from './nestingCap';

const depthOf = (html: string, tag: string) => html.split(`<${tag}>`).length - 1;

describe('capping nesting before conversion', () => {
  it.each([
    ['bullets', '- ', 'ul'],
    ['stars', '* ', 'ul'],
    ['numbers', '1. ', 'ol'],
    ['quotes', '> ', 'blockquote'],
  ])('a line of five thousand %s opens no more than the cap and keeps its text', (_name, marker, tag) => {
    const html = markdownToHtml(`${marker.repeat(5000)}x`);
    expect(depthOf(html, tag)).toBe(MAX_LINE_NESTING);
    expect(html).toContain('x');
  });

  it.each([
    ['ordinary nesting', '- a\n  - b\n    > c\n\n1. d\n'],
    ['a thematic break of many dashes', '- '.repeat(100)],
    ['code in a fence', '```\n' + '- '.repeat(100) + 'x\n```\n'],
    ['a line within the cap', '- '.repeat(MAX_LINE_NESTING) + 'x'],
  ])('leaves %s as written', (_name, markdown) => {
    expect(capNesting(markdown)).toBe(markdown);
  });

  it('turns the first marker past the cap into text', () => {
    expect(capNesting(`${'> '.repeat(MAX_LINE_NESTING)}> - 3. x`)).toBe(`${'> '.repeat(MAX_LINE_NESTING)}\\> - 3. x`);
    expect(capNesting(`${'1. '.repeat(MAX_LINE_NESTING)}12) x`)).toBe(`${'1. '.repeat(MAX_LINE_NESTING)}12\\) x`);
  });
});
