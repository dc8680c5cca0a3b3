// Switching the store from one owner's Workspace to another's. Switches are
// chained, each waiting for the one before, whether it succeeded or failed.
import type { LoadedOwner } from './loadOwner';
import type { WorkspaceStore } from './store';
import type { Account, Settings, WorkspaceState } from './types';

export interface OwnerSwitchSteps {
  store: WorkspaceStore;
  /** Commits the outgoing owner's Workspace as it stands. */
  saveOutgoing(): Promise<void>;
  readIncoming(owner: string | null, settings: Settings): Promise<LoadedOwner>;
  /** Makes the incoming owner current and puts its Workspace in the store, without a wait. */
  adoptIncoming(owner: string | null, loaded: LoadedOwner, patch: Partial<WorkspaceState>): void;
}

export function createOwnerSwitch(steps: OwnerSwitchSteps) {
  const { store } = steps;
  let generation = 0;
  let chain: Promise<unknown> = Promise.resolve();

  async function run(account: Account | null): Promise<void> {
    const incoming = account ? account.id : null;
    if (store.getState().owner === incoming) {
      store.getState().setAccount(account);
      return;
    }
    generation++;
    store.setState({ ready: false });
    const outgoingSettings = store.getState().settings;
    try {
      await steps.saveOutgoing();
      const loaded = await steps.readIncoming(incoming, outgoingSettings);
      steps.adoptIncoming(incoming, loaded, {
        ...loaded.workspace,
        owner: incoming,
        account,
        ready: true,
        saving: false,
        saveError: false,
        remoteTick: store.getState().remoteTick + 1,
        sync: { status: account ? 'idle' : 'off', last: null },
      });
    } catch (error) {
      store.setState({ ready: true, saveError: true });
      throw error;
    }
  }

  return {
    switchOwner(account: Account | null): Promise<void> {
      const next = chain.then(
        () => run(account),
        () => run(account),
      );
      chain = next.catch(() => undefined);
      return next;
    },
    generation: () => generation,
  };
}
