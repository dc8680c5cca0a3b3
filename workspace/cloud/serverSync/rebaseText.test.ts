import { describe, expect, it } from 'vitest';
import { afterUnansweredSend } from './rebaseText';

describe('words typed after a send whose answer never came', () => {
  const sent = 'one\n\ntwo, sent\n';
  it.each<[string, string, string, string | null]>([
    ['the service took the send and another device added a line: both stay', 'one\n\ntwo, sent, and more\n', 'one\n\ntwo, sent\n\nthree, theirs\n', 'one\n\ntwo, sent, and more\n\nthree, theirs\n'],
    ['the service never had the send: nothing is merged over it', 'one\n\ntwo, sent, and more\n', 'one\n\ntwo\n\nthree, theirs\n', null],
    ['the same line changed on both sides', 'one\n\ntwo, sent, and more\n', 'one\n\ntwo, sent, theirs\n', null],
  ])('%s', (_, local, service, merged) => {
    expect(afterUnansweredSend(sent, local, service)).toBe(merged);
  });
});
