#pragma once
// The browser build's side of the page around it (web/page.js). The page tells
// the game what the browser does: history back (the back key), the tab hidden
// or shown, the safe area of the screen. The game tells the page when the saved
// store reached its disk (the page then copies that folder into IndexedDB) and
// when the run is over. Browser build only; main thread only.
namespace engine::BrowserPage {

// Installs the store's on-disk hook. Call once, before the store opens.
void Install();
// The run ended with the process exit code `code`: the page says so.
void RunEnded(int code);
// True while the page is hidden: the shell's frame callback skips its frames, so
// the game's time stops, and the sound is paused.
bool Hidden();

}  // namespace engine::BrowserPage
