// Puts a library in place of the guest's in the page's IndexedDB as the one
// record older versions kept, so the next load carries it over to pieces.
export function seedGuest(page, workspace) {
  return page.evaluate(
    (value) =>
      new Promise((done) => {
        indexedDB.open('keyval-store').onsuccess = (event) => {
          const db = event.target.result;
          const tx = db.transaction('keyval', 'readwrite');
          const store = tx.objectStore('keyval');
          store.delete(IDBKeyRange.bound('tomewright:platform:v3:guest', 'tomewright:platform:v3:guest\uffff'));
          store.put(value, 'tomewright:platform:v1:guest');
          tx.oncomplete = () => (db.close(), done());
        };
      }),
    workspace,
  );
}
