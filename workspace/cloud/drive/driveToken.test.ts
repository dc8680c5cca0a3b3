import { describe, expect, it } from 'vitest';
import { DriveFailure } from './driveFailure';
import { createDriveTokens, type DriveTokenEnv, type ShellBridge } from './driveToken';
import type { GoogleOAuth2, TokenAnswer } from './identityScript';

/** Google's token client, answering when the test says so. */
function fakeIdentity() {
  const requests: { prompt: string; answer(a: TokenAnswer): void; fail(): void }[] = [];
  const oauth2: GoogleOAuth2 = {
    initTokenClient: (config) => ({
      requestAccessToken: ({ prompt }) => requests.push({ prompt, answer: config.callback, fail: () => config.error_callback({}) }),
    }),
    revoke: () => undefined,
  };
  return { oauth2, requests };
}

function setup(over: Partial<DriveTokenEnv> = {}) {
  const clock = { now: 1_000_000 };
  const timers: { run(): void; ms: number; live: boolean }[] = [];
  const identity = fakeIdentity();
  const env: DriveTokenEnv = {
    now: () => clock.now,
    shell: () => undefined,
    loadIdentity: async () => identity.oauth2,
    clientId: '123-abc.apps.googleusercontent.com',
    scope: 'drive.file',
    setTimer: (run, ms) => {
      const timer = { run, ms, live: true };
      timers.push(timer);
      return () => (timer.live = false);
    },
    ...over,
  };
  return { tokens: createDriveTokens(env), clock, timers, identity };
}

const flush = () => new Promise((r) => setTimeout(r, 0));

describe('drive token', () => {
  it('reuses a cached token until 60 s before it expires, even for the user, then asks silently', async () => {
    const { tokens, clock, identity } = setup();
    const first = tokens.get(true);
    await flush();
    expect(identity.requests[0].prompt).toBe('select_account');
    identity.requests[0].answer({ access_token: 'A', expires_in: 120 });
    expect(await first).toBe('A');
    clock.now += 59_999;
    expect(await tokens.get(true)).toBe('A');
    clock.now += 1;
    const second = tokens.get(false);
    await flush();
    expect(identity.requests[1].prompt).toBe('');
    identity.requests[1].answer({ access_token: 'B' });
    expect(await second).toBe('B');
    // No lifetime in the answer counts as an hour.
    clock.now += 3_540_000 - 1;
    expect(await tokens.get(false)).toBe('B');
  });

  it('gives up on a silent request after 15 s and an interactive one after 120 s, keeping a late answer', async () => {
    const { tokens, timers, identity } = setup();
    const silent = tokens.get(false);
    await flush();
    expect(timers[0].ms).toBe(15_000);
    timers[0].run();
    await expect(silent).rejects.toEqual(new DriveFailure('auth'));
    identity.requests[0].answer({ access_token: 'late', expires_in: 3600 });
    expect(tokens.current).toBe('late');
    tokens.clear();
    void tokens.get(true).catch(() => undefined);
    await flush();
    expect(timers[1].ms).toBe(120_000);
  });

  it('fails with "auth" on an error callback or an answer without a token, and without a client id asks nobody', async () => {
    const { tokens, identity } = setup();
    const refused = tokens.get(true);
    await flush();
    identity.requests[0].fail();
    await expect(refused).rejects.toEqual(new DriveFailure('auth'));
    const empty = tokens.get(true);
    await flush();
    identity.requests[1].answer({});
    await expect(empty).rejects.toEqual(new DriveFailure('auth'));
    const unset = setup({ clientId: '' });
    await expect(unset.tokens.get(true)).rejects.toEqual(new DriveFailure('auth'));
    expect(unset.identity.requests).toHaveLength(0);
  });

  it('passes a script that did not load on as "gsi"', async () => {
    const { tokens } = setup({ loadIdentity: () => Promise.reject(new DriveFailure('gsi')) });
    await expect(tokens.get(false)).rejects.toEqual(new DriveFailure('gsi'));
  });

  it('asks the desktop shell, and reads any failure of the command as "auth"', async () => {
    const calls: unknown[] = [];
    let fail = false;
    const shell: ShellBridge = {
      core: {
        invoke: async (name, args) => {
          calls.push([name, args]);
          if (fail) throw new Error('needs sign-in');
          return { access_token: 'D', expires_in: 3599 };
        },
      },
    };
    const { tokens, clock } = setup({ shell: () => shell });
    expect(await tokens.get(false)).toBe('D');
    expect(calls).toEqual([['google_token', { interactive: false }]]);
    clock.now += 3_600_000;
    fail = true;
    await expect(tokens.get(true)).rejects.toEqual(new DriveFailure('auth'));
  });
});
