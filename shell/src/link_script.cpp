/*
 * Builds the injected link script, which listens for clicks and posts an 'open' message for links
 * meant for a new window, in place of the page's own navigation.
 */
#include "injected_scripts.h"

namespace tomewright {

namespace {

// Only a left click that opens a new window counts: target _blank, given directly or by a base
// element, or a Ctrl or Shift click; other schemes and unparsable addresses are left to the page.
constexpr std::string_view body = R"JS(  const openable = new Set(['http:', 'https:', 'mailto:', 'tel:']);
  const isLink = (node) => node instanceof HTMLAnchorElement || node instanceof HTMLAreaElement;
  document.addEventListener('click', (event) => {
    // Only the writer's own clicks open anything; a script's click() does not.
    if (!event.isTrusted || event.defaultPrevented || event.button !== 0 || event.metaKey ||
        event.altKey) return;
    const link = event.composedPath().find(isLink);
    if (!link || !link.hasAttribute('href')) return;
    const address = link.getAttribute('href');
    if (!address) return;
    const base = document.querySelector('base[target]');
    const target = link.target || (base ? base.target : '');
    if (target !== '_blank' && !event.ctrlKey && !event.shiftKey) return;
    let url;
    try {
      url = new URL(address, document.baseURI);
    } catch (error) {
      return;
    }
    if (!openable.has(url.protocol)) return;
    event.preventDefault();
    try {
      post({ kind: 'open', url: url.href }).catch(() => {});
    } catch (error) {
      // Nothing to open.
    }
  });
)JS";

}  // namespace

std::string link_script(std::string_view nonce) { return injected_script(body, nonce); }

}  // namespace tomewright
