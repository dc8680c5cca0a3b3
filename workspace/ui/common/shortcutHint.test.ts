import { describe, expect, it } from 'vitest';
import { chordText, isApplePlatform, withShortcut } from './shortcutHint';

describe('shortcut hints', () => {
  it.each([
    [{ platform: 'Linux x86_64', userAgent: 'Mozilla/5.0 (X11; Linux x86_64)' }, false],
    [{ platform: 'Win32', userAgent: 'Mozilla/5.0 (Windows NT 10.0)' }, false],
    [{ platform: 'MacIntel', userAgent: 'Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0)' }, true],
    [{ platform: '', userAgent: 'Mozilla/5.0 (iPad; CPU OS 17_0 like Mac OS X)' }, true],
  ])('%j is an Apple platform: %s', (nav, apple) => {
    expect(isApplePlatform(nav)).toBe(apple);
  });

  it.each([
    [{ key: 'B' }, false, 'Ctrl+B'],
    [{ key: 'L', shift: true }, false, 'Ctrl+Shift+L'],
    [{ key: '\\' }, false, 'Ctrl+\\'],
    [{ key: 'B' }, true, '⌘B'],
    [{ key: 'L', shift: true }, true, '⌘⇧L'],
  ])('%j reads %s on Apple %s', (chord, apple, text) => {
    expect(chordText(chord, apple)).toBe(text);
  });

  it('keeps the shortcut isolated so right-to-left labels do not mirror it', () => {
    expect(withShortcut('المكتبة', { key: 'L', shift: true }, false)).toBe('المكتبة \u2066(Ctrl+Shift+L)\u2069');
  });
});
