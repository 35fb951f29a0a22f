# Runs `tiptoe --screenshot OUT --state boot` and checks that OUT is a PNG file.
file(REMOVE ${OUT})
execute_process(COMMAND ${GAME} --screenshot ${OUT} --state boot --assets ${ASSETS}
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "tiptoe --screenshot exited with ${rc}:\n${err}")
endif()
file(READ ${OUT} head LIMIT 8 HEX)
if(NOT head STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "${OUT} is not a PNG file")
endif()
file(REMOVE ${OUT})
