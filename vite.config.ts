import { defineConfig, loadEnv, type Plugin } from 'vite';
import { contentPolicy } from './web/contentPolicy';
import { fileURLToPath } from 'node:url';

const here = (p: string) => fileURLToPath(new URL(p, import.meta.url));

/** The built start page carries the content policy for the deployment's hosts (VITE_* values, Google's by default). */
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
    transformIndexHtml: () => [{ tag: 'meta', attrs: { 'http-equiv': 'Content-Security-Policy', content: policy }, injectTo: 'head-prepend' }],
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
