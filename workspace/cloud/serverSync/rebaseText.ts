// Words typed while an exchange was on its way, carried over onto the text
// the service made of it when it merged the sent text with another device's:
// a three-way line merge over what was sent. Sending the local text again on
// the older base instead would have the service merge it over lines this
// device had already changed, and every paragraph the writer went on typing
// in would clash with itself.
import { diff3Merge } from 'node-diff3';

/** Beyond this many lines the merge is left to the service, whose bound it is too. */
const MAX_LINES = 20_000;

/** `local` (typed on from `sent`) over `service` (merged from `sent`), or null when both changed the same lines. */
export function rebaseText(sent: string, local: string, service: string): string | null {
  const [o, a, b] = [sent, local, service].map((text) => text.split('\n'));
  if (Math.max(o.length, a.length, b.length) > MAX_LINES) return null;
  const out: string[] = [];
  for (const region of diff3Merge(a, o, b)) {
    if (region.conflict) return null;
    out.push(...(region.ok ?? []));
  }
  return out.join('\n');
}

/**
 * `local` (typed on from `sent`, an earlier send whose answer never came) over
 * `service`, when the service's text shows it took that send: each line of
 * `sent` is in `service`, or the writer changed it since. Otherwise null: the
 * service may never have had those words, and merging over them would drop them.
 */
export function afterUnansweredSend(sent: string, local: string, service: string): string | null {
  const theirs = new Set(service.split('\n'));
  const mine = new Set(local.split('\n'));
  if (sent.split('\n').some((line) => !theirs.has(line) && mine.has(line))) return null;
  return rebaseText(sent, local, service);
}
