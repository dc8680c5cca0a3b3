import { describe, expect, it } from 'vitest';
import { NO_OVERLAYS, oneOverlay } from './narrowOverlays';

const sidebar = { ...NO_OVERLAYS, sidebarPinned: true };
const peek = { ...NO_OVERLAYS, sidebarPeek: true };
const panel = { ...NO_OVERLAYS, panel: 'stats' as const };
const both = { ...sidebar, panel: 'stats' as const };

describe('one overlay at a time on a narrow window', () => {
  it.each([
    ['the panel opened over the sidebar closes the sidebar', both, sidebar, { sidebarPinned: false, sidebarPeek: false }],
    ['the sidebar opened over the panel closes the panel', both, panel, { panel: null }],
    ['a peeking sidebar over the panel closes the panel', { ...peek, panel: 'stats' as const }, panel, { panel: null }],
    ['one overlay alone stays', sidebar, NO_OVERLAYS, null],
    ['the panel alone stays', panel, NO_OVERLAYS, null],
  ])('%s', (_name, now, before, change) => {
    expect(oneOverlay(now, before)).toEqual(change);
  });
});
