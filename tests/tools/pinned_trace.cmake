# The final trace line of one fixed bot run, compared with the committed one. Any change to the
# rules' random draws or to the game state shows here. When the rules changed on purpose, put the
# new line (printed below) into tests/tools/pinned_trace.txt in the same commit.
# Needs -DHEADLESS=<zorva-headless> -DWORK=<scratch folder> -DEXPECTED=<pinned_trace.txt>.
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${HEADLESS} play --seed 2024 --course 1 --job 0 --turns 500 --bot 99
                        --record ${WORK}/pinned.dat
                OUTPUT_VARIABLE output RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "play failed: ${status}")
endif()
string(REGEX MATCH "final [^\n]*" final "${output}")
file(READ ${EXPECTED} expected)
string(STRIP "${expected}" expected)
if(NOT final STREQUAL expected)
  message(FATAL_ERROR "the pinned run ends differently:\n  pinned: ${expected}\n  now:    ${final}")
endif()
