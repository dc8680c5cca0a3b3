// The foldable sample library: each card opens an editable copy of a sample work.
import { useEffect, useState } from 'react';
import { loadTemplateTexts, SAMPLES, sampleAuthorLine, type SampleWork } from '../../model/templates';
import { libraryTexts } from '../i18n/screens/library';
import { screenTexts } from '../../i18n/translate';
import { SampleSign } from '../common/pictures';
import { openSampleCopy } from './openSample';

function SampleCard({ lang, sample, index }: { lang: string; sample: SampleWork; index: number }) {
  const texts = screenTexts(lang, libraryTexts);
  const author = sampleAuthorLine(sample, texts.kinds);
  return (
    <article className={`sample-card sample-${index}`} lang="tr">
      <button type="button" className="sample-open" onClick={() => void openSampleCopy(sample, lang)}>
        <span className="sample-cover">
          <span className="sample-label" lang={lang}>
            {texts.sample}
          </span>
          <span className="sample-title" dir="auto">{sample.title}</span>
          <SampleSign id={sample.id} />
          <span className="sample-author" dir="auto" lang={sample.kind ? lang : undefined}>
            {author}
          </span>
        </span>
        <span className="sample-call" lang={lang}>
          {texts.copy} <span className="flip-rtl" aria-hidden>→</span>
        </span>
      </button>
      <p className="sample-credit">
        <bdi>{author}</bdi>
        {sample.source && (
          <>
            {' · '}
            <a href={sample.source} target="_blank" rel="noopener noreferrer" lang={lang}>
              {texts.source}
            </a>
          </>
        )}
      </p>
    </article>
  );
}

export function SampleSection({ lang, startOpen }: { lang: string; startOpen: boolean }) {
  const texts = screenTexts(lang, libraryTexts);
  // Only the first value counts: adding a book later does not snap the section shut.
  const [open, setOpen] = useState(startOpen);
  // A copy's outline and notes are Turkish: have those words at hand before a card is pressed.
  useEffect(() => {
    if (open) loadTemplateTexts('tr').catch(() => undefined);
  }, [open]);
  return (
    <section className="samples" aria-labelledby="samples-heading">
      <button type="button" className="fold-head" aria-expanded={open} aria-controls="sample-grid" onClick={() => setOpen(!open)}>
        <h2 id="samples-heading" className="section-heading">
          {texts.examples}
          <span className="fold-mark" aria-hidden>
            {' ›'}
          </span>
        </h2>
        <span className="fold-intro">{texts.exampleIntro}</span>
      </button>
      <div id="sample-grid" className="sample-grid" hidden={!open}>
        {SAMPLES.map((sample, index) => (
          <SampleCard key={sample.id} lang={lang} sample={sample} index={index} />
        ))}
      </div>
    </section>
  );
}
