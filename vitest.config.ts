import { defineConfig } from 'vitest/config';

export default defineConfig({
  esbuild: { jsx: 'automatic' },
  test: {
    include: ['workspace/**/*.test.{ts,tsx}'],
    environment: 'node',
    // Tests wait for conditions; on a busy machine a lazy module or a fake
    // database can take seconds to answer, so the deadlines are generous.
    testTimeout: 30_000,
    expect: { poll: { timeout: 20_000 } },
  },
});
