// The workspace's entry: brings the page up in a fixed order.
import '../../web/styles/fonts.css';
import '../../web/styles/base.css';
import '../../web/styles/themes.css';
import { createRoot } from 'react-dom/client';
import { workspaceStore } from '../model/workspace';
import { startDriveMirror } from '../cloud/drive/startDriveMirror';
import { startAccountSync } from '../cloud/accountSync';
import { startWritingHistory } from '../cloud/history/pageHistory';
import { loadCatalogue } from '../i18n/translate';
import { installFullScreenTracking } from './root/fullScreen';
import { installReloadGuard } from './root/reloadGuard';
import { applyRootState, rootStateChanged } from './root/rootElement';
import { installDownloadNotice } from './publish/downloadNotice';
import { RootView } from './root/RootView';
import { installShortcuts } from './root/shortcuts';
import { installTypingState } from './root/typing';
import { viewState } from './root/viewState';

declare global {
  interface Window {
    shellBridge?: { core: { invoke(name: string, args?: unknown): Promise<unknown> } };
  }
}

async function start(): Promise<void> {
  installReloadGuard(window);
  startDriveMirror();
  startWritingHistory();
  await loadCatalogue(workspaceStore.getState().settings.lang).catch(() => undefined);

  workspaceStore.subscribe((now, before) => {
    if (now.settings.lang !== before.settings.lang) {
      const lang = now.settings.lang;
      loadCatalogue(lang).then(
        () => workspaceStore.setState({}),
        () => undefined,
      );
    }
  });

  const root = document.documentElement;
  if (window.shellBridge && navigator.userAgent.includes('Mac')) root.classList.add('mac-desktop');

  applyRootState(root, workspaceStore.getState().settings);
  workspaceStore.subscribe((now, before) => {
    if (rootStateChanged(now.settings, before.settings)) applyRootState(root, now.settings);
  });
  installShortcuts(window, workspaceStore, viewState);
  installTypingState(document, viewState);
  installFullScreenTracking(document, viewState);
  if (window.shellBridge) installDownloadNotice(window, () => workspaceStore.getState().settings.lang);

  createRoot(document.getElementById('root')!).render(<RootView />);
  startAccountSync();
}

void start();
