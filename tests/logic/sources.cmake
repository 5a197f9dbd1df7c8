# The logic's tests: standard C++ and GoogleTest only, so the same list builds with the
# system's compiler and with emscripten (tests/logic/em/).
set(qeb_logic_test_sources
    commandtable_test.cpp
    examplesindex_test.cpp
    common_test.cpp
    instructionset_test.cpp
    listing_test.cpp
    listingdocument_test.cpp
    listmoves_test.cpp
    listing_runner.h
    machine_test.cpp
    programcheck_test.cpp
    programmingplan_test.cpp
    programtext_test.cpp
    pushlist_test.cpp
    random_listing_test.cpp
    runstepper_test.cpp
    simtrace_test.cpp
    test_program.h
    translated_test.cpp
    vcd_test.cpp
)
