// The key-value database: one IndexedDB database "keyval-store" with one object
// store "keyval". The connection opens on first use and again after it closed or
// failed to open.
import { promisifyRequest, type UseStore } from 'idb-keyval';

export interface KeyValue {
  get<T = unknown>(key: string): Promise<T | undefined>;
  set(key: string, value: unknown): Promise<void>;
  del(key: string): Promise<void>;
  /** Every key that starts with `prefix`, without reading the values. */
  keys(prefix: string): Promise<string[]>;
  /** Every key that starts with `prefix`, with its value, read in one transaction. */
  readPrefix(prefix: string): Promise<Map<string, unknown>>;
  /** The values of the keys, in their order, read in one transaction. */
  getMany(keys: readonly string[]): Promise<unknown[]>;
  /**
   * Deletes (the keys, and every key under each of `delPrefixes`), then puts, all
   * in one transaction: either every change lands or none does.
   */
  batch(puts: readonly (readonly [string, unknown])[], dels: readonly string[], delPrefixes?: readonly string[]): Promise<void>;
}

/** Every text key that starts with `prefix` sorts between the prefix and the prefix followed by U+FFFF. */
export function prefixRange(prefix: string): IDBKeyRange {
  return IDBKeyRange.bound(prefix, prefix + '\uffff');
}

const DB_NAME = 'keyval-store';
const STORE_NAME = 'keyval';

function openAt(factory: IDBFactory, version?: number): Promise<IDBDatabase> {
  const request = version === undefined ? factory.open(DB_NAME) : factory.open(DB_NAME, version);
  request.onupgradeneeded = () => {
    if (!request.result.objectStoreNames.contains(STORE_NAME)) request.result.createObjectStore(STORE_NAME);
  };
  return promisifyRequest(request);
}

async function openDatabase(factory: IDBFactory): Promise<IDBDatabase> {
  const db = await openAt(factory);
  if (db.objectStoreNames.contains(STORE_NAME)) return db;
  // A database made by someone else without our store would refuse every
  // read and write for good: one version up creates the store.
  const version = db.version + 1;
  db.close();
  return openAt(factory, version);
}

function transactionDone(tx: IDBTransaction): Promise<void> {
  return new Promise((resolve, reject) => {
    tx.oncomplete = () => resolve();
    tx.onerror = () => reject(tx.error ?? new Error('transaction failed'));
    tx.onabort = () => reject(tx.error ?? new Error('transaction aborted'));
  });
}

export function createKeyValue(factory: () => IDBFactory = () => indexedDB): KeyValue {
  let connection: Promise<IDBDatabase> | null = null;

  const database = (): Promise<IDBDatabase> => {
    if (!connection) {
      connection = openDatabase(factory()).then(
        (db) => {
          const forget = () => {
            connection = null;
          };
          db.onclose = forget;
          db.onversionchange = () => {
            db.close();
            forget();
          };
          return db;
        },
        (error) => {
          connection = null;
          throw error;
        },
      );
    }
    return connection;
  };

  const withStore: UseStore = async (mode, callback) => {
    const db = await database();
    let tx: IDBTransaction;
    try {
      tx = db.transaction(STORE_NAME, mode);
    } catch (error) {
      // A connection closed underneath us: drop it so the next call reopens.
      connection = null;
      throw error;
    }
    const done = transactionDone(tx);
    done.catch(() => undefined); // a failed request rejects below; this only silences the twin
    let result;
    try {
      result = await callback(tx.objectStore(STORE_NAME));
    } catch (error) {
      // A value that could not be cloned must not leave the requests before it to commit alone.
      try {
        tx.abort();
      } catch {
        // already finished
      }
      throw error;
    }
    await done;
    return result;
  };

  return {
    get: (key) => withStore('readonly', (store) => promisifyRequest(store.get(key))),
    set: (key, value) => withStore('readwrite', (store) => (store.put(value, key), undefined)),
    del: (key) => withStore('readwrite', (store) => (store.delete(key), undefined)),
    keys: (prefix) =>
      withStore('readonly', async (store) => (await promisifyRequest(store.getAllKeys(prefixRange(prefix)))).map(String)),
    readPrefix: (prefix) =>
      withStore('readonly', async (store) => {
        const range = prefixRange(prefix);
        const [keys, values] = await Promise.all([promisifyRequest(store.getAllKeys(range)), promisifyRequest(store.getAll(range))]);
        const out = new Map<string, unknown>();
        keys.forEach((key, i) => out.set(String(key), values[i]));
        return out;
      }),
    getMany: (keys) => withStore('readonly', (store) => Promise.all(keys.map((key) => promisifyRequest(store.get(key))))),
    batch: (puts, dels, delPrefixes = []) =>
      withStore('readwrite', (store) => {
        for (const prefix of delPrefixes) store.delete(prefixRange(prefix));
        for (const key of dels) store.delete(key);
        for (const [key, value] of puts) store.put(value, key);
        return undefined;
      }),
  };
}
