import { describe, expect, it } from 'vitest';
import { mergeOrders, withLocalItems } from './orderMerge';

describe('two orders that changed apart', () => {
  it.each<[string, string[], string[], string[] | null]>([
    ['added here: each after the item it follows, whatever the other order left out', ['a', 'n1', 'b', 'c', 'n2'], ['a', 'c'], ['a', 'n1', 'b', 'c', 'n2']],
    ['added on both sides: each after the item it follows', ['n1', 'a', 'b'], ['a', 'x', 'b'], ['n1', 'a', 'x', 'b']],
    ['the same items moved differently: the writer decides', ['b', 'a', 'n'], ['a', 'b'], null],
    ['nothing in common', ['n'], ['x'], ['n', 'x']],
  ])('%s', (_, local, service, merged) => {
    expect(mergeOrders(local, service)).toEqual(merged);
  });
});

describe("the service's order kept over this device's", () => {
  it.each<[string, string[], string[], string[]]>([
    ['items moved differently: the service places them, an item added here follows what it follows here', ['b', 'a', 'n'], ['a', 'b'], ['a', 'n', 'b']],
    ['added first here: first there too', ['n', 'b', 'a'], ['a', 'b'], ['n', 'a', 'b']],
    ['nothing added here: the service order as it is', ['b', 'a'], ['a', 'b', 'x'], ['a', 'b', 'x']],
  ])('%s', (_, local, service, kept) => {
    expect(withLocalItems(local, service)).toEqual(kept);
  });
});
