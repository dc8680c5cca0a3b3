// Numbers and dates in the interface language's own style.

/** Ottoman has no locale data of its own; Turkish conventions serve it. */
export function localeOf(lang: string): string {
  return lang === 'ota' ? 'tr' : lang;
}

// Making a number format is far dearer than using one: an outline of thousands
// of rows formats a count on each, so one format per language is kept.
const counts = new Map<string, Intl.NumberFormat>();

export function formatCount(lang: string, value: number): string {
  let format = counts.get(lang);
  if (!format) {
    format = new Intl.NumberFormat(localeOf(lang));
    counts.set(lang, format);
  }
  return format.format(value);
}

export function formatDayMonth(lang: string, time: number): string {
  return new Intl.DateTimeFormat(localeOf(lang), { day: 'numeric', month: 'short' }).format(new Date(time));
}

/**
 * Hours in the language's own way; a language the platform has no clock
 * conventions for counts to 24, rather than borrowing another's "AM".
 */
function clock(lang: string): Intl.DateTimeFormatOptions {
  const locale = localeOf(lang);
  const known = Intl.DateTimeFormat.supportedLocalesOf([locale]).length > 0;
  return known ? { hour: '2-digit', minute: '2-digit' } : { hour: '2-digit', minute: '2-digit', hourCycle: 'h23' };
}

/** Day, abbreviated month, two-digit hour and minute. */
export function formatDayTime(lang: string, time: number): string {
  return new Intl.DateTimeFormat(localeOf(lang), { day: 'numeric', month: 'short', ...clock(lang) }).format(new Date(time));
}

/** Day, month and year, with the hour and minute. */
export function formatDateTime(lang: string, time: number): string {
  return new Intl.DateTimeFormat(localeOf(lang), { dateStyle: 'medium' }).format(new Date(time)) + ' ' + formatTime(lang, time);
}

/** Two-digit hour and minute. */
export function formatTime(lang: string, time: number): string {
  return new Intl.DateTimeFormat(localeOf(lang), clock(lang)).format(new Date(time));
}
