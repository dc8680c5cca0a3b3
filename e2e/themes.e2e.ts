import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { guestRecord, startApp, type App } from './harness';

let app: App;
let page: Page;
beforeAll(async () => {
  app = await startApp();
  page = await app.newPage({ locale: 'en-US', colorScheme: 'light' });
  await page.locator('#root > *').first().waitFor();
});
afterAll(() => app.close());

const THEMES = ['light', 'paper', 'sepia', 'pink', 'graphite', 'dark'] as const;
// One row per variable, one column per theme in the order above.
const PALETTE: Record<string, readonly string[]> = {
  '--bg': ['#faf9f6', '#fff', '#f5efdf', '#fcf2f5', '#1b1b1c', '#0a0f0b'],
  '--bg-sidebar': ['#f1f0eb', '#f7f7f5', '#eae2cf', '#f3e5ec', '#161617', '#111b14'],
  '--bg-bar': ['#faf9f6', '#fff', '#faf5e9', '#fff6f8', '#1b1b1c', '#0e1710'],
  '--bg-hover': ['#e0e9d9', '#efefec', '#e3d8ba', '#00000012', '#29292b', '#213124'],
  '--bg-card': ['#fff', '#fff', '#fffaf0', '#fffafd', '#202022', '#162219'],
  '--border': ['#dedfd6', '#e7e7e3', '#d9cdb5', '#e6cdd8', '#2e2e31', '#2a3b2c'],
  '--ink': ['#17291e', '#161616', '#3c3022', '#482b3c', '#ecebe8', '#eef2ec'],
  '--ink-body': ['#24372b', '#262626', '#4d4030', '#503845', '#d6d4cf', '#d9e2d5'],
  '--muted': ['#63735f', '#7a7a74', '#796a54', '#8b687d', '#8f8e8a', '#a0ae9a'],
  '--accent': ['#285943', '#2b2b2b', '#d4ba8c', '#dfb2c7', '#7ea6d8', '#a9cf9c'],
  '--accent-hover': ['#204a37', '#000', '#c8aa76', '#d49ab6', '#93b6e2', '#b9dcae'],
  '--accent-bg': ['#dcebd4', '#f0f0ed', '#e8d9bd', '#efd6e2', '#23303f', '#263c28'],
  '--accent-sel': ['#cfe3c5', '#dde6f2', '#e4d1ac', '#ecc5d7', '#2b3d52', '#304c31'],
  '--accent-ink': ['#376a37', '#1f1f1f', '#73592d', '#8c486a', '#93b6e2', '#a9cf9c'],
  '--on-accent': ['#fff', '#fff', '#30271b', '#3e2332', '#0e1825', '#142513'],
  '--quote': ['#d0d0d0', '#d0d0d0', '#cbb98e', '#00000040', '#d0d0d0', '#444'],
  '--logo': ['#7fb671', '#2b2b2b', '#7fb671', '#000', '#ecebe8', '#7fb671'],
};

/** The root variables and colour scheme under a theme, set as the workspace sets it. */
function underTheme(theme: string, extra: Record<string, string> = {}) {
  return page.evaluate(
    ({ theme, names, extra }) => {
      const root = document.documentElement;
      root.dataset.theme = theme;
      for (const [name, value] of Object.entries(extra)) root.style.setProperty(name, value);
      const style = getComputedStyle(root);
      return {
        vars: Object.fromEntries(names.map((n) => [n, style.getPropertyValue(n).trim()])),
        scheme: style.colorScheme,
      };
    },
    { theme, names: Object.keys(PALETTE), extra },
  );
}

/** An element's computed border colour as 0-255 channels, whichever notation the browser serialises. */
async function borderChannels(): Promise<number[]> {
  const text = await page.evaluate(() => {
    const probe = document.createElement('div');
    probe.style.border = '1px solid var(--border)';
    document.body.append(probe);
    const colour = getComputedStyle(probe).borderTopColor;
    probe.remove();
    return colour;
  });
  const srgb = /color\(srgb ([\d.]+) ([\d.]+) ([\d.]+)/.exec(text);
  if (srgb) return srgb.slice(1, 4).map((c) => Math.round(Number(c) * 255));
  return (/rgba?\((\d+), (\d+), (\d+)/.exec(text) ?? []).slice(1, 4).map(Number);
}

describe('page palettes', () => {
  it.each(THEMES.map((t, i) => [t, i] as const))('%s sets every variable of its palette', async (theme, column) => {
    const { vars } = await underTheme(theme);
    expect(vars).toEqual(Object.fromEntries(Object.entries(PALETTE).map(([name, values]) => [name, values[column]])));
  });

  it('declares the dark scheme for dark and graphite, the light one for paper, and none otherwise', async () => {
    const schemes: Record<string, string> = {};
    for (const theme of [...THEMES, 'custom']) schemes[theme] = (await underTheme(theme)).scheme;
    expect(schemes).toEqual({
      light: 'normal', paper: 'light', sepia: 'normal', pink: 'normal', graphite: 'dark', dark: 'dark', custom: 'normal',
    });
  });

  it('gives an unknown theme the light palette', async () => {
    expect((await underTheme('solarized')).vars['--bg']).toBe('#faf9f6');
  });
});

describe('custom palette', () => {
  it('mixes 20 % ink into the border: black ink on white gives a light grey', async () => {
    await underTheme('custom', { '--c-bg': '#ffffff', '--c-ink': '#000000' });
    expect(await borderChannels()).toEqual([204, 204, 204]);
  });

  it('takes background and ink straight from the two colours', async () => {
    const { vars } = await underTheme('custom', { '--c-bg': '#ffffff', '--c-ink': '#000000' });
    expect([vars['--bg'], vars['--ink'], vars['--on-accent']].map((v) => v.toLowerCase())).toEqual(['#ffffff', '#000000', '#ffffff']);
  });

  it('falls back to the ink for every mixed role where colours cannot be mixed', async () => {
    const fallback = await page.evaluate(() => {
      for (const sheet of Array.from(document.styleSheets)) {
        for (const rule of Array.from(sheet.cssRules)) {
          if (rule instanceof CSSStyleRule && rule.selectorText === ':root[data-theme="custom"]') {
            return ['--bg-hover', '--accent-bg', '--border', '--accent-sel', '--quote', '--accent-hover'].map((n) =>
              rule.style.getPropertyValue(n).trim(),
            );
          }
        }
      }
      return [];
    });
    expect(fallback).toEqual(Array(6).fill('var(--c-ink)'));
  });
});

describe('settings on the root element', () => {
  it('opens a workspace stored with the retired theme "night" in dark, with the text size from the settings', async () => {
    const fresh = await app.newPage({ locale: 'en-US', colorScheme: 'light' });
    await fresh.locator('#root > *').first().waitFor();
    await guestRecord(fresh, { books: [], activeBookId: null, settings: { theme: 'night', lang: 'en', fontSize: 24 } });
    await fresh.reload();
    await expect.poll(() => fresh.evaluate(() => document.documentElement.dataset.theme)).toBe('dark');
    const style = await fresh.evaluate(() => {
      const s = getComputedStyle(document.documentElement);
      return [s.getPropertyValue('--bg').trim(), s.getPropertyValue('--doc-size').trim(), s.colorScheme];
    });
    expect(style).toEqual(['#0a0f0b', '24px', 'dark']);
  });

  it('starts in dark on a platform that prefers a dark scheme', async () => {
    const dark = await app.newPage({ locale: 'en-US', colorScheme: 'dark' });
    await expect.poll(() => dark.evaluate(() => document.documentElement.dataset.theme)).toBe('dark');
  });
});
