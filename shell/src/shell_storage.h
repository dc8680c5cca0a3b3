// Where the webview keeps the page's storage between runs.
#pragma once

#include <webkit2/webkit2.h>

namespace tomewright {

// A web context whose website data (IndexedDB, local storage, caches) lives
// under the user's data and cache directories, named for the program.
WebKitWebContext* new_persistent_web_context();

}  // namespace tomewright
