# Plays the sound session in a window under a virtual display with SDL's disk
# audio driver recording the mixer's output, then checks the recording.
#   -DXVFB_RUN= -DGAME= -DCHECK= -DSCRIPT= -DOUT=folder
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
set(ENV{SDL_AUDIODRIVER} disk)
set(ENV{SDL_DISKAUDIOFILE} ${OUT}/output.raw)
execute_process(COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24"
    ${GAME} --script ${SCRIPT} --start-level 1 --data-dir ${OUT}/data --trace ${OUT}/trace.jsonl
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the session exited with ${rc}:\n${err}")
endif()
file(STRINGS ${SCRIPT} expects REGEX "^# expect: ")
file(READ ${OUT}/trace.jsonl trace)
foreach(line ${expects})
  string(REGEX REPLACE "^# expect: " "" want "${line}")
  string(JSON ev GET "${want}" ev)
  # Each expected event by its distinctive field, as the trace writes it.
  string(REGEX REPLACE "^{\"ev\":\"[a-z-]+\",?" "" fields "${want}")
  string(REGEX REPLACE "}$" "" fields "${fields}")
  string(FIND "${trace}" "\"ev\":\"${ev}\",${fields}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "the session's trace lacks ${want}")
  endif()
endforeach()
if(trace MATCHES "\"level\":\"error\"")
  message(FATAL_ERROR "the session logged an error")
endif()
execute_process(COMMAND ${CHECK} ${OUT}/output.raw ${OUT}/trace.jsonl RESULT_VARIABLE rc OUTPUT_VARIABLE table ERROR_VARIABLE err)
message(STATUS "\n${table}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${err}")
endif()
