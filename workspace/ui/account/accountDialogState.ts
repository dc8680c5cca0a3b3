// Whether the account dialog is open; either account button opens it. A sign-in
// made in it asks, once the dialog closes, whether to bring guest books along.
import { createStore } from 'zustand/vanilla';
import { offerGuestBooks } from './guestOffer';

export const accountDialogState = createStore<{ open: boolean; offer: boolean }>()(() => ({ open: false, offer: false }));
export const openAccountDialog = () => accountDialogState.setState({ open: true });
export function closeAccountDialog(): void {
  const { offer } = accountDialogState.getState();
  accountDialogState.setState({ open: false, offer: false });
  if (offer) void offerGuestBooks();
}
/**
 * A sign-in on this device completed: the guest's books are offered when the
 * dialog closes, or at once when the writer closed it before the sign-in was
 * through (the recovery code shows before the library is switched).
 */
export function offerAfterClose(): void {
  if (accountDialogState.getState().open) accountDialogState.setState({ offer: true });
  else void offerGuestBooks();
}
