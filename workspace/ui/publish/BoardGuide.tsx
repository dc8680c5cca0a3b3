// The short guide to the editorial board under the export dialog.
import '../../../web/styles/publish.css';
import { ExternalLink } from 'lucide-react';
import { boardGuideTexts } from '../i18n/screens/boardGuide';
import { screenTexts } from '../../i18n/translate';
import { pluginUrl } from './links';

export function BoardGuide({ lang, codeHost }: { lang: string; codeHost?: string }) {
  const texts = screenTexts(lang, boardGuideTexts);
  return (
    <section className="board-guide">
      <h3>{texts.heading}</h3>
      <p>{texts.intro}</p>
      <ol>
        {texts.steps.map((step) => (
          <li key={step}>{step}</li>
        ))}
      </ol>
      <a className="button-link" href={pluginUrl(codeHost)} target="_blank" rel="noopener noreferrer">
        {texts.install}
        <ExternalLink size={14} aria-hidden />
      </a>
    </section>
  );
}
