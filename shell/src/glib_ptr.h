// unique_ptr deleters for the GLib and GObject types the shell holds.
#pragma once

#include <glib-object.h>

#include <memory>

namespace tomewright {

struct GObjectUnref {
  void operator()(gpointer object) const {
    if (object) g_object_unref(object);
  }
};

template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct GFreeDeleter {
  void operator()(gpointer memory) const { g_free(memory); }
};

using GCharPtr = std::unique_ptr<gchar, GFreeDeleter>;

}  // namespace tomewright
