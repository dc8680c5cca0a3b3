// The key-value database: one IndexedDB database "keyval-store" with one object
// store "keyval". The connection opens on first use and again after it closed or
// failed to open.
import { promisifyRequest, type UseStore } from 'idb-keyval';

export interface KeyValue {
  get<T = unknown>(key: string): Promise<T | undefined>;
  set(key: string, value: unknown): Promise<void>;
  del(key: string): Promise<void>;
}

const DB_NAME = 'keyval-store';
const STORE_NAME = 'keyval';

function openDatabase(factory: IDBFactory): Promise<IDBDatabase> {
  const request = factory.open(DB_NAME);
  request.onupgradeneeded = () => request.result.createObjectStore(STORE_NAME);
  return promisifyRequest(request);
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
    const result = await callback(tx.objectStore(STORE_NAME));
    await done;
    return result;
  };

  return {
    get: (key) => withStore('readonly', (store) => promisifyRequest(store.get(key))),
    set: (key, value) => withStore('readwrite', (store) => (store.put(value, key), undefined)),
    del: (key) => withStore('readwrite', (store) => (store.delete(key), undefined)),
  };
}
