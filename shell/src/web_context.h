// The webview's context: where the page's storage lives between runs, and
// how much the engine keeps in memory besides.
#pragma once

#include <webkit2/webkit2.h>

namespace tomewright {

// A web context whose website data (IndexedDB, local storage, caches) lives
// under the user's data and cache directories, named for the program, with
// the small caches of a single-document viewer.
WebKitWebContext* new_persistent_web_context();

}  // namespace tomewright
