// The Drive connection's status for the screens: the Drive card and the account button's look.
import { useSyncExternalStore } from 'react';
import { driveMirror } from '../../cloud/drive/startDriveMirror';
import type { DriveStatus } from '../../cloud/drive/driveStatus';

export function useDriveStatus(): DriveStatus {
  return useSyncExternalStore(driveMirror.status.subscribe, driveMirror.status.get);
}
