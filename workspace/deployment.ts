// Hosts that depend on where this edition is deployed, set at build time
// (VITE_* variables) with the public defaults.
const env = (import.meta as unknown as { env?: Record<string, string | undefined> }).env ?? {};

/** The public code-hosting service that serves the editorial-board plugin's page. */
export const CODE_HOST = env.VITE_CODE_HOST ?? 'https://github.com';
/** The product web site, which serves the publishing guide. */
export const SITE_HOST = env.VITE_SITE_HOST ?? 'https://tomewright.app';

export const PLUGIN_PAGE = `${CODE_HOST}/tomewright/plugin`;
