// Carries theme, language and text size from the settings to the page's root element.
import { isRtl } from '../../i18n/languages';
import type { Settings } from '../../model/types';

export function applyRootState(root: HTMLElement, settings: Settings): void {
  root.dataset.theme = settings.theme;
  root.lang = settings.lang;
  root.dir = isRtl(settings.lang) ? 'rtl' : 'ltr';
  root.style.setProperty('--doc-size', `${settings.fontSize}px`);
  root.style.setProperty('--c-bg', settings.customBg);
  root.style.setProperty('--c-ink', settings.customInk);
}

export function rootStateChanged(a: Settings, b: Settings): boolean {
  return (
    a.theme !== b.theme ||
    a.lang !== b.lang ||
    a.fontSize !== b.fontSize ||
    a.customBg !== b.customBg ||
    a.customInk !== b.customInk
  );
}
