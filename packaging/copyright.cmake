# Writes OUT, the installed game's copyright file: what it is, then the licence of
# each thing it ships that is not its own (the fonts), from those packages' own
# copyright files (FONT_PACKAGES, a ;-list).
file(WRITE ${OUT} "Tiptoe, a level-based 3D stealth game.\n\n"
  "The game's code and its art (drawn by its own tools at build time) are the work of\n"
  "the Tiptoe developers.\n\n"
  "It ships these fonts, each under its own licence, in share/tiptoe/Fonts:\n")
foreach(pkg ${FONT_PACKAGES})
  file(READ /usr/share/doc/${pkg}/copyright text)
  file(APPEND ${OUT} "\n======== ${pkg} (Debian's package of the same name) ========\n\n${text}")
endforeach()
