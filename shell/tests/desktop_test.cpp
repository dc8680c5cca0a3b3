// Starts the real program in a real window (under Xvfb) and drives its page.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "content_policy.h"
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
  static std::unique_ptr<ShellDriver> start() {
    auto shell = std::make_unique<ShellDriver>(
        TEST_SHELL, std::map<std::string, std::string>{{"HOME", home_},
                                                        {"XDG_DATA_HOME", home_ + "/data"},
                                                        {"XDG_CACHE_HOME", home_ + "/cache"},
                                                        {"XDG_CONFIG_HOME", home_ + "/config"},
                                                        {"GTK_A11Y", "none"}});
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
  auto shell = start();
  const Json answers = shell->eval(R"JS(
    const settle = (p) => p.then((value) => ({ value }), (error) => ({ error }));
    const bridge = window.shellBridge;
    return {
      present: typeof bridge === 'object' && typeof bridge.core.invoke === 'function',
      token: await settle(bridge.core.invoke('account_token')),
      google: await settle(bridge.core.invoke('google_token', { interactive: false })),
      badArgs: await settle(bridge.core.invoke('google_token', { interactive: 'yes' })),
      unknown: await settle(bridge.core.invoke('format_disk', {})),
      forged: await settle(window.webkit.messageHandlers.tomewright.postMessage(
        JSON.stringify({ nonce: 'guess', kind: 'invoke', cmd: 'account_token', args: null }))),
    };)JS");
  EXPECT_EQ(answers["present"], true);
  EXPECT_EQ(answers["token"], Json::parse(R"({"value":null})"));
  EXPECT_EQ(answers["google"]["error"], "Google Drive sign-in is not available in this version yet");
  EXPECT_EQ(answers["badArgs"]["error"],
            "invalid arguments for google_token: `interactive` must be true or false");
  EXPECT_EQ(answers["unknown"]["error"], "unknown command: format_disk");
  EXPECT_EQ(answers["forged"]["value"], R"({"error":"malformed command message","ok":false})");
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
    const prefix = 'tomewright:platform:v2:guest:body:';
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

TEST_F(Desktop, TextWrittenInTheWorkspaceSurvivesARestart) {
  const std::string text = "It was a bright cold day in April, and the shell kept every word.";
  {
    auto shell = start();
    ASSERT_TRUE(shell->wait_until(with_text(find_editor, ""), 150)) << "no editor reachable in the workspace";
    // Typed into the focused editor, as the writer would.
    shell->eval(with_text(R"JS(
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
    ASSERT_TRUE(shell->wait_until(async_condition(stored_text_check, text))) << "the workspace never stored the text";
    EXPECT_EQ(shell->close(), 0);
  }
  auto shell = start();
  EXPECT_TRUE(shell->wait_until(async_condition(stored_text_check, text), 50));
  EXPECT_TRUE(shell->wait_until(
      with_text("[...document.querySelectorAll(EDITABLE)].some((e) => (e.value || e.textContent).includes(TEXT)) || " +
                    std::string(find_editor) + " && false",
                text),
      150))
      << "the restarted workspace does not show the text";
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

}  // namespace
}  // namespace tomewright
