# The window build on a machine with no display to show it: it says why and exits 3
# at once, rather than running a window nobody can see. Once with no display named,
# once with one named that nothing serves (a stale DISPLAY).
set(data ${WORK}/data)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${data})

# A display number with no X server behind it.
foreach(n RANGE 90 120)
  if(NOT EXISTS /tmp/.X11-unix/X${n} AND NOT EXISTS /tmp/.X${n}-lock)
    set(unreachable ":${n}")
    break()
  endif()
endforeach()

foreach(case unset unreachable)
  if(case STREQUAL unset)
    set(env --unset=DISPLAY)
    set(expected "no display \\(DISPLAY and WAYLAND_DISPLAY are unset\\)")
  else()
    set(env DISPLAY=${unreachable})
    set(expected "the display cannot be reached \\(DISPLAY=${unreachable};")
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env ${env} --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER
            ${GAME} --assets ${ASSETS} --data-dir ${data}
    TIMEOUT 20 RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc STREQUAL "3")
    message(FATAL_ERROR "with DISPLAY ${case}: the game ended with \"${rc}\", not exit code 3:\n${err}")
  endif()
  if(NOT err MATCHES "${expected}")
    message(FATAL_ERROR "with DISPLAY ${case}: stderr does not say \"${expected}\":\n${err}")
  endif()
  if(NOT err MATCHES "--headless")
    message(FATAL_ERROR "with DISPLAY ${case}: stderr does not say how to run headless:\n${err}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
