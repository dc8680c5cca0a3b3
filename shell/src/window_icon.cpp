/*
 * Wraps the static RGBA bytes in a pixbuf, with no destroy callback because the bytes are never
 * freed.
 */
#include "window_icon.h"

namespace tomewright {

GdkPixbuf* window_icon() {
  return gdk_pixbuf_new_from_data(window_icon_rgba, GDK_COLORSPACE_RGB, TRUE, 8, window_icon_size,
                                  window_icon_size, window_icon_size * 4, nullptr, nullptr);
}

}  // namespace tomewright
