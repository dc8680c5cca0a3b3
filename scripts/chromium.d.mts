import type { Browser, BrowserContext, BrowserContextOptions } from 'playwright-core';
export const CHROMIUM_PATH: string;
export const CHROMIUM_FLAGS: string[];
export function launchChromium(): Promise<Browser>;
export function launchPersistent(userDataDir: string, options?: BrowserContextOptions): Promise<BrowserContext>;
