// Where the account service is. The web edition is served by the service and
// calls it on its own origin; the desktop program calls the deployed origin.

/** The deployed service origin for the desktop program, without a trailing slash. */
export const DEPLOYED_SERVICE_ORIGIN: string =
  (import.meta.env.VITE_ACCOUNT_SERVICE_ORIGIN as string | undefined) ?? 'https://tomewright.app';

export interface ShellBridge {
  core: { invoke(name: string, args?: unknown): Promise<unknown> };
  /** The service origin the program was built for, when it says. */
  accountServiceOrigin?: string;
}

export function shellBridge(): ShellBridge | undefined {
  return typeof window === 'undefined' ? undefined : (window as unknown as { shellBridge?: ShellBridge }).shellBridge;
}

/** The prefix of every service call: "/api" on the page's own origin, or the desktop's absolute address. */
export function serviceBase(bridge: ShellBridge | undefined): string {
  if (!bridge) return '/api';
  const origin = bridge.accountServiceOrigin ?? DEPLOYED_SERVICE_ORIGIN;
  return origin.replace(/\/+$/, '') + '/api';
}
