import { describe, expect, it } from 'vitest';
import { actionFailure } from './actionFailure';
import { loopbackAddress, parseDesktopRequest } from './desktopRequest';

const state = 'S'.repeat(22);
const challenge = 'c'.repeat(43);

describe('the desktop sign-in request in the address', () => {
  it.each([
    ['a port below 1024', `?desktop=80&state=${state}&challenge=${challenge}`],
    ['a port above 65535', `?desktop=70000&state=${state}&challenge=${challenge}`],
    ['a port that is no whole number', `?desktop=4000.5&state=${state}&challenge=${challenge}`],
    ['a state of 15 characters', `?desktop=40123&state=${'s'.repeat(15)}&challenge=${challenge}`],
    ['a state with a slash', `?desktop=40123&state=${'s'.repeat(20)}/&challenge=${challenge}`],
    ['a challenge of 42 characters', `?desktop=40123&state=${state}&challenge=${'c'.repeat(42)}`],
    ['no challenge', `?desktop=40123&state=${state}`],
  ])('%s is no request', (_, search) => {
    expect(parseDesktopRequest(search)).toBeNull();
  });

  it('a valid request goes back to the loopback listener with the code', () => {
    const request = parseDesktopRequest(`?desktop=40123&state=${state}&challenge=${challenge}`)!;
    expect(request).toEqual({ port: 40123, state, challenge });
    expect(loopbackAddress(request, 'a b&c')).toBe(`http://127.0.0.1:40123/?code=a%20b%26c&state=${state}`);
  });
});

describe('a failed dialog action', () => {
  it('says nothing when the writer cancelled the passkey prompt, and names the failure otherwise', () => {
    expect(actionFailure(Object.assign(new Error('x'), { name: 'NotAllowedError' }), true)).toBeNull();
    expect(actionFailure(Object.assign(new Error('x'), { name: 'AbortError' }), true)).toBeNull();
    expect(actionFailure(new Error('500'), true)).toBe('failed');
    expect(actionFailure(new Error('no WebAuthn'), false)).toBe('passkeyUnsupported');
  });
});
