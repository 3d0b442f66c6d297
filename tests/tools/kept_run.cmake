# One kept run played with today's code: a replay file played back, or a mid-game save continued
# from the title by the bot, must write its kept trace line for line (a state hash per turn and
# per floor start). The files were written once and are not remade when the code is reshaped;
# tests/tools/kept_runs/README.md says how they were made.
# Needs -DHEADLESS=<zorva-headless> -DWORK=<scratch folder> -DKIND=replay|continue
# -DRUN=<replay or save file> -DEXPECTED=<kept trace> and -DARGS=<the driver's further options>.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
separate_arguments(extra UNIX_COMMAND "${ARGS}")
if(KIND STREQUAL "replay")
  execute_process(COMMAND ${HEADLESS} replay ${RUN} --trace ${WORK}/now.trace ${extra}
                  RESULT_VARIABLE status)
else()
  execute_process(COMMAND ${HEADLESS} continue ${RUN} --folder ${WORK}/folder --trace ${WORK}/now.trace ${extra}
                  RESULT_VARIABLE status)
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${KIND} of ${RUN} failed: ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${EXPECTED} ${WORK}/now.trace RESULT_VARIABLE differ)
if(differ EQUAL 0)
  return()
endif()
# Not the same: name the first line that differs.
file(STRINGS ${EXPECTED} kept)
file(STRINGS ${WORK}/now.trace now)
list(LENGTH kept kept_count)
list(LENGTH now now_count)
foreach(i RANGE ${kept_count})
  if(i EQUAL kept_count)
    break()
  endif()
  list(GET kept ${i} want)
  if(i LESS now_count)
    list(GET now ${i} got)
  else()
    set(got "(end)")
  endif()
  if(NOT want STREQUAL got)
    math(EXPR line "${i} + 1")
    message(FATAL_ERROR "${RUN} plays differently from line ${line}:\n  kept: ${want}\n  now:  ${got}")
  endif()
endforeach()
message(FATAL_ERROR "${RUN} plays on past its kept trace: ${now_count} lines, kept ${kept_count}")
