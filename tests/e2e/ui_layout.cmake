# Every screen state at four screen shapes, with a phone's notch and gesture bar
# as the safe area where a phone has them: no element of a shown screen may
# overlap another or leave the safe area (tiptoe_layout_check on the
# `--layout-report` of each `--screenshot`).
#   -DGAME= -DCHECK= -DOUT=scratch folder
file(MAKE_DIRECTORY ${OUT})
set(states menu play pause leave settings tutorial tutorial-sight win lose shop shop-locked)
# shape | safe area insets (left, top, right, bottom)
set(shapes "1080x1920|0,0,0,0" "1170x2532|0,141,0,102" "1536x2048|0,48,0,40" "1280x720|0,0,0,0")
set(faults "")
foreach(state ${states})
  foreach(entry ${shapes})
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 size)
    list(GET parts 1 insets)
    set(base ${OUT}/${state}-${size})
    execute_process(COMMAND ${GAME} --screenshot ${base}.png --state ${state} --size ${size} --safe-area ${insets}
                            --layout-report ${base}.json
      RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "${state} at ${size} failed (${rc}):\n${err}")
    endif()
    execute_process(COMMAND ${CHECK} ${base}.json RESULT_VARIABLE rc OUTPUT_VARIABLE said ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
      string(APPEND faults "${state} at ${size} (safe area ${insets}):\n${said}${err}")
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "${faults}")
endif()
