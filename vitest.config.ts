import { defineConfig } from 'vitest/config';

export default defineConfig({
  esbuild: { jsx: 'automatic' },
  test: {
    include: ['workspace/**/*.test.{ts,tsx}'],
    environment: 'node',
  },
});
