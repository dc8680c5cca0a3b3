// The shell saves the page's downloads itself: into the Downloads folder under
// a free name, written to a hidden temporary file and moved into place only
// when complete, never over a file that is there. The page then hears where
// the file went, or that it could not be saved.
#pragma once

#include <webkit2/webkit2.h>

namespace tomewright {

// Handles every download of `context`'s pages from now on.
void keep_downloads(WebKitWebContext* context);

}  // namespace tomewright
