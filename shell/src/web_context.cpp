#include "web_context.h"

#include <string>

#include "config.h"
#include "glib_ptr.h"

namespace tomewright {

WebKitWebContext* new_persistent_web_context() {
  const std::string name(config::program_name);
  g_autofree char* data = g_build_filename(g_get_user_data_dir(), name.c_str(), nullptr);
  g_autofree char* cache = g_build_filename(g_get_user_cache_dir(), name.c_str(), nullptr);
  GObjectPtr<WebKitWebsiteDataManager> manager(webkit_website_data_manager_new(
      "base-data-directory", data, "base-cache-directory", cache, nullptr));
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager.get());
  // One page whose every asset comes from memory already: no page cache for
  // going back and no big resource cache to fill.
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  return context;
}

}  // namespace tomewright
