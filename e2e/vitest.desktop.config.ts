import { defineConfig } from 'vitest/config';

// Tests of the desktop program's window that need Node's tools (a bundler, fake
// servers); run by the shell's desktop tests once the test build exists.
export default defineConfig({
  test: {
    include: ['e2e/drive.desktop.ts'],
    environment: 'node',
    testTimeout: 120_000,
    hookTimeout: 120_000,
    fileParallelism: false,
  },
});
