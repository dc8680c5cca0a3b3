// Where the Google Drive card stands at the bottom of the account dialog's home view.
import { DriveCard } from './DriveCard';

export function DriveCardSlot({ lang }: { lang: string }) {
  return <DriveCard lang={lang} />;
}
