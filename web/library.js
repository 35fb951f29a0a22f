// JavaScript the game's code calls by name (engine/platform/web/BrowserPage.cpp).
mergeInto(LibraryManager.library, {
  // SDL's browser audio and event code calls these from its inline JavaScript,
  // which cannot name what it needs: this pulls them in.
  tiptoe_page_runtime__deps: ['$autoResumeAudioContext', '$dynCall'],
  tiptoe_page_runtime: function () {},
});
