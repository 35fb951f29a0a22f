# Runs each stage script twice headless with the same arguments and fails unless
# the two event traces are byte for byte the same: a run's every event, its time
# in microseconds and its order come only from the seed, the script and the data.
#   -DGAME=tiptoe -DOUT=folder for the traces -DSTAGES=folder -DSCRIPTS=Stage10,Stage19,...
include(${CMAKE_CURRENT_LIST_DIR}/script_args.cmake)
file(MAKE_DIRECTORY ${OUT})
string(REPLACE "," ";" names "${SCRIPTS}")
foreach(n ${names})
  set(script ${STAGES}/${n}.script)
  script_args(${script} args)
  get_filename_component(name ${script} NAME_WE)
  foreach(run 1 2)
    set(trace ${OUT}/${name}-${run}.trace)
    file(REMOVE ${trace})
    execute_process(COMMAND ${GAME} --headless --script ${script} --trace ${trace} ${args}
      RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "${name} run ${run}: the game exited with ${rc}:\n${err}")
    endif()
  endforeach()
  file(SIZE ${OUT}/${name}-1.trace bytes)
  if(bytes LESS 1000)
    message(FATAL_ERROR "${name}: the trace has only ${bytes} bytes")
  endif()
  # The memory lines report what the machine measured (resident pages), not what
  # the game did: they are left out of the comparison.
  foreach(run 1 2)
    file(READ ${OUT}/${name}-${run}.trace text)
    string(REGEX REPLACE "[^\n]*\"text\":\"memory (at the menu|in play): [^\n]*\n" "" text "${text}")
    set(trace${run} "${text}")
  endforeach()
  if(NOT trace1 STREQUAL trace2)
    message(FATAL_ERROR "${name}: two runs gave different traces (${OUT}/${name}-1.trace, -2.trace)")
  endif()
  message(STATUS "${name}: ${bytes} bytes, the same twice")
endforeach()
