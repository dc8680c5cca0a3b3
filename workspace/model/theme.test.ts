import { describe, expect, it } from 'vitest';
import { contrastRatio, isLowContrast, largerFontSize, migrateTheme, nextTheme, smallerFontSize, THEME_IDS } from './theme';

describe('contrastRatio', () => {
  it.each([
    ['#F4F0FF', '#1C1530', 15.6],
    ['#777777', '#888888', 1.26],
    ['#000000', '#ffffff', 21],
    ['#ffffff', '#000000', 21],
    ['#123456', '#123456', 1],
  ])('%s on %s is about %s', (a, b, ratio) => {
    expect(contrastRatio(a, b)).toBeCloseTo(ratio, 1);
  });

  it('pads short colours on the right and gives no number for anything else', () => {
    expect(contrastRatio('#fff', '#fff000')).toBe(1);
    expect(contrastRatio('red', '#000000')).toBeNaN();
    expect(isLowContrast('red', '#000000')).toBe(false);
  });

  it('warns below 4.5', () => {
    expect([isLowContrast('#F4F0FF', '#1C1530'), isLowContrast('#777777', '#888888')]).toEqual([false, true]);
  });
});

describe('theme choice', () => {
  it('cycles through the seven and back, sending strangers to light', () => {
    let theme = 'sepia';
    for (let i = 0; i < 7; i++) theme = nextTheme(theme);
    expect(theme).toBe('sepia');
    expect([nextTheme('custom'), nextTheme('dark'), nextTheme('night'), nextTheme('')]).toEqual(['light', 'custom', 'light', 'light']);
    expect(THEME_IDS).toHaveLength(7);
  });

  it('maps the retired themes and keeps every other stored value', () => {
    expect(['green', 'night', 'paper', 'solarized'].map(migrateTheme)).toEqual(['light', 'dark', 'paper', 'solarized']);
  });
});

it('keeps the manuscript size between 14 and 30', () => {
  expect([smallerFontSize(14), smallerFontSize(20), largerFontSize(29), largerFontSize(30)]).toEqual([14, 19, 30, 30]);
});
