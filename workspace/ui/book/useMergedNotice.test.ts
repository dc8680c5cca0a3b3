import { describe, expect, it } from 'vitest';
import { mergedHere } from './useMergedNotice';

const base = { remoteTick: 1, owner: 'u1', account: { id: 'u1' }, ready: true };

describe('the merged notice', () => {
  it.each([
    ['another device’s edits reached the open chapter', { remoteTick: 2 }, true],
    ['nothing came in', {}, false],
    ['an owner switch', { remoteTick: 2, owner: 'u2', account: { id: 'u2' } }, false],
    ['back to the guest', { remoteTick: 2, owner: null, account: null }, false],
    ['a switch still loading', { remoteTick: 2, ready: false }, false],
  ])('%s', (_, change, told) => expect(mergedHere({ ...base, ...change }, base)).toBe(told));
});
