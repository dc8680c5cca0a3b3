// @vitest-environment jsdom
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, describe, expect, it } from 'vitest';
import { driveMirror } from '../../cloud/drive/startDriveMirror';
import type { DriveStatus } from '../../cloud/drive/driveStatus';
import { DriveCard } from './DriveCard';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let root: Root | null = null;
afterEach(() => {
  act(() => root?.unmount());
  root = null;
  document.body.innerHTML = '';
});

function show(status: DriveStatus, lang = 'en', configured = true): HTMLElement {
  driveMirror.status.replace(status);
  const host = document.createElement('div');
  document.body.appendChild(host);
  root = createRoot(host);
  act(() => root!.render(<DriveCard lang={lang} configured={configured} />));
  return host;
}

const buttons = (host: HTMLElement) => Array.from(host.querySelectorAll('button'), (b) => b.textContent?.trim());

describe('the Google Drive card', () => {
  it.each<[DriveStatus, string, string[]]>([
    [{ status: 'off', email: null, last: null }, 'Not connected', ['Connect Google Drive']],
    [{ status: 'needs-auth', email: 'a@example.com', last: null }, 'Session expired', ['Reconnect', 'Disconnect']],
    [{ status: 'idle', email: null, last: Date.UTC(2026, 0, 1, 9, 5) }, 'Synced', ['Sync Drive now', 'Disconnect']],
    [{ status: 'error', email: null, last: null }, 'Sync failed', ['Sync Drive now', 'Disconnect']],
    [{ status: 'offline', email: null, last: null }, 'Offline', ['Sync Drive now', 'Disconnect']],
  ])('shows %j with its status and actions', (status, text, actions) => {
    const host = show(status);
    expect(host.querySelector('.drive-state')?.textContent).toBe(text);
    expect(buttons(host)).toEqual(actions);
    expect(host.querySelector('.drive-email')?.textContent ?? null).toBe(status.email);
    expect(host.querySelector('.drive-last') !== null).toBe(status.last !== null);
    expect(host.querySelector('.status-dot')?.className).toContain(status.status === 'needs-auth' ? 'status-error' : `status-${status.status}`);
  });

  it('says Drive is not set up, offering no button, in a build without a Google client', () => {
    const host = show({ status: 'off', email: null, last: null }, 'en', false);
    expect(buttons(host)).toEqual([]);
    expect(host.querySelector('.drive-text')?.textContent).toBe('Google Drive is not set up on this server.');
  });

  it('speaks the interface language', () => {
    const host = show({ status: 'off', email: null, last: null }, 'tr');
    expect(buttons(host)[0]).not.toBe('Connect Google Drive');
  });
});
