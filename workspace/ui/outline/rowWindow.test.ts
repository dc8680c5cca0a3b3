import { describe, expect, it } from 'vitest';
import { OVERSCAN, ROW_HEIGHT, rowWindow } from './rowWindow';

describe('the outline row window', () => {
  it.each([
    ['at the top', 0, 600, 40, 2000, { start: 0, end: Math.ceil(560 / ROW_HEIGHT) + OVERSCAN }],
    ['in the middle', 30_000, 600, 40, 2000, { start: Math.floor(29_960 / ROW_HEIGHT) - OVERSCAN, end: Math.ceil(30_560 / ROW_HEIGHT) + OVERSCAN }],
    ['at the end', 60_000, 600, 40, 2000, { start: Math.floor(59_960 / ROW_HEIGHT) - OVERSCAN, end: 2000 }],
    ['for a short outline', 0, 600, 40, 5, { start: 0, end: 5 }],
    ['for an empty one', 0, 600, 40, 0, { start: 0, end: 0 }],
    ['far above the list', 0, 100, 1000, 50, { start: 0, end: 0 }],
  ])('%s draws the rows in view and a margin', (_where, scrollTop, height, listTop, count, range) => {
    expect(rowWindow(scrollTop, height, listTop, count)).toEqual(range);
  });
});
