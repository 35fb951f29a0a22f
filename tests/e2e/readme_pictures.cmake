# The README's pictures must show what the game renders for their state today:
# each docs/screenshots/STATE.png the README shows is rendered again at its own
# size and compared (tiptoe_picture_diff, a small tolerance for the software
# rasteriser's edges). Retake a stale one with
#   build/tiptoe --screenshot docs/screenshots/STATE.png --state STATE --size 360x640
#   -DGAME= -DDIFF= -DROOT=source folder -DOUT=scratch folder
file(MAKE_DIRECTORY ${OUT})
file(READ ${ROOT}/README.md readme)
string(REGEX MATCHALL "docs/screenshots/[a-z-]+\\.png" pictures "${readme}")
list(REMOVE_DUPLICATES pictures)
if(NOT pictures)
  message(FATAL_ERROR "the README shows no pictures from docs/screenshots")
endif()
set(stale "")
foreach(picture ${pictures})
  get_filename_component(state ${picture} NAME_WE)
  execute_process(COMMAND ${GAME} --screenshot ${OUT}/${state}.png --state ${state} --size 360x640
    RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "rendering ${state} failed (${rc}):\n${err}")
  endif()
  execute_process(COMMAND ${DIFF} ${ROOT}/${picture} ${OUT}/${state}.png 2
    RESULT_VARIABLE rc OUTPUT_VARIABLE said ERROR_VARIABLE err)
  message(STATUS "${picture}: ${said}${err}")
  if(NOT rc EQUAL 0)
    string(APPEND stale "${picture} no longer shows the game: ${said}${err}  retake: tiptoe --screenshot ${picture} --state ${state} --size 360x640\n")
  endif()
endforeach()
if(stale)
  message(FATAL_ERROR "${stale}")
endif()
