// Defaults taken from the platform at start.
import { detectUiLanguage } from '../i18n/languages';
import { todayStamp } from './helpers';
import type { RuntimeFields, Settings, LoadedWorkspace } from './types';

function prefersDark(): boolean {
  try {
    return typeof matchMedia === 'function' && matchMedia('(prefers-color-scheme: dark)').matches;
  } catch {
    return false;
  }
}

export function defaultSettings(): Settings {
  return {
    theme: prefersDark() ? 'dark' : 'light',
    lang: detectUiLanguage(typeof navigator === 'undefined' ? 'en' : navigator.language),
    focus: false,
    typewriter: false,
    dailyGoal: 500,
    fontSize: 20,
    customBg: '#F4F0FF',
    customInk: '#1C1530',
  };
}

export function defaultWorkspace(settings: Settings = defaultSettings()): LoadedWorkspace {
  return {
    books: [],
    activeBookId: null,
    settings,
    daily: { date: todayStamp(), words: 0 },
    deletedBooks: [],
    owner: null,
    driveTrash: [],
    driveGone: [],
    takenBookDeletions: [],
  };
}

export function initialRuntime(): RuntimeFields {
  return {
    ready: false,
    saving: false,
    saveError: false,
    account: null,
    sync: { status: 'off', last: null },
    remoteTick: 0,
  };
}
