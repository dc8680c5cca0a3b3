import { describe, expect, it } from 'vitest';
import { formatDateTime, formatTime } from './formats';

describe('times of day', () => {
  const nine = new Date(2026, 0, 1, 21, 5).getTime();
  it.each([
    ['ota', /^21[:.]05$/u],
    ['ku', /^21[:.]05$/u],
    ['tr', /^21[:.]05$/u],
    ['de', /^21[:.]05$/u],
  ])('in %s count to 24 without another language\'s day period', (lang, shape) => {
    expect(formatTime(lang, nine)).toMatch(shape);
    expect(formatTime(lang, nine)).not.toMatch(/AM|PM/u);
    expect(formatDateTime(lang, nine)).not.toMatch(/AM|PM/u);
  });
});
