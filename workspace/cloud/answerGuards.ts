// Guards for what the account service answers: untrusted JSON becomes a typed
// value or nothing. The one set that every cloud module uses.

export type JsonRecord = Record<string, unknown>;

export const isRecord = (v: unknown): v is JsonRecord => typeof v === 'object' && v !== null && !Array.isArray(v);
export const isText = (v: unknown): v is string => typeof v === 'string';
/** A sequence number or cursor: a whole number the service handed out, never negative. */
export const isCount = (v: unknown): v is number => typeof v === 'number' && Number.isSafeInteger(v) && v >= 0;

/** The list when every element passes the guard, else null. */
export function listOf<T>(v: unknown, guard: (e: unknown) => e is T): T[] | null {
  if (!Array.isArray(v)) return null;
  return v.every(guard) ? (v as T[]) : null;
}

/** A text member, or undefined when it is absent or not a text. */
export function textMember(record: JsonRecord, key: string): string | undefined {
  const v = record[key];
  return isText(v) ? v : undefined;
}
