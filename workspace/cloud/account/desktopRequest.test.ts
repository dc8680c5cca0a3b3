import { describe, expect, it } from 'vitest';
import { actionFailure } from './actionFailure';
import { loopbackAddress, newConfirmationCode, parseDesktopRequest, shownCode } from './desktopRequest';

const state = 'S'.repeat(22);
const challenge = 'c'.repeat(43);
const confirm = 'K7QF29XD';

describe('the desktop sign-in request in the address', () => {
  it.each([
    ['a port below 1024', `?desktop=80&state=${state}&challenge=${challenge}&confirm=${confirm}`],
    ['a port above 65535', `?desktop=70000&state=${state}&challenge=${challenge}&confirm=${confirm}`],
    ['a port that is no whole number', `?desktop=4000.5&state=${state}&challenge=${challenge}&confirm=${confirm}`],
    ['a state of 15 characters', `?desktop=40123&state=${'s'.repeat(15)}&challenge=${challenge}&confirm=${confirm}`],
    ['a state with a slash', `?desktop=40123&state=${'s'.repeat(20)}/&challenge=${challenge}&confirm=${confirm}`],
    ['a challenge of 42 characters', `?desktop=40123&state=${state}&challenge=${'c'.repeat(42)}&confirm=${confirm}`],
    ['no challenge', `?desktop=40123&state=${state}&confirm=${confirm}`],
    ['no code to compare', `?desktop=40123&state=${state}&challenge=${challenge}`],
    ['a code of 7 characters', `?desktop=40123&state=${state}&challenge=${challenge}&confirm=K7QF29X`],
    ['a code with letters people confuse', `?desktop=40123&state=${state}&challenge=${challenge}&confirm=K7QF29X0`],
    ['a code in small letters', `?desktop=40123&state=${state}&challenge=${challenge}&confirm=k7qf29xd`],
  ])('%s is no request', (_, search) => {
    expect(parseDesktopRequest(search)).toBeNull();
  });

  it('a valid request goes back to the loopback listener with the code', () => {
    const request = parseDesktopRequest(`?desktop=40123&state=${state}&challenge=${challenge}&confirm=${confirm}`)!;
    expect(request).toEqual({ port: 40123, state, challenge, confirm });
    expect(loopbackAddress(request, 'a b&c')).toBe(`http://127.0.0.1:40123/?code=a%20b%26c&state=${state}`);
  });
});

it('the window makes codes the page accepts, from every byte it may draw', () => {
  for (const fill of [0, 31, 32, 255]) {
    const code = newConfirmationCode((bytes) => bytes.fill(fill));
    expect(parseDesktopRequest(`?desktop=40123&state=${state}&challenge=${challenge}&confirm=${code}`)?.confirm).toBe(code);
  }
  expect(newConfirmationCode()).not.toBe(newConfirmationCode());
  expect(shownCode(confirm)).toBe('K7QF-29XD');
});

describe('a failed dialog action', () => {
  it('says nothing when the writer cancelled the passkey prompt, and names the failure otherwise', () => {
    expect(actionFailure(Object.assign(new Error('x'), { name: 'NotAllowedError' }), true)).toBeNull();
    expect(actionFailure(Object.assign(new Error('x'), { name: 'AbortError' }), true)).toBeNull();
    expect(actionFailure(new Error('500'), true)).toBe('failed');
    expect(actionFailure(new Error('no WebAuthn'), false)).toBe('passkeyUnsupported');
  });
});
