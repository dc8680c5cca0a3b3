// Where the Google Drive card stands at the bottom of the account dialog's home view.
export function DriveCardSlot(): null {
  return null;
}
