# A bot run recorded once and played back at frame steps 1, 2 and 4 and at normal speed: every
# playback must write the recording's trace line for line.
# Needs -DHEADLESS=<zorva-headless> -DWORK=<scratch folder>.
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${HEADLESS} play --seed 31 --course 2 --job 3 --turns 400 --bot 17
                        --record ${WORK}/steps.dat --trace ${WORK}/recorded.trace
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "play failed: ${status}")
endif()
foreach(step 1 2 4)
  execute_process(COMMAND ${HEADLESS} replay ${WORK}/steps.dat --trace ${WORK}/fs${step}.trace
                          --frame-step ${step} RESULT_VARIABLE status)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/recorded.trace ${WORK}/fs${step}.trace
                  RESULT_VARIABLE differ)
  if(NOT status EQUAL 0 OR NOT differ EQUAL 0)
    message(FATAL_ERROR "playback at frame step ${step} differs from the recording")
  endif()
endforeach()
execute_process(COMMAND ${HEADLESS} replay ${WORK}/steps.dat --trace ${WORK}/normal.trace --normal-speed
                RESULT_VARIABLE status)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/recorded.trace ${WORK}/normal.trace
                RESULT_VARIABLE differ)
if(NOT status EQUAL 0 OR NOT differ EQUAL 0)
  message(FATAL_ERROR "playback at normal speed differs from the recording")
endif()
