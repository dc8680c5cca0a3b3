import { describe, expect, it } from 'vitest';
import { defaultWorkspace } from '../../model/defaults';
import type { MediaStore } from '../../model/media';
import { createWorkspaceStore } from '../../model/store';
import type { Account } from '../../model/types';
import { createAccountClient } from './accountClient';
import { createApiClient, type ApiAnswer } from './apiRequest';

const media: MediaStore = { fresh: new Set(), put: async () => undefined, get: async () => undefined, delete: async () => undefined };

function setUp() {
  const store = createWorkspaceStore({ media, workspace: defaultWorkspace() });
  const answers: ((a: ApiAnswer) => void)[] = [];
  const switched: (string | null)[] = [];
  let generation = 0;
  const api = { request: () => new Promise<ApiAnswer>((res) => answers.push(res)), setToken: () => undefined };
  const client = createAccountClient({
    store,
    api,
    switchOwner: async (a: Account | null) => {
      switched.push(a?.id ?? null);
      store.getState().setAccount(a);
    },
    ownerGeneration: () => generation,
    scheduleSync: () => undefined,
  });
  return { store, answers, switched, client, bumpGeneration: () => generation++ };
}

const me = (id?: string): ApiAnswer => ({ status: 200, data: id ? { user: { id, name: id } } : { user: null } });

describe('who is signed in', () => {
  it('of two quick questions only the newer answer counts', async () => {
    const { answers, switched, client } = setUp();
    const first = client.refreshAccount();
    const second = client.refreshAccount();
    answers[1](me('second'));
    answers[0](me('first'));
    await Promise.all([first, second]);
    expect(switched).toEqual(['second']);
  });

  it('an answer that arrives after an owner switch is dropped; a session gone signs out to the guest', async () => {
    const { answers, switched, client, bumpGeneration, store } = setUp();
    const late = client.refreshAccount();
    bumpGeneration();
    answers[0](me('late'));
    await late;
    expect(switched).toEqual([]);

    store.getState().setAccount({ id: 'someone' });
    const gone = client.refreshAccount();
    answers[1](me());
    await gone;
    expect(switched).toEqual([null]);
  });

  it('a 200 answer that is not the service’s (a web page) keeps the account signed in', async () => {
    const { answers, switched, client, store } = setUp();
    store.getState().setAccount({ id: 'someone' });
    const asked = client.refreshAccount();
    answers[0]({ status: 200, data: {}, unreadable: true });
    await asked;
    expect(switched).toEqual([]);
    expect(store.getState().account?.id).toBe('someone');
  });
});

describe('requests inside the desktop program', () => {
  it('ask for the token once, send it as a bearer without cookies, and answer 401 themselves without one', async () => {
    const asked: string[] = [];
    const sent: RequestInit[] = [];
    let stored: string | null = 'tok';
    const bridge = { core: { invoke: async (name: string) => (asked.push(name), stored) }, accountServiceOrigin: 'https://books.test/' };
    const fetch = (async (url: string, init: RequestInit) => {
      sent.push({ ...init, referrer: url });
      return new Response('{"ok":true}', { status: 200 });
    }) as unknown as typeof globalThis.fetch;
    const api = createApiClient({ fetch, bridge });
    await api.request('/me');
    await api.request('/books/x/sync', 'POST', { cursor: 0 });
    expect(asked).toEqual(['account_token']);
    expect(sent.map((s) => [s.referrer, s.method, s.credentials, (s.headers as Record<string, string>).authorization])).toEqual([
      ['https://books.test/api/me', 'GET', 'omit', 'Bearer tok'],
      ['https://books.test/api/books/x/sync', 'POST', 'omit', 'Bearer tok'],
    ]);
    expect((sent[1].headers as Record<string, string>)['content-type']).toBe('application/json');

    api.setToken(null);
    stored = null;
    expect(await api.request('/me')).toEqual({ status: 401, data: {} });
    expect(sent).toHaveLength(2);
  });

  it('in the web edition, call the page origin with the session cookie; an answer that is not JSON reads as empty', async () => {
    const fetch = (async (url: string, init: RequestInit) => {
      expect([url, init.credentials]).toEqual(['/api/me', 'same-origin']);
      return new Response('<html>', { status: 502 });
    }) as unknown as typeof globalThis.fetch;
    expect(await createApiClient({ fetch }).request('/me')).toEqual({ status: 502, data: {}, unreadable: true });
  });
});
