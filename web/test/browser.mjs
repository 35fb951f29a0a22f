// The browser the tests and the figures run: Debian's chromium, headless, with a
// phone's emulation.
export const CHROMIUM = process.env.TIPTOE_CHROMIUM || '/usr/bin/chromium';
// No outside network here, nor anything of the browser's own that would look for it.
export const ARGS = ['--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--no-first-run', '--disable-quic', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--autoplay-policy=no-user-gesture-required'];
export const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
