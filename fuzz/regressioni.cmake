# The receive-path fuzz target without libFuzzer, in the test suite: it replays the inputs that
# once found a fault, and the seeds, with whatever compiler and sanitizers the suite uses.
add_executable(fuzz_riproduci ${PROJECT_SOURCE_DIR}/fuzz/ricezione.cpp ${PROJECT_SOURCE_DIR}/fuzz/riproduci.cpp)
target_link_libraries(fuzz_riproduci PRIVATE zelto4_net zelto4_game Qt6::Core Qt6::Network)
add_test(NAME fuzz/regressioni
         COMMAND fuzz_riproduci ${PROJECT_SOURCE_DIR}/fuzz/regressions ${PROJECT_SOURCE_DIR}/fuzz/corpus)
set_tests_properties(fuzz/regressioni PROPERTIES LABELS fuzz TIMEOUT 300)
