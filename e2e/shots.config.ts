import { defineConfig } from 'vitest/config';

// Screenshots of the account screens for a person to look at: real Chromium
// against the real account service, written under SHOTS_DIR (default build/shots).
export default defineConfig({
  test: {
    include: ['e2e/**/*.shots.ts'],
    environment: 'node',
    testTimeout: 600_000,
    hookTimeout: 60_000,
    fileParallelism: false,
  },
});
