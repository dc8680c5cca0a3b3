// The web edition's content policy, fixed at build time. Besides the page's own
// origin it allows exactly the deployment's hosts: the account service, Google's
// API host for Drive and Google's identity script.

/** Where the build leaves the policy, beside the start page, for the web edition's server to send. */
export const CONTENT_POLICY_FILE = 'content-policy.txt';

export interface PolicyHosts {
  accountService: string;
  googleApi: string;
  identityScript: string;
}

const originOf = (address: string) => new URL(address).origin;

export function contentPolicy(hosts: PolicyHosts): string {
  const identity = originOf(hosts.identityScript);
  const directives: [string, string[]][] = [
    ['default-src', ["'self'"]],
    ['script-src', ["'self'", hosts.identityScript]],
    ['connect-src', ["'self'", originOf(hosts.accountService), originOf(hosts.googleApi), `${identity}/gsi/`]],
    ['img-src', ["'self'", 'data:', 'blob:', 'https:']],
    ['style-src', ["'self'", "'unsafe-inline'", `${identity}/gsi/style`]],
    ['font-src', ["'self'", 'data:']],
    ['media-src', ["'self'", 'data:', 'blob:', 'https:']],
    ['frame-src', [`${identity}/gsi/`, 'https://www.youtube-nocookie.com', 'https://player.vimeo.com']],
    // No other page may frame this one: the desktop approval must not be clicked through a frame.
    ['frame-ancestors', ["'none'"]],
  ];
  return directives.map(([name, sources]) => `${name} ${sources.join(' ')}`).join('; ');
}
