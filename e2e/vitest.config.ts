import { defineConfig } from 'vitest/config';

// Browser tests: real Chromium against the built web edition.
export default defineConfig({
  test: {
    include: ['e2e/**/*.e2e.ts'],
    environment: 'node',
    testTimeout: 60_000,
    hookTimeout: 60_000,
    // A poll waits for its condition; on a busy machine a save or a pass can
    // take seconds, so the default deadline is generous.
    expect: { poll: { timeout: 30_000 } },
    fileParallelism: false,
  },
});
