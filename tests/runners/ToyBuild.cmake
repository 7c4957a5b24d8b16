# The build folder that the runners' test runs the runners over: the toy
# GoogleTest program, made in the main build, registered with ctest as every
# test program is (lumo_gtest_runs: shuffled shards, a long test alone). No
# compiler is needed; the folder's CMakeLists.txt sets LUMO_SOURCE, TOY_NAME
# (the program's file name, which the runners find it by) and TOY_PROGRAM
# (its path, which need not exist: a program gone from the build), and
# TOY_ENTRY_STATUS, when not empty, for a plain entry that ends with that
# status and whose SKIP_RETURN_CODE is 77, as an entry's is that skips itself
# where the system lacks what it needs: 77 skips it, any other fails it.
include(${LUMO_SOURCE}/cmake/Lumo.cmake)
enable_testing()
add_executable(${TOY_NAME} IMPORTED)
set_target_properties(${TOY_NAME} PROPERTIES IMPORTED_LOCATION ${TOY_PROGRAM})
lumo_gtest_runs(${TOY_NAME} SHARDS 2 ALONE Long.Runs)
lumo_write_test_program_list()
if(NOT TOY_ENTRY_STATUS STREQUAL "")
  add_test(NAME ToyPlainEntry COMMAND sh -c "exit ${TOY_ENTRY_STATUS}")
  set_tests_properties(ToyPlainEntry PROPERTIES SKIP_RETURN_CODE 77)
endif()
