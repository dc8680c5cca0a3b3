import { defineConfig, loadEnv, type Plugin } from 'vite';
import { CONTENT_POLICY_FILE, contentPolicy } from './web/contentPolicy';
import { fileURLToPath } from 'node:url';

const here = (p: string) => fileURLToPath(new URL(p, import.meta.url));

/**
 * The web edition's content policy for the deployment's hosts (VITE_* values,
 * Google's by default), written beside the start page as "content-policy.txt"
 * for the server of the web edition to send as its Content-Security-Policy
 * header. The desktop program sends a policy of its own.
 */
function contentPolicyPlugin(mode: string): Plugin {
  const env = { ...loadEnv(mode, here('.'), 'VITE_'), ...process.env };
  const policy = contentPolicy({
    accountService: env.VITE_ACCOUNT_SERVICE_ORIGIN || 'https://tomewright.app',
    googleApi: env.VITE_GOOGLE_API_ORIGIN || 'https://www.googleapis.com',
    identityScript: env.VITE_GOOGLE_IDENTITY_SCRIPT || 'https://accounts.google.com/gsi/client',
  });
  return {
    name: 'content-policy',
    apply: 'build',
    generateBundle() {
      this.emitFile({ type: 'asset', fileName: CONTENT_POLICY_FILE, source: policy });
    },
  };
}

// The start page lives in web/; the build goes to one folder that the desktop
// shell compiles into its asset table.
export default defineConfig(({ mode }) => ({
  plugins: [contentPolicyPlugin(mode)],
  root: here('./web'),
  publicDir: here('./web/public'),
  base: '/',
  esbuild: { jsx: 'automatic' },
  // The start page names its entry as /workspace/…, outside the page's own folder.
  resolve: { alias: [{ find: /^\/workspace\//, replacement: here('./workspace/') }] },
  server: { fs: { allow: [here('.')] } },
  build: {
    outDir: here('./dist/web'),
    emptyOutDir: true,
    target: 'es2022',
    modulePreload: { polyfill: false },
    chunkSizeWarningLimit: 2000,
    rollupOptions: {
      // The icon set marks its modules "use client", which means nothing here.
      onwarn(warning, warn) {
        if (warning.code !== 'MODULE_LEVEL_DIRECTIVE') warn(warning);
      },
    },
  },
}));
