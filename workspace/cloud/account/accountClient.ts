// Follows who is signed in to the account service and switches the store to
// that owner's library. Only the newest question counts, and an answer that
// arrives after an owner switch is dropped.
import type { WorkspaceStore } from '../../model/store';
import type { Account } from '../../model/types';
import { isRecord, isText } from '../answerGuards';
import type { ApiClient } from './apiRequest';
import { endedBy } from './devices';
import { clearSignedOutNotice, signedOutNotice } from './signedOutNotice';
import type { ShellBridge } from './serviceAddress';

export interface AccountClient {
  /** Asks the service who is signed in and follows the answer; failures change nothing. */
  refreshAccount(): Promise<void>;
  /** Whether Google is linked, as the newest `/me` said. */
  googleLinked(): boolean;
  /** Signs out on the service and returns to the guest's library. */
  signOut(): Promise<void>;
  /** The desktop program's browser sign-in, with the code the window shows meanwhile; completes signed in or throws. */
  desktopSignIn(confirm: string): Promise<void>;
  /** The service no longer knows this session: back to the guest's library. */
  signedOutByService(): Promise<void>;
  /** The desktop program holds a new token (the shell has kept it): signed in with it. */
  useDesktopToken(token: string): Promise<void>;
}

export interface AccountClientDeps {
  store: WorkspaceStore;
  api: Pick<ApiClient, 'request' | 'setToken'>;
  switchOwner(account: Account | null): Promise<void>;
  ownerGeneration(): number;
  /** Starts a server-sync pass after the given delay. */
  scheduleSync(delay: number): void;
  bridge?: ShellBridge;
}

/** The `user` of a `/me` answer: a record with a text id, kept whole. */
export function accountOf(data: Record<string, unknown>): Account | null {
  const user = data.user;
  if (!isRecord(user) || !isText(user.id) || user.id === '') return null;
  return user as Account;
}

export function createAccountClient(deps: AccountClientDeps): AccountClient {
  const { store, api } = deps;
  let counter = 0;
  let google = false;

  async function refreshAccount(): Promise<void> {
    const mine = ++counter;
    const generation = deps.ownerGeneration();
    let answer;
    try {
      answer = await api.request('/me');
    } catch {
      return;
    }
    if (mine !== counter || generation !== deps.ownerGeneration()) return;
    if (answer.status !== 200 && answer.status !== 401) return;
    // A page that is not the service's answer (a portal's, a proxy's) says nothing about who is signed in.
    if (answer.status === 200 && answer.unreadable) return;
    const user = accountOf(answer.data);
    google = answer.data.google === true;
    if (user) {
      clearSignedOutNotice();
      await deps.switchOwner(user).catch(() => undefined);
      deps.scheduleSync(0);
    } else if (store.getState().account) {
      signedOutNotice.setState({ reason: endedBy(answer.data) });
      await deps.switchOwner(null).catch(() => undefined);
    }
  }

  /** The service no longer knows this session: it says why when it can, and the guest's library comes back. */
  async function signedOutByService(): Promise<void> {
    if (!store.getState().account) return;
    const answer = await api.request('/me').catch(() => null);
    signedOutNotice.setState({ reason: answer ? endedBy(answer.data) : 'unknown' });
    await deps.switchOwner(null);
  }

  async function signOut(): Promise<void> {
    // A network failure ends the sign-out here: the service still holds the session.
    await api.request('/auth/logout', 'POST', {});
    if (deps.bridge) {
      api.setToken(null);
      await deps.bridge.core.invoke('account_sign_out').catch(() => undefined);
    }
    clearSignedOutNotice();
    await deps.switchOwner(null);
  }

  async function desktopSignIn(confirm: string): Promise<void> {
    if (!deps.bridge) throw new Error('not in the desktop program');
    const token = await deps.bridge.core.invoke('account_sign_in', { confirm });
    if (typeof token !== 'string' || token === '') throw new Error('no token');
    await useDesktopToken(token);
  }

  async function useDesktopToken(token: string): Promise<void> {
    api.setToken(token);
    await refreshAccount();
  }

  return {
    refreshAccount,
    googleLinked: () => google,
    signOut,
    desktopSignIn,
    signedOutByService,
    useDesktopToken,
  };
}
