// The template dialog: every template by group, in the words of the interface
// language, which are fetched the first time the dialog opens.
import { ArrowRight, BookOpen, X } from 'lucide-react';
import { useEffect, useState } from 'react';
import { loadTemplateTexts, TEMPLATE_GROUPS, TEMPLATES, templateTexts, templateWords } from '../../model/templates';
import { libraryTexts } from '../i18n/screens/library';
import { screenTexts, translate } from '../../i18n/translate';
import { Modal } from '../common/Modal';
import { chooseTemplate } from './openSample';

/** The language's template words, drawn again when they arrive; `failed` when they cannot be fetched. */
function useTemplateTexts(lang: string) {
  const words = templateTexts(lang);
  const [, arrived] = useState(0);
  const [failed, setFailed] = useState<string | null>(null);
  useEffect(() => {
    if (words) return;
    let live = true;
    loadTemplateTexts(lang).then(
      () => live && arrived((n) => n + 1),
      () => live && setFailed(lang),
    );
    return () => {
      live = false;
    };
  }, [lang, words]);
  return { words, failed: failed === lang && !words };
}

export function TemplateDialog({ lang, onClose, returnFocus }: { lang: string; onClose(): void; returnFocus?: () => HTMLElement | null | undefined }) {
  const texts = screenTexts(lang, libraryTexts);
  const { words, failed } = useTemplateTexts(lang);
  const choose = (id: string) => {
    onClose();
    void chooseTemplate(id, lang);
  };
  return (
    <Modal label={translate(lang, 'newBookTitle')} className="template-dialog" onClose={onClose} returnFocus={returnFocus}>
      <header className="modal-head">
        <h2>{texts.template}</h2>
        <button type="button" className="icon-button" aria-label={translate(lang, 'close')} title={translate(lang, 'close')} onClick={onClose}>
          <X size={18} aria-hidden />
        </button>
      </header>
      <p className="modal-sub">{texts.templateSub}</p>
      {failed && <p role="alert">{translate(lang, 'failed')}</p>}
      {words && (
        <div className="template-groups">
          {TEMPLATE_GROUPS.map((group) => {
            const members = TEMPLATES.filter((t) => t.group === group);
            if (members.length === 0) return null;
            const name = words.catalogue.groups[group];
            return (
              <section key={group} className="template-group" aria-label={name}>
                <h3>{name}</h3>
                <div className="template-list">
                  {members.map((t) => {
                    const { name, desc } = templateWords(t, words);
                    return (
                      <button key={t.id} type="button" className="template-choice" data-template={t.id} onClick={() => choose(t.id)}>
                        <BookOpen className="template-sign" size={22} strokeWidth={1.5} aria-hidden />
                        <span className="template-text">
                          <strong>{name}</strong>
                          <span>{desc}</span>
                        </span>
                        <ArrowRight className="template-arrow flip-rtl" size={18} aria-hidden />
                      </button>
                    );
                  })}
                </div>
              </section>
            );
          })}
        </div>
      )}
    </Modal>
  );
}
