// Which CommonMark converter the exports use was settled by running the CommonMark
// examples through the candidates; the run is kept so a dependency update that
// breaks conformance shows here.
import { tests as examples } from 'commonmark-spec';
import MarkdownIt from 'markdown-it';
import { Marked } from 'marked';
import { describe, expect, it } from 'vitest';
import { commonMarkToHtml, markdownToHtml } from './markdownToHtml';

type Convert = (markdown: string) => string;

const candidates: Record<string, Convert> = {
  micromark: (text) => commonMarkToHtml(text, { allowDangerousProtocol: true }),
  'markdown-it': (() => {
    const md = new MarkdownIt('commonmark', { html: true });
    return (text: string) => md.render(text);
  })(),
  marked: (() => {
    const marked = new Marked({ gfm: false, breaks: false, async: false });
    return (text: string) => marked.parse(text) as string;
  })(),
};

/** The examples' own comparison ignores only line feeds around block tags and a trailing line feed. */
const normalise = (html: string) => html.replace(/\n(?=<)|(?<=>)\n/g, '').trim();

/** The examples write tabs as "→". */
const withTabs = examples.map((e) => ({ ...e, markdown: e.markdown.replace(/→/g, '\t'), html: e.html.replace(/→/g, '\t') }));

function passCount(convert: Convert): number {
  let passed = 0;
  for (const example of withTabs) {
    try {
      if (normalise(convert(example.markdown)) === normalise(example.html)) passed++;
    } catch {
      // A converter that throws fails the example.
    }
  }
  return passed;
}

describe('CommonMark conformance of the candidate converters', () => {
  it('passes every example with the converter the exports use', () => {
    const counts = Object.fromEntries(Object.entries(candidates).map(([name, convert]) => [name, passCount(convert)]));
    console.log(`CommonMark ${examples.length} examples passed:`, counts);
    expect(counts.micromark).toBe(examples.length);
    expect(Math.max(...Object.values(counts))).toBe(counts.micromark);
  });

  it('keeps the CommonMark results with the GitHub extensions on, bar their own syntax and unsafe link schemes', () => {
    // Bare addresses, "~~" and "|" are where the extensions change the examples.
    const affected = withTabs.filter((e) => /www\.|https?:\/\/|@|~~|\|/.test(e.markdown));
    const others = withTabs.filter((e) => !affected.includes(e));
    const failing = others.filter((e) => normalise(markdownToHtml(e.markdown)) !== normalise(e.html));
    // Addresses with schemes other than the web's and mail's are emptied, a safety the product keeps.
    const withoutAddresses = (html: string) => normalise(html).replace(/href="[^"]*"/g, 'href');
    expect(failing.map((e) => e.number)).toEqual([500, 598, 599, 601]);
    for (const e of failing) expect(withoutAddresses(markdownToHtml(e.markdown))).toBe(withoutAddresses(e.html));
  });
});
