# A bot run recorded headless, then played back in a real window through the SDL backend (under
# a virtual X server, with the real clock and drawing on): the window's trace must be the
# recording's, line for line.
# Needs -DHEADLESS=<zorva-headless> -DXVFB_RUN=<xvfb-run> -DWORK=<scratch folder>.
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${HEADLESS} play --seed 31 --course 2 --job 3 --turns 300 --bot 17
                        --record ${WORK}/window.dat --trace ${WORK}/recorded.trace
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "play failed: ${status}")
endif()
# The game allows one copy per user; a private runtime folder keeps parallel test runs apart.
execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_RUNTIME_DIR=${WORK} ${XVFB_RUN} -a ${HEADLESS} replay ${WORK}/window.dat --trace ${WORK}/window.trace --window
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "playback in a window failed: ${status}\n${output}${errors}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/recorded.trace ${WORK}/window.trace
                RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "playback in a window differs from the recording")
endif()
message(STATUS "${output}")
