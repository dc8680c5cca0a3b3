import { describe, expect, it } from 'vitest';
import { takeFootnotes } from './footnoteText';

describe('footnote definitions', () => {
  it.each<[string, string, string, Record<string, string>]>([
    ['a one-line note', 'Text.[^1]\n\n[^1]: The note.', 'Text.[^1]\n', { '1': 'The note.' }],
    ['a note of two paragraphs, the second indented', 'A[^n]\n\n[^n]: One.\n\n    Two.\n\nAfter.', 'A[^n]\n\n\nAfter.', { n: 'One.\n\nTwo.' }],
    ['a lazy line carries on the note, a heading does not', '[^a]: One\ncarried on\n# Heading', '# Heading', { a: 'One\ncarried on' }],
    ['labels match in any letter case; the first definition wins', '[^X]: first\n\n[^x]: second', '', { x: 'first' }],
    ['a definition inside a code fence is code', '```\n[^1]: not a note\n```', '```\n[^1]: not a note\n```', {}],
    ['a label with a space is no label', '[^a b]: text', '[^a b]: text', {}],
  ])('%s', (_name, markdown, text, notes) => {
    const taken = takeFootnotes(markdown);
    expect(taken.text).toBe(text);
    expect(Object.fromEntries(taken.notes)).toEqual(notes);
  });
});
