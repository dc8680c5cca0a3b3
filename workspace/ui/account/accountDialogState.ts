// Whether the account dialog is open; either account button opens it.
import { createStore } from 'zustand/vanilla';

export const accountDialogState = createStore<{ open: boolean }>()(() => ({ open: false }));
export const openAccountDialog = () => accountDialogState.setState({ open: true });
export const closeAccountDialog = () => accountDialogState.setState({ open: false });
