# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright 2026 The Zelto 4 developers
# The receive-path fuzz target without libFuzzer, in the test suite: it replays the inputs that
# once found a fault, and the seeds, with whatever compiler and sanitizers the suite uses.
add_executable(fuzz_riproduci ${PROJECT_SOURCE_DIR}/fuzz/ricezione.cpp ${PROJECT_SOURCE_DIR}/fuzz/riproduci.cpp)
target_link_libraries(fuzz_riproduci PRIVATE zelto4_net zelto4_da_fuori)
add_test(NAME fuzz/regressioni
         COMMAND fuzz_riproduci ${PROJECT_SOURCE_DIR}/fuzz/regressions ${PROJECT_SOURCE_DIR}/fuzz/corpus)
set_tests_properties(fuzz/regressioni PROPERTIES LABELS fuzz TIMEOUT 300)

add_executable(fuzz_riproduci_testi ${PROJECT_SOURCE_DIR}/fuzz/testi.cpp ${PROJECT_SOURCE_DIR}/fuzz/riproduci.cpp)
target_link_libraries(fuzz_riproduci_testi PRIVATE zelto4_net zelto4_core zelto4_da_fuori)
add_test(NAME fuzz/regressioni_testi
         COMMAND fuzz_riproduci_testi ${PROJECT_SOURCE_DIR}/fuzz/regressions_testi ${PROJECT_SOURCE_DIR}/fuzz/corpus_testi)
set_tests_properties(fuzz/regressioni_testi PROPERTIES LABELS fuzz TIMEOUT 300)
