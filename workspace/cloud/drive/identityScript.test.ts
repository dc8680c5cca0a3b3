// @vitest-environment jsdom
import { afterEach, describe, expect, it } from 'vitest';
import { DriveFailure } from './driveFailure';
import { createIdentityLoader, loadIdentityScript } from './identityScript';

const scripts = () => Array.from(document.head.querySelectorAll('script'));

afterEach(() => {
  document.head.innerHTML = '';
  delete (globalThis as { google?: unknown }).google;
});

describe("Google's identity script", () => {
  it('is added once for every waiter, and a failed load does not stop the next attempt', async () => {
    const load = createIdentityLoader('https://accounts.example/gsi/client');
    const first = load();
    const second = load();
    expect(scripts()).toHaveLength(1);
    expect(scripts()[0]).toMatchObject({ src: 'https://accounts.example/gsi/client', async: true });
    scripts()[0].dispatchEvent(new Event('error'));
    await expect(first).rejects.toEqual(new DriveFailure('gsi'));
    await expect(second).rejects.toEqual(new DriveFailure('gsi'));
    expect(scripts()).toHaveLength(0);

    const third = load();
    const oauth2 = { initTokenClient: () => ({ requestAccessToken: () => undefined }), revoke: () => undefined };
    (globalThis as { google?: unknown }).google = { accounts: { oauth2 } };
    scripts()[0].dispatchEvent(new Event('load'));
    await expect(third).resolves.toBe(oauth2);
    await expect(load()).resolves.toBe(oauth2);
    expect(scripts()).toHaveLength(1);
  });

  it('is one copy in the page when sign-in and Drive ask for it at once', async () => {
    const src = 'https://accounts.example/gsi/client';
    const drive = createIdentityLoader(src)();
    const signIn = loadIdentityScript(src);
    expect(scripts()).toHaveLength(1);
    const oauth2 = { initTokenClient: () => ({ requestAccessToken: () => undefined }), revoke: () => undefined };
    (globalThis as { google?: unknown }).google = { accounts: { oauth2, id: {} } };
    scripts()[0].dispatchEvent(new Event('load'));
    await expect(drive).resolves.toBe(oauth2);
    await expect(signIn).resolves.toBeUndefined();
  });
});
