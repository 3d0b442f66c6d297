# The layering check run on a small tree with three includes that break the room order (one of
# them between two sub-rooms of dungeon/): it must fail and name each by file, line and arrow,
# and report nothing that the table allows.
# Needs -DCHECKER=<include_layering> -DFIXTURE=<fixture tree> -DTABLE=<rooms table>.
execute_process(COMMAND ${CHECKER} ${FIXTURE} ${TABLE}
                OUTPUT_VARIABLE output RESULT_VARIABLE status)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "the check did not fail on the fixture (status ${status}):\n${output}")
endif()
set(expected
    "core/clock.cpp:4: core -> data (\"data/table.h\") is not an allowed arrow\n"
    "data/table.h:3: data -> app (\"app/root.h\") is not an allowed arrow\n"
    "dungeon/rules.cpp:6: dungeon-model -> dungeon-turn (\"dungeon/turn.h\") is not an allowed arrow\n"
    "3 forbidden include(s)\n")
string(JOIN "" expected ${expected})
if(NOT output STREQUAL expected)
  message(FATAL_ERROR "the check reported\n${output}\ninstead of\n${expected}")
endif()
