// Whether Drive is connected for the library's owner, and with which Google
// account: remembered per owner in local storage, and changed only by the
// writer's connect and disconnect. Follows owner switches.
import type { WorkspaceStore } from '../../model/store';
import type { DriveTokens } from './driveToken';
import type { DriveStatusStore } from './driveStatus';
import { forgetDriveLinks } from './forgetDriveLinks';

/** A pass soon after a silent token at start or an owner switch, once the screen has settled. */
export const OWNER_PASS_DELAY = 500;
/** Marks a connection whose Google account's address is not known. */
const UNKNOWN_ACCOUNT = '1';

export function driveAccountKey(owner: string | null): string {
  return `tomewright:drive:${owner ?? 'guest'}`;
}

export interface ConnectionDeps {
  store: WorkspaceStore;
  status: DriveStatusStore;
  tokens: DriveTokens;
  storage(): Storage | undefined;
  /** The connected Google account's address, or empty when it cannot be had. */
  email(token: string): Promise<string>;
  /** Lets Google go of the token: the shell forgets its refresh token, the web edition revokes. */
  signOut(token: string): void;
  runPass(): void;
  schedulePass(delay: number): void;
}

export interface DriveConnection {
  /** Connect or reconnect; fails when no token is to be had, changing nothing. */
  connect(): Promise<void>;
  disconnect(): void;
  /** At start and after every owner switch. */
  ownerChanged(): Promise<void>;
}

export function createDriveConnection(deps: ConnectionDeps): DriveConnection {
  const { store, status, tokens } = deps;
  const owner = () => store.getState().owner;
  const read = (key: string): string | null => {
    try {
      return deps.storage()?.getItem(key) ?? null;
    } catch {
      return null;
    }
  };
  const write = (change: (storage: Storage) => void) => {
    try {
      const storage = deps.storage();
      if (storage) change(storage);
    } catch {
      // not remembered: the next start shows Drive as not connected
    }
  };

  return {
    async connect() {
      const token = await tokens.get(true);
      const email = await deps.email(token).catch(() => '');
      const key = driveAccountKey(owner());
      const before = read(key);
      if (before !== null && before !== UNKNOWN_ACCOUNT && email && email !== before) store.patch(forgetDriveLinks);
      write((s) => s.setItem(key, email || UNKNOWN_ACCOUNT));
      status.replace({ ...status.get(), status: 'idle', email: email || null });
      deps.runPass();
    },
    disconnect() {
      deps.signOut(tokens.current);
      tokens.clear();
      write((s) => s.removeItem(driveAccountKey(owner())));
      store.patch(forgetDriveLinks);
      status.replace({ status: 'off', email: null, last: null });
    },
    async ownerChanged() {
      const who = owner();
      const remembered = read(driveAccountKey(who));
      status.replace({
        status: remembered === null ? 'off' : 'needs-auth',
        email: remembered === null || remembered === UNKNOWN_ACCOUNT ? null : remembered,
        last: null,
      });
      if (remembered === null) return;
      try {
        await tokens.get(false);
      } catch {
        if (owner() === who && status.get().status === 'needs-auth') status.set('needs-auth');
        return;
      }
      // Another switch or a disconnect meanwhile has its own say.
      if (owner() !== who || status.get().status !== 'needs-auth') return;
      status.set('idle');
      deps.schedulePass(OWNER_PASS_DELAY);
    },
  };
}
