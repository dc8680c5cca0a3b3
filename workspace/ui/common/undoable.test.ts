import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { dismissOffer, offerUndo, undoNow, undoOffer, UNDO_WINDOW } from './undoable';

describe('an offer to undo', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => {
    dismissOffer();
    vi.useRealTimers();
  });

  it('undoes when pressed in time, and then commits nothing', () => {
    const log: string[] = [];
    offerUndo('Deleted forever: Storm', { undo: () => log.push('undo'), commit: () => log.push('commit') }, ['s']);
    expect(undoOffer.getState().offer).toMatchObject({ text: 'Deleted forever: Storm', held: ['s'] });
    undoNow();
    vi.advanceTimersByTime(UNDO_WINDOW);
    expect(log).toEqual(['undo']);
    expect(undoOffer.getState().offer).toBeNull();
  });

  it('commits when the window runs out, or when the next step comes first', () => {
    const log: string[] = [];
    offerUndo('one', { undo: () => log.push('undo one'), commit: () => log.push('commit one') });
    offerUndo('two', { undo: () => log.push('undo two'), commit: () => log.push('commit two') });
    expect(log).toEqual(['commit one']);
    vi.advanceTimersByTime(UNDO_WINDOW - 1);
    expect(undoOffer.getState().offer?.text).toBe('two');
    vi.advanceTimersByTime(1);
    expect(log).toEqual(['commit one', 'commit two']);
    undoNow();
    expect(log).toEqual(['commit one', 'commit two']);
  });
});
