// The 32 x 32 RGBA window icon, compiled in.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

namespace tomewright {

inline constexpr int window_icon_size = 32;

extern const unsigned char window_icon_rgba[window_icon_size * window_icon_size * 4];

// A new reference to a pixbuf over the compiled-in bytes.
GdkPixbuf* window_icon();

}  // namespace tomewright
