// Connects the injected scripts to the command bridge and the URL opener.
#pragma once

#include <webkit2/webkit2.h>

#include <deque>
#include <memory>
#include <string>

#include "command_bridge.h"
#include "glib_ptr.h"
#include "result.h"

namespace tomewright {

class PendingReply;

class ScriptChannel {
 public:
  // Registers the message handler both scripts post to; without it the page
  // would silently lose its bridge and its links, so that is a failure.
  static Result<std::unique_ptr<ScriptChannel>> create(WebKitUserContentManager* manager,
                                                       CommandBridge& bridge);
  ~ScriptChannel();
  ScriptChannel(const ScriptChannel&) = delete;
  ScriptChannel& operator=(const ScriptChannel&) = delete;

  // The link script and its opener.
  void install_url_opener();
  // The bridge script and the command handler.
  void install_command_bridge();
  // The download script; it hears when each click it makes has become a
  // download once the window's view is known.
  void install_downloads();
  void set_web_view(WebKitWebView* view);

 private:
  ScriptChannel(WebKitUserContentManager* manager, CommandBridge& bridge);

  static gboolean on_message(WebKitUserContentManager*, JSCValue* value,
                             WebKitScriptMessageReply* reply, gpointer self) noexcept;
  void handle(JSCValue* value, WebKitScriptMessageReply* reply);
  void add_script(const std::string& source);

  WebKitUserContentManager* manager_;
  CommandBridge& bridge_;
  std::string nonce_;
  bool bridge_enabled_ = false;
  bool opener_enabled_ = false;
  static void on_download_started(WebKitWebContext*, WebKitDownload*, gpointer self) noexcept;

  bool downloads_enabled_ = false;
  GObjectPtr<WebKitWebContext> context_;
  // The download script's waits, answered in order as downloads start.
  std::deque<std::shared_ptr<PendingReply>> expected_downloads_;
};

}  // namespace tomewright
