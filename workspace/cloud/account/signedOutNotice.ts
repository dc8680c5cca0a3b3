// Why this device was last signed out by the service, until the writer signs
// in again or dismisses it: the guest's library then shows under a notice, so
// it is never taken for the account's.
import { createStore } from 'zustand/vanilla';
import type { EndedBy } from './devices';

export const signedOutNotice = createStore<{ reason: EndedBy | null }>()(() => ({ reason: null }));
export const clearSignedOutNotice = () => signedOutNotice.setState({ reason: null });
