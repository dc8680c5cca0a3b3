// @vitest-environment jsdom
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, describe, expect, it } from 'vitest';
import { UI_LANGUAGES } from '../../i18n/languages';
import { loadTemplateTexts, TEMPLATE_GROUPS, TEMPLATES, templateLanguages, templateWords } from '../../model/templates';
import { TemplateDialog } from './TemplateDialog';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let root: Root | undefined;
afterEach(() => {
  act(() => root?.unmount());
  document.body.innerHTML = '';
});

async function open(lang: string): Promise<HTMLElement> {
  const host = document.body.appendChild(document.createElement('div'));
  root = createRoot(host);
  act(() => root!.render(<TemplateDialog lang={lang} onClose={() => {}} />));
  await act(async () => void (await loadTemplateTexts(lang)));
  return host;
}

const shown = (host: HTMLElement) =>
  Array.from(host.querySelectorAll<HTMLElement>('[data-template]')).map((b) => [b.dataset.template, b.querySelector('strong')!.textContent]);

describe.each(UI_LANGUAGES.map((l) => l.code))('the template dialog in %s', (lang) => {
  it('lists every template by its name in the language, group by group', async () => {
    expect(templateLanguages()).toContain(lang);
    const host = await open(lang);
    const texts = await loadTemplateTexts(lang);
    const english = await loadTemplateTexts('en');
    const names = TEMPLATES.map((t) => [t.id, templateWords(t, texts).name]);
    expect(shown(host).sort()).toEqual(names.sort());
    expect(Array.from(host.querySelectorAll('h3'), (h) => h.textContent)).toEqual(TEMPLATE_GROUPS.map((g) => texts.catalogue.groups[g]));
    // Every name a writer reads is the language's own (a few, like "Novella", may be spelt alike).
    const same = TEMPLATES.filter((t) => lang !== 'en' && templateWords(t, texts).name === templateWords(t, english).name);
    expect(same.length).toBeLessThanOrEqual(1);
  });
});
