// Colour themes: their order, swatch previews, the custom-colour contrast check
// and the bounds of the manuscript text size.
import type { ThemeId } from './types';

/** The order of the swatch row and of the library's theme cycle. */
export const THEME_IDS: readonly ThemeId[] = ['light', 'paper', 'sepia', 'pink', 'graphite', 'dark', 'custom'];

/** The next theme of the cycle; anything unknown starts over at `light`. */
export function nextTheme(theme: string): ThemeId {
  const at = THEME_IDS.indexOf(theme as ThemeId);
  return at < 0 ? 'light' : THEME_IDS[(at + 1) % THEME_IDS.length];
}

/** Two themes were retired; stored workspaces that still name them get their successors. */
export const RETIRED_THEMES: Readonly<Record<string, ThemeId>> = { green: 'light', night: 'dark' };

export function migrateTheme(theme: string): string {
  return RETIRED_THEMES[theme] ?? theme;
}

export interface Swatch {
  bg: string;
  ink: string;
}

/**
 * The preview colours of the swatches are their own table: they differ slightly
 * from the page palettes so that neighbouring swatches stay distinguishable.
 * `custom` has no entry because it previews the user's own two colours.
 */
export const SWATCHES: Readonly<Record<Exclude<ThemeId, 'custom'>, Swatch>> = {
  light: { bg: '#f4f7f0', ink: '#17291e' },
  paper: { bg: '#ffffff', ink: '#161616' },
  sepia: { bg: '#f6efdc', ink: '#3a2e1c' },
  pink: { bg: '#FFF1FA', ink: '#000000' },
  graphite: { bg: '#1b1b1c', ink: '#ecebe8' },
  dark: { bg: '#0a0f0b', ink: '#eef2ec' },
};

export function swatchColours(theme: ThemeId, settings: { customBg: string; customInk: string }): Swatch {
  return theme === 'custom' ? { bg: settings.customBg, ink: settings.customInk } : SWATCHES[theme];
}

function channel(byte: number): number {
  const c = byte / 255;
  return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
}

/** Relative luminance of "#rrggbb"; short texts are padded on the right, so "#fff" reads as #fff000. */
function luminance(colour: string): number {
  const hex = colour.replace('#', '').padEnd(6, '0').slice(0, 6);
  if (!/^[0-9a-f]{6}$/i.test(hex)) return NaN;
  const value = parseInt(hex, 16);
  return 0.2126 * channel((value >> 16) & 255) + 0.7152 * channel((value >> 8) & 255) + 0.0722 * channel(value & 255);
}

/** The WCAG 2.0 contrast ratio of two colours; NaN when either is not a hexadecimal colour. */
export function contrastRatio(a: string, b: string): number {
  const la = luminance(a);
  const lb = luminance(b);
  return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05);
}

export const MIN_CONTRAST = 4.5;

/** Whether the custom colours deserve the low-contrast warning; unreadable colours get none. */
export function isLowContrast(bg: string, ink: string): boolean {
  return contrastRatio(bg, ink) < MIN_CONTRAST;
}

export const FONT_SIZE_MIN = 14;
export const FONT_SIZE_MAX = 30;

export function smallerFontSize(size: number): number {
  return Math.max(FONT_SIZE_MIN, size - 1);
}

export function largerFontSize(size: number): number {
  return Math.min(FONT_SIZE_MAX, size + 1);
}
