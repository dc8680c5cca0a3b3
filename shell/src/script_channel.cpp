/*
 * Lets the shell's own pages talk to native code through one WebKit script message handler that
 * can reply. The channel registers that handler, injects up to three user scripts, and puts the
 * same random nonce into each of them. Every incoming message must pass open_bridge_message with
 * that nonce. Its "kind" then routes it to the command bridge, the URL opener or a queue of
 * download waits, and each kind is refused until its install_* call has run. Each message gets a
 * PendingReply, shared so that a bridge callback or the download queue can answer it later.
 * Download waits are accepted only after set_web_view has supplied the web context whose downloads
 * answer them.
 */
#include "script_channel.h"

#include <sys/random.h>

#include <cstdio>
#include <cstdlib>

#include "bridge_message.h"
#include "config.h"
#include "injected_scripts.h"
#include "url_opener.h"

namespace tomewright {

namespace {

// Loops because getrandom may return fewer bytes than asked. A failure ends the process, so no
// channel exists without a nonce. Each byte becomes two lower-case hex digits (0xA7 gives "a7"),
// so the result has 32 characters.
std::string random_nonce() {
  unsigned char bytes[16];
  std::size_t filled = 0;
  while (filled < sizeof bytes) {
    const ssize_t got = getrandom(bytes + filled, sizeof bytes - filled, 0);
    if (got < 0) {
      std::fputs("random bytes unavailable\n", stderr);
      std::abort();
    }
    filled += static_cast<std::size_t>(got);
  }
  std::string hex;
  for (unsigned char byte : bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    hex.push_back(digits[byte >> 4]);
    hex.push_back(digits[byte & 15]);
  }
  return hex;
}

// When the queue already holds this many waits, handle answers and drops the oldest before queuing
// a new one.
constexpr std::size_t max_expected_downloads = 64;

}  // namespace

// Keeps the reply and its script context alive until a worker's answer
// comes back to the main loop.
class PendingReply {
 public:
  // Takes its own references on the reply and the context and releases both in the destructor.
  // Copying is deleted so they are released only once.
  PendingReply(WebKitScriptMessageReply* reply, JSCContext* context)
      : reply_(webkit_script_message_reply_ref(reply)),
        context_(static_cast<JSCContext*>(g_object_ref(context))) {}
  ~PendingReply() {
    webkit_script_message_reply_unref(reply_);
    g_object_unref(context_);
  }
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;

  // The JSON is dumped compactly, and invalid UTF-8 is replaced instead of throwing. The script
  // receives it as one JavaScript string, e.g. {"ok":false,"error":"malformed command message"}.
  void answer(const Result<Json>& outcome) {
    const Json envelope = outcome ? Json{{"ok", true}, {"value", outcome.value()}}
                                  : Json{{"ok", false}, {"error", outcome.failure()}};
    const std::string text = envelope.dump(-1, ' ', false, Json::error_handler_t::replace);
    g_autoptr(JSCValue) value = jsc_value_new_string(context_, text.c_str());
    webkit_script_message_reply_return_value(reply_, value);
  }

 private:
  WebKitScriptMessageReply* reply_;
  JSCContext* context_;
};

// The nonce is fixed at construction, so every script installed later carries the value that
// handle checks against.
ScriptChannel::ScriptChannel(WebKitUserContentManager* manager, CommandBridge& bridge)
    : manager_(manager), bridge_(bridge), nonce_(random_nonce()) {}

// Both scripts post to the one handler; each script's messages are answered only
// once that script is installed.
Result<std::unique_ptr<ScriptChannel>> ScriptChannel::create(WebKitUserContentManager* manager,
                                                             CommandBridge& bridge) {
  // The constructor is private, so plain new is used. The handler is registered in the default
  // script world (null world name).
  std::unique_ptr<ScriptChannel> channel(new ScriptChannel(manager, bridge));
  const std::string name(message_handler_name);
  if (!webkit_user_content_manager_register_script_message_handler_with_reply(manager, name.c_str(),
                                                                              nullptr)) {
    return Failure{"the script message handler could not be registered"};
  }
  // The detailed signal name limits delivery to this handler's messages. The destructor
  // disconnects by this same data pointer, so the signal never reaches a destroyed channel.
  const std::string signal = "script-message-with-reply-received::" + name;
  g_signal_connect(manager, signal.c_str(), G_CALLBACK(on_message), channel.get());
  return channel;
}

// Drops every handler connected with this channel as data before the members go, including the
// download handler when a view was set.
ScriptChannel::~ScriptChannel() {
  g_signal_handlers_disconnect_by_data(manager_, this);
  if (context_) g_signal_handlers_disconnect_by_data(context_.get(), this);
}

// The flag is set before the script is added, so the script's first message is already accepted.
void ScriptChannel::install_url_opener() {
  opener_enabled_ = true;
  add_script(link_script(nonce_));
}

void ScriptChannel::install_command_bridge() {
  bridge_enabled_ = true;
  add_script(bridge_script(nonce_));
}

void ScriptChannel::install_downloads() {
  downloads_enabled_ = true;
  add_script(download_script(nonce_));
}

// Only the first view's context is kept; later calls return at once. The held reference keeps the
// context alive while the handler is connected.
void ScriptChannel::set_web_view(WebKitWebView* view) {
  if (context_) return;
  context_.reset(WEBKIT_WEB_CONTEXT(g_object_ref(webkit_web_view_get_context(view))));
  g_signal_connect(context_.get(), "download-started", G_CALLBACK(on_download_started), this);
}

// Downloads are paired with waits by order alone: each started download answers the oldest wait
// with a null success value. A download with nothing waiting is ignored.
void ScriptChannel::on_download_started(WebKitWebContext*, WebKitDownload*, gpointer self) noexcept {
  auto& waiting = static_cast<ScriptChannel*>(self)->expected_downloads_;
  if (waiting.empty()) return;
  const auto next = waiting.front();
  waiting.pop_front();
  try {
    // Building the reply can throw, and the catch keeps this noexcept callback from terminating
    // the process.
    next->answer(Json());
  } catch (...) {
    // Out of memory: the script's own time limit lets it go on.
  }
}

// Injected into the top frame at document start, before the page's own scripts run. The manager
// keeps its own reference, so the local one is dropped.
void ScriptChannel::add_script(const std::string& source) {
  // Only the shell's own pages get the scripts; a remote page the window
  // navigates to never sees the bridge.
  const std::string pattern = std::string(config::origin) + "/*";
  const gchar* const allow_list[] = {pattern.c_str(), nullptr};
  WebKitUserScript* script = webkit_user_script_new(
      source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
      allow_list, nullptr);
  webkit_user_content_manager_add_script(manager_, script);
  webkit_user_script_unref(script);
}

// Any exception from handle becomes an error reply. Returning TRUE tells WebKit the reply will be
// answered, possibly later from a bridge callback or the download queue.
gboolean ScriptChannel::on_message(WebKitUserContentManager*, JSCValue* value,
                                   WebKitScriptMessageReply* reply, gpointer self) noexcept {
  try {
    static_cast<ScriptChannel*>(self)->handle(value, reply);
  } catch (...) {
    webkit_script_message_reply_return_error_message(reply, "the shell could not handle the message");
  }
  return TRUE;
}

void ScriptChannel::handle(JSCValue* value, WebKitScriptMessageReply* reply) {
  // Created first so that every path below answers through the same object.
  auto pending = std::make_shared<PendingReply>(reply, jsc_value_get_context(value));
  std::optional<Json> message;
  // Only string values are read, by bytes and size. A null data pointer reads as empty, and
  // anything open_bridge_message rejects counts as malformed.
  if (jsc_value_is_string(value)) {
    g_autoptr(GBytes) bytes = jsc_value_to_string_as_bytes(value);
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
    message = open_bridge_message(std::string_view(data ? data : "", size), nonce_);
  }
  if (!message) {
    pending->answer(Failure{"malformed command message"});
    return;
  }
  // A missing kind reads as empty and falls through to the final branch.
  const std::string kind = message->value("kind", "");
  if (kind == "invoke" && bridge_enabled_) {
    // The callback captures the shared pointer, keeping the reply alive until the bridge answers.
    bridge_.invoke_message(std::move(*message),
                           [pending](const Result<Json>& outcome) { pending->answer(outcome); });
  } else if (kind == "open" && opener_enabled_ && message->contains("url") &&
             (*message)["url"].is_string()) {
    const auto opened = open_url((*message)["url"].get<std::string>());
    // A successful open answers with a null value; a failure passes its message on.
    pending->answer(opened ? Result<Json>(Json()) : Result<Json>(Failure{opened.failure()}));
  } else if (kind == "download-expected" && downloads_enabled_ && context_) {
    // Waits for clicks that never became downloads are let go, oldest first.
    if (expected_downloads_.size() >= max_expected_downloads) {
      // The dropped wait is still answered, so its script is not left hanging. With 64 already
      // queued, a 65th message releases the first and leaves 64.
      expected_downloads_.front()->answer(Json());
      expected_downloads_.pop_front();
    }
    // Answered later by on_download_started, or released here when the queue overflows.
    expected_downloads_.push_back(std::move(pending));
  } else {
    pending->answer(Failure{"malformed command message"});
  }
}

}  // namespace tomewright
