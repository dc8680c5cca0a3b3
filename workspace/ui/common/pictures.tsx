// The library's drawings: the wordmark, the drawn suitcase and road, and the
// signs for genres and samples. Lines follow currentColor so every theme suits them.
import { BookBookmark, BookOpen, Compass, Feather, FlaskConical, GraduationCap, Lightbulb, NotebookPen, Scroll } from 'lucide-react';

const WORDMARK_RATIO = 216.04 / 40.16;
const WORDMARK_HEIGHT = 31;

export function Wordmark() {
  return (
    <svg
      className="wordmark"
      role="img"
      aria-label="Tomewright"
      direction="ltr"
      viewBox="0 0 216.04 40.16"
      height={WORDMARK_HEIGHT}
      width={WORDMARK_HEIGHT * WORDMARK_RATIO}
    >
      <g fill="none" stroke="var(--logo, currentColor)" strokeWidth="2.4" strokeLinecap="round" strokeLinejoin="round">
        <path d="M5 9.5c5-2.6 10.2-2.6 15 0v23.5c-4.8-2.6-10-2.6-15 0z" />
        <path d="M20 9.5c4.8-2.6 10-2.6 15 0v23.5c-5-2.6-10.2-2.6-15 0" />
        <path d="M31.5 3.5 22.4 20.6" strokeWidth="2" />
      </g>
      <text x="44" y="29.5" fill="currentColor" fontFamily="Charter, 'Bitstream Charter', Georgia, serif" fontSize="27" fontWeight="600" letterSpacing="-0.4">
        Tomewright
      </text>
    </svg>
  );
}

export function GenreSign({ genre }: { genre: string | undefined }) {
  const props = { size: 44, strokeWidth: 1.4, 'aria-hidden': true } as const;
  if (genre === 'novella') return <Feather {...props} />;
  if (genre === 'hikaye') return <Scroll {...props} />;
  if (genre === 'diger') return <NotebookPen {...props} />;
  return <BookBookmark {...props} />;
}

export function Suitcase() {
  return (
    <svg className="sample-drawing" viewBox="0 0 96 80" aria-hidden="true">
      <g fill="none" stroke="currentColor" strokeWidth="2.4" strokeLinecap="round" strokeLinejoin="round">
        <path d="M37 20v-7a4 4 0 0 1 4-4h14a4 4 0 0 1 4 4v7" />
        <rect x="12" y="20" width="72" height="48" rx="7" fill="currentColor" fillOpacity="0.12" />
        <path d="M12 36h72" />
        <path d="M28 20v48M68 20v48" />
        <rect x="42" y="31" width="12" height="10" rx="2" fill="currentColor" fillOpacity="0.3" />
        <path d="M20 72v3M76 72v3" />
        <path d="M73 50l5 5M73 56l5-5" strokeWidth="1.6" opacity="0.6" />
      </g>
    </svg>
  );
}

export function Road() {
  return (
    <svg className="sample-drawing" viewBox="0 0 96 80" aria-hidden="true">
      <g fill="none" stroke="currentColor" strokeLinecap="round" strokeLinejoin="round">
        <circle cx="72" cy="18" r="7" strokeWidth="2" fill="currentColor" fillOpacity="0.18" />
        <path d="M4 44c14-8 26-10 40-6s28 4 48-4" strokeWidth="2" opacity="0.55" />
        <path d="M40 44 10 78M56 44l30 34" strokeWidth="2.4" />
        <path d="M48 48v5M48 59v7M48 72v6" strokeWidth="2.4" />
        <path d="M40 44h16" strokeWidth="2" opacity="0.7" />
      </g>
    </svg>
  );
}

export function SampleSign({ id }: { id: string }) {
  if (id === 'bavul') return <Suitcase />;
  if (id === 'mercedes') return <Road />;
  const props = { size: 46, strokeWidth: 1.4, 'aria-hidden': true, className: 'sample-drawing' } as const;
  if (id === 'wayfarer') return <Compass {...props} />;
  if (id === 'textbook') return <GraduationCap {...props} />;
  if (id === 'guide') return <Lightbulb {...props} />;
  if (id === 'article') return <FlaskConical {...props} />;
  return <BookOpen {...props} />;
}
