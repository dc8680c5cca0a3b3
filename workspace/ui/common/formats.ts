// Numbers and dates in the interface language's own style.

/** Ottoman has no locale data of its own; Turkish conventions serve it. */
function localeOf(lang: string): string {
  return lang === 'ota' ? 'tr' : lang;
}

export function formatCount(lang: string, value: number): string {
  return new Intl.NumberFormat(localeOf(lang)).format(value);
}

export function formatDayMonth(lang: string, time: number): string {
  return new Intl.DateTimeFormat(localeOf(lang), { day: 'numeric', month: 'short' }).format(new Date(time));
}
