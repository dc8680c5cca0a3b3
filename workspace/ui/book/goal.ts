// Figures of the goal tab.
const WORDS_PER_MINUTE = 230;

export function goalPercent(words: number, goal: number): number {
  return Math.min(100, Math.round((100 * words) / Math.max(1, goal)));
}

export function readingMinutes(words: number): number {
  return Math.max(1, Math.round(words / WORDS_PER_MINUTE));
}

/** An answer to the goal prompt that reads as a positive number, rounded; anything else is no answer. */
export function parseGoal(answer: string | null): number | null {
  if (answer === null || answer.trim() === '') return null;
  const value = Number(answer.trim());
  return Number.isFinite(value) && value > 0 ? Math.round(value) : null;
}

/** A version's preview: white space runs made single, the first 140 characters, and always an ellipsis. */
export function versionPreview(body: string): string {
  return `${body.replace(/\s+/gu, ' ').slice(0, 140)}…`;
}
