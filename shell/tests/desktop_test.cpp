// Starts the real program in a real window (under Xvfb) and drives its page.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "content_policy.h"
#include "deployment.h"
#include "fake_session_manager.h"
#include "shell_driver.h"

namespace tomewright {
namespace {

namespace fs = std::filesystem;
using testing_support::Json;
using testing_support::ShellDriver;

// The library (or a book) is drawn once the root holds controls, not just the loading view.
constexpr const char* page_drawn = "document.querySelector('#root button, #root textarea')";

class Desktop : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    char pattern[] = "/tmp/tomewright-desktop-XXXXXX";
    home_ = mkdtemp(pattern);
    fs::create_directories(ARTIFACT_DIR);
    for (const char* sub : {"/data", "/cache", "/config"}) fs::create_directories(home_ + sub);
  }
  static void TearDownTestSuite() { fs::remove_all(home_); }

  // Every run shares the temporary home, as runs of the program share a user's.
  static std::map<std::string, std::string> environment() {
    return {{"HOME", home_},
            {"XDG_DATA_HOME", home_ + "/data"},
            {"XDG_CACHE_HOME", home_ + "/cache"},
            {"XDG_CONFIG_HOME", home_ + "/config"},
            {"GTK_A11Y", "none"}};
  }

  static std::unique_ptr<ShellDriver> start(std::map<std::string, std::string> extra = {}) {
    auto env = environment();
    env.merge(extra);
    auto shell = std::make_unique<ShellDriver>(TEST_SHELL, env);
    EXPECT_TRUE(shell->wait_until(page_drawn)) << "the workspace never drew its first view";
    return shell;
  }

  static std::string home_;
};

std::string Desktop::home_;

TEST_F(Desktop, ServesTheWorkspaceFromTheAssetTableUnderThePolicy) {
  auto shell = start();
  const Json page = shell->eval(R"JS(
    const scripts = [...document.querySelectorAll('script[src]')].map((s) => s.src);
    const missing = await fetch('/no/such/file.js');
    const sheet = document.querySelector('link[rel=stylesheet]');
    const styled = sheet ? await fetch(sheet.href) : null;
    return {
      href: location.href,
      secure: window.isSecureContext,
      scripts,
      missing: missing.status,
      sheetType: styled ? styled.headers.get('content-type') : 'none',
      sheetStatus: styled ? styled.status : 0,
      idb: typeof indexedDB,
    };)JS");
  EXPECT_EQ(page["href"], "tomewright://app/index.html");
  EXPECT_EQ(page["secure"], true);
  EXPECT_EQ(page["missing"], 404);
  ASSERT_FALSE(page["scripts"].empty());
  for (const auto& src : page["scripts"]) EXPECT_TRUE(src.get<std::string>().starts_with("tomewright://app/"));
  if (page["sheetType"] != "none") {
    EXPECT_EQ(page["sheetStatus"], 200);
    EXPECT_TRUE(page["sheetType"].get<std::string>().starts_with("text/css"));
  }

  const Json inline_script = shell->eval(R"JS(
    const violations = [];
    document.addEventListener('securitypolicyviolation', (e) => violations.push(e.effectiveDirective));
    window.__inlineRan = false;
    const script = document.createElement('script');
    script.textContent = 'window.__inlineRan = true;';
    document.head.appendChild(script);
    const remote = document.createElement('link');
    remote.rel = 'stylesheet';
    remote.href = 'https://fonts.example.com/style.css';
    document.head.appendChild(remote);
    for (let i = 0; i < 50 && violations.length < 2; i++) await new Promise((r) => setTimeout(r, 20));
    return { ran: window.__inlineRan, violations };)JS");
  EXPECT_EQ(inline_script["ran"], false) << "an inline script ran despite the policy";
  EXPECT_EQ(inline_script["violations"], Json::parse(R"(["script-src-elem","style-src-elem"])"));

  const Json window = shell->request({{"window", true}})["value"];
  EXPECT_EQ(window["title"], "Tomewright");
  EXPECT_EQ(window["width"], 1280);
  EXPECT_EQ(window["height"], 820);

  const std::string screenshot = std::string(ARTIFACT_DIR) + "/desktop.png";
  const Json shot = shell->request({{"snapshot", screenshot}});
  EXPECT_EQ(shot["ok"], true) << shot.dump();
  EXPECT_TRUE(fs::exists(screenshot));
  EXPECT_EQ(shell->close(), 0);
}

TEST_F(Desktop, TheBridgeAnswersRoundTrips) {
  fs::remove(home_ + "/data/app.tomewright.desktop/secrets.json");
  auto shell = start();
  const Json answers = shell->eval(R"JS(
    const settle = (p) => p.then((value) => ({ value }), (error) => ({ error }));
    const bridge = window.shellBridge;
    return {
      present: typeof bridge === 'object' && typeof bridge.core.invoke === 'function',
      origin: bridge.accountServiceOrigin,
      token: await settle(bridge.core.invoke('account_token')),
      google: await settle(bridge.core.invoke('google_token', { interactive: false })),
      badArgs: await settle(bridge.core.invoke('google_token', { interactive: 'yes' })),
      unknown: await settle(bridge.core.invoke('format_disk', {})),
      forged: await settle(window.webkit.messageHandlers.tomewright.postMessage(
        JSON.stringify({ nonce: 'guess', kind: 'invoke', cmd: 'account_token', args: null }))),
    };)JS");
  EXPECT_EQ(answers["present"], true);
  EXPECT_EQ(answers["origin"], std::string(deployment::account_service_origin));
  EXPECT_EQ(answers["token"], Json::parse(R"({"value":null})"));
  EXPECT_EQ(answers["google"]["error"], "needs sign-in");
  EXPECT_EQ(answers["badArgs"]["error"],
            "invalid arguments for google_token: `interactive` must be true or false");
  EXPECT_EQ(answers["unknown"]["error"], "unknown command: format_disk");
  EXPECT_EQ(answers["forged"]["value"], R"({"error":"malformed command message","ok":false})");
  EXPECT_EQ(shell->close(), 0);
}

TEST_F(Desktop, TheAccountCommandsUseTheTokenStore) {
  const std::string directory = home_ + "/data/app.tomewright.desktop";
  fs::create_directories(directory);
  std::ofstream(directory + "/secrets.json") << R"({"account":"acct-token","google-drive":"1//r"})";
  auto shell = start();
  const Json answers = shell->eval(R"JS(
    const bridge = window.shellBridge;
    const before = await bridge.core.invoke('account_token');
    const out = await bridge.core.invoke('account_sign_out');
    return { before, out, after: await bridge.core.invoke('account_token') };)JS");
  EXPECT_EQ(answers, Json::parse(R"({"before":"acct-token","out":null,"after":null})"));
  std::ifstream in(directory + "/secrets.json");
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), R"({"google-drive":"1//r"})");
  EXPECT_EQ(shell->close(), 0);
  fs::remove(directory + "/secrets.json");
}

// Whatever page code does, it cannot learn the bridge's secret, overwhelm the
// handler, or open an address without the writer's click.
TEST_F(Desktop, TheBridgeHoldsAgainstThePageItServes) {
  auto shell = start();
  const Json answers = shell->eval(R"JS(
    const settle = (p) => p.then((value) => ({ value }), (error) => ({ error }));
    const bridge = window.shellBridge;
    const seen = [];
    const original = JSON.stringify;
    JSON.stringify = function (...args) { seen.push(original(args[0])); return original.apply(this, args); };
    Object.defineProperty(Object.prototype, 'toJSON', {
      configurable: true,
      get() { seen.push(Object.keys(this).join(',')); return undefined; },
    });
    const spied = await settle(bridge.core.invoke('account_token'));
    delete Object.prototype.toJSON;
    JSON.stringify = original;

    let deep = null;
    for (let i = 0; i < 5000; i++) deep = [deep];
    const link = document.createElement('a');
    link.href = 'mailto:someone@example.com';
    link.target = '_blank';
    document.body.appendChild(link);
    const scriptClick = link.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true }));
    link.remove();
    return {
      spied,
      leaked: seen.some((text) => /nonce|[0-9a-f]{32}/.test(text)),
      huge: await settle(bridge.core.invoke('account_token', 'x'.repeat(2 << 20))),
      hugeRaw: await settle(window.webkit.messageHandlers.tomewright.postMessage('x'.repeat(20 << 20))),
      deep: await settle(bridge.core.invoke('account_token', deep)),
      scriptClickLeftToThePage: scriptClick,
      after: await settle(bridge.core.invoke('account_token')),
    };)JS");
  EXPECT_EQ(answers["spied"], Json::parse(R"({"value":null})"));
  EXPECT_EQ(answers["leaked"], false);
  EXPECT_EQ(answers["huge"]["error"], "malformed command message");
  EXPECT_EQ(answers["hugeRaw"]["value"], R"({"error":"malformed command message","ok":false})");
  EXPECT_EQ(answers["deep"]["error"], "malformed command message");
  EXPECT_EQ(answers["scriptClickLeftToThePage"], true);
  EXPECT_EQ(answers["after"], Json::parse(R"({"value":null})")) << "the program did not survive the attacks";
  EXPECT_EQ(shell->close(), 0);
}

TEST_F(Desktop, AddressesWithLooseQueriesServeThePage) {
  auto shell = start();
  for (const char* query : {"?from=100%", "?v=%zz", "?v=%00", "?v=%E2%82"}) {
    SCOPED_TRACE(query);
    shell->eval(std::string("location.assign('tomewright://app/index.html") + query + "'); return true;");
    EXPECT_TRUE(shell->wait_until(std::string("location.search === '") + query + "' && " + page_drawn));
  }
  EXPECT_EQ(shell->close(), 0);
}

// Finds the text in the guest's stored chapters in the page's IndexedDB.
constexpr const char* stored_text_check = R"JS(
    const db = await new Promise((resolve, reject) => {
      const open = indexedDB.open('keyval-store');
      open.onsuccess = () => resolve(open.result);
      open.onerror = () => reject(open.error);
    });
    if (!db.objectStoreNames.contains('keyval')) { db.close(); return false; }
    const prefix = 'tomewright:platform:v3:guest:body:';
    const bodies = await new Promise((resolve, reject) => {
      const get = db.transaction('keyval').objectStore('keyval').getAll(IDBKeyRange.bound(prefix, prefix + '\uffff'));
      get.onsuccess = () => resolve(get.result);
      get.onerror = () => reject(get.error);
    });
    db.close();
    return bodies.some((body) => String(body).includes(TEXT));)JS";

std::string with_text(std::string script, const std::string& text) {
  const std::string literal = Json(text).dump();
  for (std::size_t at; (at = script.find("TEXT")) != std::string::npos;) script.replace(at, 4, literal);
  const std::string editable = R"('textarea, [contenteditable="true"]')";
  for (std::size_t at; (at = script.find("EDITABLE")) != std::string::npos;) script.replace(at, 8, editable);
  return script;
}

// Walks the interface towards an editor: a chapter of an open book, a book on
// the shelf, or a new blank book through the template dialog.
constexpr const char* find_editor = R"(document.querySelector(EDITABLE) || (() => {
    const first = (selector) => document.querySelector(selector);
    const target = first('nav li button:not([disabled])') || first('article.book-card button') ||
      first('[data-template="bos"]') || first('button.new-book');
    if (target) target.click();
    return false; })())";

std::string async_condition(const char* body, const std::string& text) {
  return "(async () => {" + with_text(body, text) + "})()";
}

// Types a new line with `text` at the end of the focused editor, as the writer would.
void type_into_editor(ShellDriver& shell, const std::string& text) {
  ASSERT_TRUE(shell.wait_until(with_text(find_editor, ""), 150)) << "no editor reachable in the workspace";
  shell.eval(with_text(R"JS(
      const editor = document.querySelector(EDITABLE);
      editor.focus();
      if (editor.isContentEditable) {
        const range = document.createRange();
        range.selectNodeContents(editor);
        range.collapse(false);
        getSelection().removeAllRanges();
        getSelection().addRange(range);
      } else {
        editor.setSelectionRange(editor.value.length, editor.value.length);
      }
      document.execCommand('insertText', false, '\n' + TEXT);)JS", text));
}

// True once the page shows `text` in an editor, walking towards one if needed.
std::string shows_text(const std::string& text) {
  // The walk towards an editor never counts as showing the text.
  return with_text("[...document.querySelectorAll(EDITABLE)].some((e) => (e.value || e.textContent).includes(TEXT)) || "
                   "((" + std::string(find_editor) + ") && false)",
                   text);
}

// The webview's pixels on the screen, as rows of RGB bytes.
std::vector<unsigned char> screen_pixels(ShellDriver& shell, const std::string& path) {
  // Two frames for the page to paint, a moment for the window to show it.
  shell.eval("await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));"
             "await new Promise((r) => setTimeout(r, 300)); return true;");
  if (shell.request({{"screen", path}})["ok"] != true) return {};
  g_autoptr(GdkPixbuf) image = gdk_pixbuf_new_from_file(path.c_str(), nullptr);
  if (!image) return {};
  const auto* bytes = gdk_pixbuf_read_pixels(image);
  return std::vector<unsigned char>(bytes, bytes + gdk_pixbuf_get_byte_length(image));
}

std::size_t distinct_colours(const std::vector<unsigned char>& rgb) {
  std::set<std::uint32_t> colours;
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) colours.insert(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
  return colours.size();
}

// The page is painted in software; the writing screen must still reach the
// window, and scrolling through a long chapter must show other text.
TEST_F(Desktop, TheWritingScreenDrawsAndScrolls) {
  // A home of its own: the long chapter must not be what the other tests open.
  const std::string home = home_ + "/long-chapter";
  auto env = environment();
  for (auto& [name, value] : env) {
    if (value.starts_with(home_)) value.replace(0, home_.size(), home);
  }
  for (const char* sub : {"/data", "/cache", "/config"}) fs::create_directories(home + sub);
  auto shell = std::make_unique<ShellDriver>(TEST_SHELL, env);
  ASSERT_TRUE(shell->wait_until(page_drawn)) << "the workspace never drew its first view";
  std::string chapter;
  for (int line = 1; line <= 150; ++line) chapter += "Line " + std::to_string(line) + " of a long chapter.\n";
  type_into_editor(*shell, chapter);
  // The nearest ancestor of the editor (or the editor) that scrolls.
  const std::string scroll_to = with_text(R"JS(
      let box = document.querySelector(EDITABLE);
      while (box && box.scrollHeight <= box.clientHeight + 1) box = box.parentElement;
      if (!box) return -1;
      box.scrollTop = WHERE;
      return box.scrollTop;)JS", "");
  const auto at = [&](const char* where) {
    std::string script = scroll_to;
    script.replace(script.find("WHERE"), 5, where);
    return shell->eval(script).get<double>();
  };
  ASSERT_EQ(at("0"), 0) << "the chapter does not scroll";
  const auto top = screen_pixels(*shell, std::string(ARTIFACT_DIR) + "/writing-top.png");
  ASSERT_GT(at("1e9"), 0) << "the chapter did not scroll down";
  const auto bottom = screen_pixels(*shell, std::string(ARTIFACT_DIR) + "/writing-bottom.png");
  ASSERT_FALSE(top.empty());
  ASSERT_FALSE(bottom.empty());
  // Text is drawn with antialiased edges: a screen of it has many shades.
  EXPECT_GT(distinct_colours(top), 16u) << "the writing screen shows next to nothing";
  EXPECT_GT(distinct_colours(bottom), 16u) << "the scrolled writing screen shows next to nothing";
  EXPECT_NE(top, bottom) << "scrolling did not change what the window shows";
  EXPECT_EQ(shell->close(), 0);
}

TEST_F(Desktop, TextWrittenInTheWorkspaceSurvivesARestart) {
  const std::string text = "It was a bright cold day in April, and the shell kept every word.";
  {
    auto shell = start();
    type_into_editor(*shell, text);
    ASSERT_TRUE(shell->wait_until(async_condition(stored_text_check, text))) << "the workspace never stored the text";
    EXPECT_EQ(shell->close(), 0);
  }
  auto shell = start();
  EXPECT_TRUE(shell->wait_until(async_condition(stored_text_check, text), 50));
  EXPECT_TRUE(shell->wait_until(shows_text(text), 150)) << "the restarted workspace does not show the text";
  EXPECT_EQ(shell->close(), 0);
}

// The page saves at most once per 600 ms; whatever ends the program in that
// window must wait for the save, not lose it.
TEST_F(Desktop, WordsTypedJustBeforeTheProgramEndsAreThereAtTheNextStart) {
  struct Ending {
    const char* name;
    int signal;  // 0: the window's close button
  };
  for (const Ending ending : {Ending{"close", 0}, Ending{"SIGTERM", SIGTERM}, Ending{"SIGHUP", SIGHUP}}) {
    SCOPED_TRACE(ending.name);
    const std::string text = std::string("Typed a moment before ") + ending.name + ", and still kept.";
    {
      auto shell = start();
      type_into_editor(*shell, text);
      // A page busy with a large library when the end comes, so its writes
      // cannot slip out while the window is torn down.
      shell->eval("setTimeout(() => { const end = Date.now() + 1500; while (Date.now() < end); }, 0);");
      const int status = ending.signal ? shell->terminate(ending.signal) : shell->close();
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "exit status " << status;
    }
    auto shell = start();
    EXPECT_TRUE(shell->wait_until(shows_text(text), 150)) << "the restarted workspace lost the words";
    EXPECT_EQ(shell->close(), 0);
  }
}

TEST_F(Desktop, ASaveThatFailsKeepsTheWindowOnceThenLetsTheWriterGo) {
  auto shell = start();
  shell->eval("window.__flushes = 0; window.tomewrightFlush = async () => { window.__flushes++; return false; };");
  shell->request({{"close", true}});
  ASSERT_TRUE(shell->wait_until("window.__flushes === 1"));
  // Answered after the failed flush's answer, which travels the same way.
  EXPECT_EQ(shell->eval("return window.__flushes;"), 1);
  EXPECT_EQ(shell->request({{"window", true}})["ok"], true) << "the window went although nothing was saved";
  EXPECT_EQ(shell->close(), 0);
}

// Repeated requests while the page is asked must destroy the window once, and
// a page that never answers must not keep the program alive.
TEST_F(Desktop, APageThatNeverAnswersHoldsTheExitOnlyBriefly) {
  auto shell = start();
  // The resolver stays reachable, or the engine would drop the call as unanswerable.
  shell->eval("window.tomewrightFlush = () => new Promise((resolve) => { window.__keep = resolve; });");
  shell->request({{"close", true}});
  shell->request({{"close", true}});
  kill(shell->pid(), SIGINT);
  const int status = shell->terminate(SIGTERM);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "exit status " << status;
}

// At a log-out the session manager asks the program first: it holds the
// log-out, naming why, while the page saves, and lets go once the page has
// answered or had its time. Ending the session afterwards loses nothing.
TEST_F(Desktop, ALogOutWaitsWhileThePageSaves) {
  if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) GTEST_SKIP() << "needs a session bus (run under dbus-run-session)";
  struct Case {
    const char* name;
    const char* flush;  // replaces the page's flush; it waits for window.__answer()
    bool answered;      // whether the test lets the page answer
  };
  const Case cases[] = {
      {"the page saves", R"JS(
        const save = window.tomewrightFlush;
        window.tomewrightFlush = async () => {
          window.__flushes = (window.__flushes || 0) + 1;
          await new Promise((resolve) => { window.__answer = resolve; });
          return save();
        };)JS", true},
      {"the page never answers", R"JS(
        window.tomewrightFlush = () => {
          window.__flushes = (window.__flushes || 0) + 1;
          return new Promise((resolve) => { window.__answer = resolve; });
        };)JS", false},
  };
  using testing_support::Inhibition;
  using testing_support::SessionLog;
  for (const Case& logout : cases) {
    SCOPED_TRACE(logout.name);
    const std::string text = std::string("Written just before logging out: ") + logout.name + ".";
    testing_support::FakeSessionManager session;
    {
      auto shell = start();
      // The test build's identifier; other programs on the bus may register too.
      const std::string id = "app.tomewright.desktop.Test";
      ASSERT_TRUE(session.wait_for([&](const SessionLog& log) { return log.client(id) != nullptr; }))
          << "the program never registered with the session manager";
      const testing_support::Client client = *session.log().client(id);
      type_into_editor(*shell, text);
      shell->eval(logout.flush);

      session.query_end(client);
      ASSERT_TRUE(session.wait_for([](const SessionLog& log) { return !log.inhibitions.empty(); }))
          << "the log-out was not held";
      const Inhibition held = session.log().inhibitions.front();
      EXPECT_EQ(held.application_id, id);
      EXPECT_EQ(held.reason, "Saving your writing");
      EXPECT_EQ(held.flags, 1u) << "not a log-out inhibition";
      EXPECT_NE(held.window, 0u) << "the inhibition names no window";
      EXPECT_EQ(shell->eval("return window.__flushes;"), 1);
      EXPECT_FALSE(session.log().inhibitions.front().released) << "let go before the page answered";

      if (logout.answered) shell->eval("window.__answer(); return true;");
      EXPECT_TRUE(session.wait_for([](const SessionLog& log) { return log.inhibitions.front().released; }, 150))
          << "the log-out stayed held";
      const SessionLog after = session.log();
      EXPECT_EQ(after.inhibitions.size(), 1u);
      EXPECT_EQ(after.client(id)->end_session_responses, 1);
      // Holding is all: the session, not the program, decides when the window goes.
      EXPECT_EQ(shell->request({{"window", true}})["ok"], true);

      session.end_session(client);
      const int status = shell->wait_for_exit();
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "exit status " << status;
    }
    if (!logout.answered) continue;
    auto shell = start();
    EXPECT_TRUE(shell->wait_until(shows_text(text), 150)) << "the words written before the log-out are lost";
    EXPECT_EQ(shell->close(), 0);
  }
}

TEST_F(Desktop, ASecondStartBringsTheRunningWindowForward) {
  if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) GTEST_SKIP() << "needs a session bus (run under dbus-run-session)";
  auto first = start();
  const auto second = testing_support::run_to_exit(TEST_SHELL, environment());
  ASSERT_TRUE(second.has_value()) << "the second start kept running beside the first";
  EXPECT_TRUE(WIFEXITED(*second) && WEXITSTATUS(*second) == 0) << "exit status " << *second;
  EXPECT_TRUE(first->wait_for_event("presented")) << "the first window was not brought forward";
  EXPECT_EQ(first->close(), 0);
}

TEST_F(Desktop, WithoutASessionBusTheProgramStillRuns) {
  auto shell = start({{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tomewright-bus"}});
  EXPECT_EQ(shell->eval("return typeof window.shellBridge;"), "object");
  EXPECT_EQ(shell->close(), 0);
}

// Output of a command line, for the PDF tools.
std::string command_output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// The workspace prints a book from a hidden frame that runs no scripts, with a
// style sheet that starts every section on a new page; in the desktop program the
// frame's print call reaches the webview's print signal, whose operation then
// prints to a file as the print dialog's "Print to File" does.
TEST_F(Desktop, PrintingFromAHiddenFrameReachesThePrintSignalAndWritesAPagePerSection) {
  auto shell = start();
  const std::string pdf = std::string(ARTIFACT_DIR) + "/print.pdf";
  fs::remove(pdf);
  ASSERT_EQ(shell->request({{"printTo", pdf}})["ok"], true);
  shell->eval(R"JS(
    const style = "body{font-family:Georgia,'Iowan Old Style',serif;line-height:1.7;max-width:40rem;margin:2rem auto;padding:0 1rem}" +
      'h1,h2,h3{line-height:1.25}blockquote{border-left:3px solid #ccc;margin-left:0;padding-left:1rem;color:#555}section{break-before:page}';
    const sections = ['First', 'Second', 'Third'].map((name) => `\n<section><h1>${name}</h1><p>Text of ${name}.</p></section>`).join('');
    const frame = document.createElement('iframe');
    frame.setAttribute('sandbox', 'allow-modals allow-same-origin');
    frame.setAttribute('style', 'position:fixed;width:0;height:0;border:0');
    frame.addEventListener('load', () => {
      frame.contentWindow.print();
      setTimeout(() => frame.remove(), 60000);
    }, { once: true });
    frame.srcdoc = `<!doctype html><html lang="en" dir="ltr"><head><meta charset="utf-8"><title>Book</title><style>${style}</style></head>` +
      `<body><h1>Book</h1><p><em>Writer</em></p>${sections}</body></html>`;
    document.body.appendChild(frame);)JS");
  Json status;
  for (int i = 0; i < 300; ++i) {
    status = shell->request({{"printStatus", true}})["value"];
    if (status["status"] == "finished" || status["status"] == "failed") break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(status["requests"], 1) << "the frame's print call did not reach the print signal";
  ASSERT_EQ(status["status"], "finished") << status.dump();
  ASSERT_TRUE(fs::exists(pdf));
  EXPECT_NE(command_output("pdfinfo '" + pdf + "'").find("Pages:           4\n"), std::string::npos);
  for (const auto& [page, heading] : std::vector<std::pair<int, std::string>>{{1, "Book"}, {2, "First"}, {3, "Second"}, {4, "Third"}}) {
    const std::string n = std::to_string(page);
    const std::string text = command_output("pdftotext -f " + n + " -l " + n + " '" + pdf + "' -");
    EXPECT_EQ(text.substr(0, text.find('\n')), heading) << "page " << page;
  }
  EXPECT_EQ(shell->close(), 0);
}

// An export is handed to the webview as a download. A writer's own file of
// the same name stays as it was, every export lands beside it under the next
// free name, and the page hears where each one went.
TEST_F(Desktop, DownloadsNeverReplaceAFileAndThePageHearsWhereTheyWent) {
  const std::string downloads = home_ + "/Downloads";
  fs::create_directories(downloads);
  std::ofstream(home_ + "/config/user-dirs.dirs") << "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n";
  std::ofstream(downloads + "/notes.md") << "my own notes";
  auto shell = start();
  // A book open, so the toast at the editor's foot is on screen.
  ASSERT_TRUE(shell->wait_until(with_text(find_editor, ""), 150)) << "no book opened";
  shell->eval(R"JS(
    window.downloadReports = [];
    window.addEventListener('tomewright-download', (event) => window.downloadReports.push(event.detail));)JS");
  for (int round = 1; round <= 2; ++round) {
    // What the export code does with a finished file.
    shell->eval("const url = URL.createObjectURL(new Blob(['# Notes, export " + std::to_string(round) +
                "'], { type: 'text/markdown' }));"
                "const link = document.createElement('a'); link.href = url; link.download = 'notes.md';"
                "document.body.appendChild(link); link.click(); link.remove();"
                "setTimeout(() => URL.revokeObjectURL(url), 1000);");
    ASSERT_TRUE(shell->wait_until("window.downloadReports.length === " + std::to_string(round)))
        << "the page never heard of download " << round;
  }
  EXPECT_TRUE(shell->wait_until("document.querySelector('.toast')?.textContent.includes('notes (3).md')"))
      << "no toast names the file";
  const Json reports = shell->eval("return window.downloadReports;");
  ASSERT_EQ(reports.size(), 2u);
  for (const auto& [index, name] : std::vector<std::pair<int, std::string>>{{0, "notes (2).md"}, {1, "notes (3).md"}}) {
    EXPECT_EQ(reports[index]["saved"], true) << reports.dump();
    EXPECT_EQ(reports[index]["name"], name);
    EXPECT_EQ(reports[index]["folder"], downloads);
    std::ifstream in(downloads + "/" + name);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "# Notes, export " + std::to_string(index + 1));
  }
  std::ifstream own(downloads + "/notes.md");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(own), {}), "my own notes");

  // A download that breaks off is reported as failed and leaves nothing behind.
  shell->eval("const url = URL.createObjectURL(new Blob(['gone'])); URL.revokeObjectURL(url);"
              "const link = document.createElement('a'); link.href = url; link.download = 'notes.md';"
              "document.body.appendChild(link); link.click(); link.remove();");
  ASSERT_TRUE(shell->wait_until("window.downloadReports.length === 3")) << "the page never heard of the failure";
  EXPECT_EQ(shell->eval("return window.downloadReports[2].saved;"), false);
  EXPECT_TRUE(shell->wait_until("document.querySelector('.toast')?.textContent.includes('could not be saved')"));
  // Only the three finished files: no temporary file stays behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(downloads), fs::directory_iterator()), 3);
  EXPECT_EQ(shell->close(), 0);
  fs::remove(home_ + "/config/user-dirs.dirs");
}

// Page script may ask for several files in one go, and names come from the
// writer's titles: every click is a file of its own, and no name, however
// strange, turns the window into the file.
TEST_F(Desktop, EveryDownloadClickInOneTaskIsSavedAndNoNameNavigatesTheWindow) {
  const std::string downloads = home_ + "/Downloads";
  fs::remove_all(downloads);
  fs::create_directories(downloads);
  std::ofstream(home_ + "/config/user-dirs.dirs") << "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n";
  auto shell = start();
  const std::string page = shell->eval("return location.href;");
  shell->eval(R"JS(
    window.downloadReports = [];
    window.addEventListener('tomewright-download', (event) => window.downloadReports.push(event.detail));
    // All in one task, as a script that exports a book in several formats would.
    const names = ['one.md', 'two.md', 'three.md', 'line\nbreak.md', 'line\r\nbreak\u0000two.md'];
    for (const [index, name] of names.entries()) {
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob(['file ' + index], { type: 'text/markdown' }));
      link.download = name;
      document.body.appendChild(link);
      link.click();
      link.remove();
    })JS");
  ASSERT_TRUE(shell->wait_until("window.downloadReports.length === 5"))
      << "reports: " << shell->eval("return window.downloadReports;").dump();
  std::map<std::string, std::string> saved;
  for (const auto& report : shell->eval("return window.downloadReports;")) {
    EXPECT_EQ(report["saved"], true) << report.dump();
    const std::string name = report["name"];
    std::ifstream in(downloads + "/" + name);
    saved[name] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  const std::map<std::string, std::string> expected = {{"one.md", "file 0"},
                                                       {"two.md", "file 1"},
                                                       {"three.md", "file 2"},
                                                       {"line break.md", "file 3"},
                                                       {"line break two.md", "file 4"}};
  EXPECT_EQ(saved, expected);
  // The workspace is still the page the window shows.
  EXPECT_EQ(shell->eval("return location.href;"), page);
  EXPECT_TRUE(shell->wait_until(page_drawn));
  EXPECT_EQ(shell->close(), 0);
  fs::remove(home_ + "/config/user-dirs.dirs");
}

}  // namespace
}  // namespace tomewright
