cmake_minimum_required(VERSION 3.25)
# Run by the web_assets target (cmake -P): makes the browser's asset folder OUT
# from the game's ASSETS in WORK, then copies into OUT only what changed (and
# removes what went), so an unchanged folder does not repack the game's data.

# The fonts the game loads: the engine's default and fallback faces and any face a
# template names ("font": "Fonts/<name>"). The others are not downloaded.
set(FALLBACK_FONT DejaVuSans)
set(KEEP_FONTS Quicksand-Bold ${FALLBACK_FONT})
# What of the fallback face is kept: the code points a text can reach it for
# (Latin, punctuation, currency, letter-like symbols, arrows, mathematical
# operators, shapes). The game's own texts need none of it; a text outside these
# draws the empty box, as it does on desktop for a code point neither face has.
set(FALLBACK_UNICODES "U+0020-007E,U+00A0-024F,U+2000-206F,U+20A0-20CF,U+2100-214F,U+2190-21FF,U+2200-22FF,U+25A0-25FF")

find_program(PYFTSUBSET pyftsubset)
if(NOT PYFTSUBSET)
  message(FATAL_ERROR "pyftsubset is missing (Debian's fonttools; scripts/web installs it)")
endif()
find_program(OPTIPNG optipng)
if(NOT OPTIPNG)
  message(FATAL_ERROR "optipng is missing (Debian's optipng; scripts/web installs it)")
endif()

file(REMOVE_RECURSE ${WORK})
file(COPY ${ASSETS}/ DESTINATION ${WORK})

file(GLOB_RECURSE templates ${WORK}/*.json)
foreach(t ${templates})
  file(STRINGS ${t} lines REGEX "\"Fonts/[^\"]+\"")
  foreach(line ${lines})
    string(REGEX MATCHALL "\"Fonts/[^\"]+\"" names "${line}")
    foreach(n ${names})
      string(REGEX REPLACE "^\"Fonts/(.*)\"$" "\\1" n "${n}")
      list(APPEND KEEP_FONTS ${n})
    endforeach()
  endforeach()
endforeach()
file(GLOB fonts ${WORK}/Fonts/*.ttf ${WORK}/Fonts/*.otf)
foreach(f ${fonts})
  get_filename_component(name ${f} NAME_WE)
  if(NOT name IN_LIST KEEP_FONTS)
    file(REMOVE ${f})
  endif()
endforeach()
if(EXISTS ${WORK}/Fonts/${FALLBACK_FONT}.ttf)
  execute_process(COMMAND ${PYFTSUBSET} ${ASSETS}/Fonts/${FALLBACK_FONT}.ttf --unicodes=${FALLBACK_UNICODES}
      --drop-tables+=FFTM --output-file=${WORK}/Fonts/${FALLBACK_FONT}.ttf
    RESULT_VARIABLE rc OUTPUT_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "pyftsubset failed on ${FALLBACK_FONT}.ttf")
  endif()
endif()

file(GLOB effects ${WORK}/Audio/SFX/*.wav)
if(effects)
  file(REMOVE ${effects})
endif()
execute_process(COMMAND ${SFXGEN} --ogg-effects ${WORK}/Audio RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "sfxgen --ogg-effects failed")
endif()

# The pictures recompressed without loss (the same pixels in fewer bytes).
file(GLOB_RECURSE pictures ${WORK}/*.png)
foreach(f ${pictures})
  execute_process(COMMAND ${OPTIPNG} -quiet -o2 ${f} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "optipng failed on ${f}")
  endif()
endforeach()

# Into OUT: changed files only, and nothing left over from an earlier pack.
file(GLOB_RECURSE made RELATIVE ${WORK} ${WORK}/*)
file(GLOB_RECURSE old RELATIVE ${OUT} ${OUT}/*)
foreach(f ${old})
  if(NOT f IN_LIST made)
    file(REMOVE ${OUT}/${f})
  endif()
endforeach()
foreach(f ${made})
  get_filename_component(dir ${OUT}/${f} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  file(COPY_FILE ${WORK}/${f} ${OUT}/${f} ONLY_IF_DIFFERENT)
endforeach()
file(REMOVE_RECURSE ${WORK})
