// The Drive connection's status for the screens, and what it adds to the
// account button: the signed-in look while Drive is connected, and the spin
// while a Drive pass runs.
import { useSyncExternalStore } from 'react';
import { driveMirror } from '../../cloud/drive/startDriveMirror';
import type { DriveStatus } from '../../cloud/drive/driveStatus';
import { useWorkspace } from '../useWorkspace';

export function useDriveStatus(): DriveStatus {
  return useSyncExternalStore(driveMirror.status.subscribe, driveMirror.status.get);
}

export interface AccountButtonLook {
  /** An account is signed in or Drive is connected. */
  connected: boolean;
  /** The server sync or a Drive pass is running. */
  spinning: boolean;
}

export function useAccountButtonLook(): AccountButtonLook {
  const drive = useDriveStatus().status;
  const signedIn = useWorkspace((s) => s.account !== null);
  const serverSyncing = useWorkspace((s) => s.sync.status === 'syncing');
  return { connected: signedIn || drive !== 'off', spinning: serverSyncing || drive === 'syncing' };
}
