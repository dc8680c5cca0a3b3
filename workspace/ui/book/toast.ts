// One short message at a time at the foot of the editor.
import { viewState } from '../root/viewState';

let timer: ReturnType<typeof setTimeout> | undefined;

export function showToast(text: string, ms = 4000): void {
  clearTimeout(timer);
  viewState.setState({ toast: text });
  timer = setTimeout(() => viewState.setState({ toast: '' }), ms);
}
