// A chapter's word target: a whole number of words from 1 up to a bound far
// beyond any chapter (a long novel is a few hundred thousand words), so a
// damaged or hostile value from elsewhere cannot pass for one.
export const MAX_CHAPTER_TARGET = 1_000_000;

/** The target a value holds, or undefined when it holds none. */
export function chapterTarget(value: unknown): number | undefined {
  return typeof value === 'number' && Number.isInteger(value) && value >= 1 && value <= MAX_CHAPTER_TARGET ? value : undefined;
}

/**
 * What the writer's answer to the target question asks for: a number of
 * words, null to take the target away (an empty answer or 0), or undefined
 * when it reads as neither and nothing should change.
 */
export function targetAnswer(answer: string | null): number | null | undefined {
  if (answer === null) return undefined;
  const text = answer.trim();
  if (text === '') return null;
  const value = Number(text);
  if (!Number.isFinite(value) || value < 0) return undefined;
  const rounded = Math.round(value);
  if (rounded === 0) return null;
  return Math.min(rounded, MAX_CHAPTER_TARGET);
}
