// This device as conflict copies name it: a random id kept in local storage (so
// "mine" can be told from "theirs" on every device) and a short description.
import { uuid } from '../../model/helpers';
import type { DeviceLabel } from '../../model/conflictCopy';

const DEVICE_KEY = 'tomewright:device';

/** "Chrome on Linux", "Firefox on Windows", or the desktop program. */
export function describeDevice(userAgent: string, desktop: boolean): string {
  if (desktop) return 'Tomewright desktop';
  const browser = /Edg\//.test(userAgent)
    ? 'Edge'
    : /Firefox\//.test(userAgent)
      ? 'Firefox'
      : /Chrom(e|ium)\//.test(userAgent)
        ? 'Chrome'
        : /Safari\//.test(userAgent)
          ? 'Safari'
          : 'Browser';
  const system = /Android/.test(userAgent)
    ? 'Android'
    : /iPhone|iPad/.test(userAgent)
      ? 'iOS'
      : /Windows/.test(userAgent)
        ? 'Windows'
        : /Mac OS/.test(userAgent)
          ? 'macOS'
          : /Linux|X11/.test(userAgent)
            ? 'Linux'
            : '';
  return system ? `${browser} on ${system}` : browser;
}

/** The device's label; without local storage the id lasts as long as the page. */
export function thisDevice(storage: Storage | undefined, userAgent: string, desktop: boolean): DeviceLabel {
  let id: string | null = null;
  try {
    id = storage?.getItem(DEVICE_KEY) ?? null;
    if (!id || !/^[0-9a-f-]{36}$/.test(id)) {
      id = uuid();
      storage?.setItem(DEVICE_KEY, id);
    }
  } catch {
    id ??= uuid();
  }
  return { id, name: describeDevice(userAgent, desktop) };
}
