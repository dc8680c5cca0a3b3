import { defineConfig } from 'vitest/config';

// The desktop program's sign-in through the browser: the real program, built
// for a local account service, with Chromium as the writer's browser.
export default defineConfig({
  test: {
    include: ['e2e/desktopSignIn.desktop.ts'],
    environment: 'node',
    testTimeout: 180_000,
    hookTimeout: 120_000,
    fileParallelism: false,
  },
});
