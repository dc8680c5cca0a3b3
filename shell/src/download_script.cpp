#include "injected_scripts.h"

namespace tomewright {

namespace {

// Runs after the page's own handlers: a click the page cancelled stays
// cancelled. Each file's click is made again, alone, once the one before it
// has become a download; the window turns every such click into a download.
constexpr std::string_view body = R"JS(  if (window.top !== window) return;
  const isLink = (node) => node instanceof HTMLAnchorElement || node instanceof HTMLAreaElement;
  const handed = new Set(['blob:', 'data:']);
  const ours = new WeakSet();
  // However long a start takes, one lost click must not hold every later file.
  const longestStart = 15000;
  let turn = Promise.resolve();
  const saveAlone = (href, name) => {
    const link = document.createElement('a');
    link.href = href;
    // A line break in the name would make the webview drop it.
    link.download = name.replace(/[\u0000-\u001f\u007f]+/g, ' ');
    link.style.display = 'none';
    ours.add(link);
    let started;
    try {
      started = post({ kind: 'download-expected' }).catch(() => {});
    } catch (error) {
      started = Promise.resolve();
    }
    document.documentElement.appendChild(link);
    link.click();
    link.remove();
    return Promise.race([started, new Promise((done) => setTimeout(done, longestStart))]);
  };
  window.addEventListener('click', (event) => {
    if (event.defaultPrevented) return;
    const link = event.composedPath().find(isLink);
    if (!link || ours.has(link) || !link.hasAttribute('download') || !link.hasAttribute('href')) return;
    let url;
    try {
      url = new URL(link.getAttribute('href'), document.baseURI);
    } catch (error) {
      return;
    }
    if (!handed.has(url.protocol)) return;
    event.preventDefault();
    const name = String(link.getAttribute('download'));
    turn = turn.then(() => saveAlone(url.href, name));
  });
)JS";

}  // namespace

std::string download_script(std::string_view nonce) { return injected_script(body, nonce); }

}  // namespace tomewright
