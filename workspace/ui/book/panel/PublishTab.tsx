// The publish tab: exports (until they arrive, an honest note) and the editorial-board guide.
import { PLUGIN_PAGE } from '../../../deployment';
import { boardGuideTexts } from '../../i18n/screens/boardGuide';
import { bookWorkspaceTexts } from '../../i18n/screens/bookWorkspace';
import { pickScreenTable, screenTexts } from '../../i18n/translate';

export function PublishTab({ lang }: { lang: string }) {
  const guide = screenTexts(lang, boardGuideTexts);
  // The guide speaks Turkish or English only; in another language it keeps its own direction.
  const guideLang = pickScreenTable(lang, boardGuideTexts);
  const own = guideLang === lang ? {} : { lang: guideLang, dir: 'ltr' as const };
  return (
    <section className="panel-tab publish-tab">
      <p className="hint">{screenTexts(lang, bookWorkspaceTexts).exportSoon}</p>
      <div {...own}>
        <h2>{guide.heading}</h2>
        <p>{guide.intro}</p>
        <ol>
          {guide.steps.map((step) => (
            <li key={step}>{step}</li>
          ))}
        </ol>
        <a className="button-link" href={PLUGIN_PAGE} target="_blank" rel="noopener noreferrer">
          {guide.install}
        </a>
      </div>
    </section>
  );
}
