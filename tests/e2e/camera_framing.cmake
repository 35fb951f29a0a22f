# Plays one stage script headless at the four screen shapes (9:16, 9:19.5, 3:4,
# 16:9) with `--framing-report` and fails when, at any physics step of play, the
# player left the middle 70 % of the screen, a guard within 6 m (or the near half
# of its cone) was off screen, or floor within 6 m lay under the HUD. The worst
# margin of each measure is printed per shape (shares of the screen).
#   -DGAME=tiptoe -DSCRIPT=stage.script -DOUT=folder for the reports
include(${CMAKE_CURRENT_LIST_DIR}/script_args.cmake)
script_args(${SCRIPT} args)
get_filename_component(name ${SCRIPT} NAME_WE)
file(MAKE_DIRECTORY ${OUT})
set(failed "")
foreach(shape 540x960 540x1170 768x1024 1280x720)
  set(report ${OUT}/${name}-${shape}.json)
  file(REMOVE ${report})
  execute_process(COMMAND ${GAME} --headless --script ${SCRIPT} --size ${shape} --framing-report ${report} ${args}
    RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${name} at ${shape}: the game exited with ${rc}:\n${err}")
  endif()
  file(READ ${report} json)
  string(JSON steps GET "${json}" steps)
  if(steps LESS 10)
    message(FATAL_ERROR "${name} at ${shape}: only ${steps} physics steps of play measured")
  endif()
  set(line "${name} ${shape}: ${steps} steps")
  foreach(measure player guards hud)
    string(JSON margin GET "${json}" ${measure} margin)
    string(JSON t GET "${json}" ${measure} t)
    string(JSON what GET "${json}" ${measure} what)
    string(APPEND line "  ${measure} ${margin}")
    if(margin LESS 0)
      string(APPEND failed "${name} at ${shape}: ${measure} margin ${margin} (${what} at t=${t} s)\n")
    endif()
  endforeach()
  message(STATUS "${line}")
endforeach()
if(failed)
  message(FATAL_ERROR "${failed}")
endif()
