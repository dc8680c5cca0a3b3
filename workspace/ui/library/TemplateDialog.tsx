// The template dialog: every template by group; a template that a sample stands
// for opens a copy of that sample instead of a bare outline.
import { sampleBook } from '../../model/sampleBook';
import { ArrowRight, BookOpen, X } from 'lucide-react';
import { langIndex, sampleForTemplate, TEMPLATE_GROUPS, TEMPLATES } from '../../model/templates';
import { workspaceStore } from '../../model/workspace';
import { libraryTexts } from '../i18n/screens/library';
import { screenTexts, translate } from '../../i18n/translate';
import { Modal } from '../common/Modal';

export function chooseTemplate(id: string): void {
  const sample = sampleForTemplate(id);
  if (sample) workspaceStore.getState().addWholeBook(sampleBook(workspaceStore.getState(), sample));
  else workspaceStore.getState().addBook(id);
}

export function TemplateDialog({ lang, onClose, returnFocus }: { lang: string; onClose(): void; returnFocus?: () => HTMLElement | null | undefined }) {
  const texts = screenTexts(lang, libraryTexts);
  const x = langIndex(lang);
  const choose = (id: string) => {
    onClose();
    chooseTemplate(id);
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
      <div className="template-groups">
        {TEMPLATE_GROUPS.map((group) => {
          const members = TEMPLATES.filter((t) => t.group === group.key);
          if (members.length === 0) return null;
          return (
            <section key={group.key} className="template-group" aria-label={group.name[x]}>
              <h3>{group.name[x]}</h3>
              <div className="template-list">
                {members.map((t) => (
                  <button key={t.id} type="button" className="template-choice" data-template={t.id} onClick={() => choose(t.id)}>
                    <BookOpen className="template-sign" size={22} strokeWidth={1.5} aria-hidden />
                    <span className="template-text">
                      <strong>{t.name[x]}</strong>
                      <span>{t.desc[x]}</span>
                    </span>
                    <ArrowRight className="template-arrow flip-rtl" size={18} aria-hidden />
                  </button>
                ))}
              </div>
            </section>
          );
        })}
      </div>
    </Modal>
  );
}
