import { defineConfig } from 'vite';
import { fileURLToPath } from 'node:url';

const here = (p: string) => fileURLToPath(new URL(p, import.meta.url));

// The start page lives in web/; the build goes to one folder that the desktop
// shell compiles into its asset table.
export default defineConfig({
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
});
