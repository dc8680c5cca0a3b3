// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { downloadName, handOver } from './handOver';

describe('handing files to the downloads', () => {
  it('gives every file asked for in one task a click of its own, in a task of its own', async () => {
    const clicks: { name: string; task: number }[] = [];
    let task = 0;
    const tick = setInterval(() => task++, 0);
    const original = HTMLAnchorElement.prototype.click;
    URL.createObjectURL = () => 'blob:x';
    URL.revokeObjectURL = () => undefined;
    HTMLAnchorElement.prototype.click = function (this: HTMLAnchorElement) {
      clicks.push({ name: this.download, task });
    };
    try {
      for (const name of ['a.md', 'b.docx', 'c.epub']) handOver('x', name, 'text/plain');
      for (let i = 0; i < 50 && clicks.length < 3; i++) await new Promise((r) => setTimeout(r, 0));
    } finally {
      HTMLAnchorElement.prototype.click = original;
      clearInterval(tick);
    }
    expect(clicks.map((c) => c.name)).toEqual(['a.md', 'b.docx', 'c.epub']);
    expect(new Set(clicks.map((c) => c.task)).size).toBe(3);
  });

  it.each([
    ['My\nBook.epub', 'My Book.epub'],
    ['tab\there\r.md', 'tab here .md'],
    ['\n\u0000', 'download'],
  ])('names %j without control characters', (name, expected) => {
    expect(downloadName(name)).toBe(expected);
  });
});
