# Shared build settings and helpers for the subsystem folders.

add_compile_options(-Wall -Wextra -ffp-contract=off)

# g++ 12 reports false -Wrestrict overlaps inside libstdc++'s string
# assignment when optimising (a known compiler fault, mended in g++ 13).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-restrict)
endif()

# g++ spends a tenth of a compile collecting its own garbage: it collects
# only once its heap has grown past 1 GB and doubled since the last
# collection. A large unit (a test program's group) peaks near 2 GB instead
# of 1; what is compiled is the same.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(--param=ggc-min-expand=100 --param=ggc-min-heapsize=1048576)
endif()

# lld links the project's many sanitized programs much faster than the
# default linker; the build falls back to that where lld is missing.
find_program(LUMO_LLD ld.lld)
if(LUMO_LLD)
  add_link_options(-fuse-ld=lld)
endif()

if(LUMO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# The fuzz build instruments every library for libFuzzer; only the fuzz
# targets themselves link the fuzzer's main.
if(LUMO_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# lumo_subsystem(<target> [DEPENDS <targets>...])
# Builds every .cpp file below the calling folder (sub-folders included, unless
# they hold a CMakeLists.txt of their own) into a static library. The folder's
# parent is on the include path, so headers are included as "base/tList.h".
function(lumo_subsystem target)
  cmake_parse_arguments(ARG "SEPARATE" "" "DEPENDS;EXCLUDE;APART" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  add_library(${target} STATIC ${sources})
  if(NOT ARG_SEPARATE)
    lumo_unity_library(${target} APART ${ARG_APART})
  endif()
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  if(ARG_DEPENDS)
    target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
  endif()
endfunction()

# lumo_subsystem(... APART <files>...) names files (relative to the calling
# folder) that lumo_unity_library compiles alone; SEPARATE compiles every file
# of the library alone, for a library whose users link only some of its
# objects (a group's object would bring in the whole group's references).

# lumo_unity_library(<target> [APART <files>...])
# A library's files share most of their headers (the base, the platform, the
# subsystem's own), so each library compiles its files in groups of
# LUMO_UNITY_LIBS_BATCH, each group one compile unit. The files' own helpers
# (anonymous namespace or static) are named for what their file does, so two
# files of one library never define the same name; tools/CheckUnityTests.sh
# compiles each library's files all in one unit to prove it. A file that
# cannot join a group (a system header's macros, say) is listed APART, with
# its reason beside it, and compiled alone. Files added to the target later
# (target_sources) join its groups too; their folder passes its APART files
# with lumo_unity_apart.
function(lumo_unity_library target)
  cmake_parse_arguments(ARG "" "" "APART" ${ARGN})
  if(NOT LUMO_UNITY_LIBS)
    return()
  endif()
  lumo_unity_groups(${target} ${LUMO_UNITY_LIBS_BATCH} ${ARG_APART})
endfunction()

# lumo_unity_groups(<target> <batch> <apart files>...)
# Compiles <target>'s files in groups of <batch>, the named files of the
# calling folder alone.
function(lumo_unity_groups target batch)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
  # g++ takes a file included into a group for a header and warns of every
  # record whose fields use a type of the file's anonymous namespace (a
  # test's fixture among them).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  lumo_unity_apart(${target} ${ARGN})
endfunction()

# lumo_unity_apart(<target> <files>...)
# Compiles the named files of the calling folder alone, outside <target>'s
# groups.
function(lumo_unity_apart target)
  foreach(file IN LISTS ARGN)
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${file})
      message(FATAL_ERROR "${target}: APART names ${file}, which is not in ${CMAKE_CURRENT_SOURCE_DIR}")
    endif()
    set_source_files_properties(${file} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()

# lumo_program(<target> <sources>...)
# Every executable of the project is made here. A program exports its
# version record (LUMO_PROGRAM_VERSION_RECORD), and nothing else, so the
# run-time library finds the record by name in the running process while a
# plug-in loaded by the program never binds to the program's own functions; a
# program made otherwise shows "no version information". The check at the end
# of the top-level CMakeLists.txt refuses an executable made any other way.
set(LUMO_PROGRAM_EXPORTS ${CMAKE_CURRENT_LIST_DIR}/ProgramExports.list)
function(lumo_program target)
  add_executable(${target} ${ARGN})
  target_link_options(${target} PRIVATE "LINKER:--dynamic-list=${LUMO_PROGRAM_EXPORTS}")
  set_target_properties(${target} PROPERTIES LUMO_PROGRAM ON LINK_DEPENDS ${LUMO_PROGRAM_EXPORTS})
endfunction()

# lumo_check_programs()
# Stops the configuration when an executable of the build was not made by
# lumo_program.
function(lumo_check_programs)
  set(pending ${CMAKE_SOURCE_DIR})
  while(pending)
    list(POP_FRONT pending folder)
    get_property(children DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND pending ${children})
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(kind ${target} TYPE)
      get_target_property(made ${target} LUMO_PROGRAM)
      if(kind STREQUAL "EXECUTABLE" AND NOT made)
        message(FATAL_ERROR "${target} is an executable not made by lumo_program (cmake/Lumo.cmake)")
      endif()
    endforeach()
  endwhile()
endfunction()

# lumo_unity_tests(<target> [APART <files>...])
# Test files share most of their headers (GoogleTest, the fixtures, the
# subsystems under test), so a test program compiles its files in groups of
# LUMO_UNITY_TESTS_BATCH, each group one compile unit: the headers are read
# and their inline code compiled once a group instead of once a file. A file
# whose own helpers (in its anonymous namespace or static) share a name with
# another file's of the same program is listed APART and compiled alone;
# tools/CheckUnityTests.sh finds such files by compiling each program's files
# all together.
function(lumo_unity_tests target)
  cmake_parse_arguments(ARG "" "" "APART" ${ARGN})
  if(NOT LUMO_UNITY_TESTS)
    return()
  endif()
  lumo_unity_groups(${target} ${LUMO_UNITY_TESTS_BATCH} ${ARG_APART})
endfunction()

# lumo_test(<target> LIBS <targets>... [SHARDS <n>] [ALONE <test>...] [APART <files>...]
#           [LABELS <label>...])
# One GoogleTest program from every .cpp file of the calling test folder,
# registered with lumo_gtest_runs and compiled in groups (lumo_unity_tests).
# Each test runs in its own temporary working folder (see tests/support).
function(lumo_test target)
  cmake_parse_arguments(ARG "" "SHARDS" "LIBS;ALONE;APART;LABELS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  lumo_program(${target} ${sources})
  lumo_unity_tests(${target} APART ${ARG_APART})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} lumo_test_support GTest::gtest GTest::gmock)
  set(shards 1)
  if(ARG_SHARDS)
    set(shards ${ARG_SHARDS})
  endif()
  lumo_gtest_runs(${target} SHARDS ${shards} ALONE ${ARG_ALONE} LABELS ${ARG_LABELS})
endfunction()

# lumo_gtest_runs(<target> [SHARDS <n>] [ALONE <test>...] [LABELS <label>...]
#                 [PROPERTIES <ctest properties>...])
# Registers a GoogleTest program with ctest so that each of its tests runs
# once, and the program as a whole in shuffled order: the tests are split into
# <n> shards (GoogleTest's own sharding), each a ctest entry <target>.<i>of<n>
# running its part shuffled, so the cores stay busy and a test that depends
# on what ran before it still fails. Each ALONE test (a full name, or a
# GoogleTest pattern) is a long run with an entry of its own (<target>:<test>),
# started before the shards. Every entry writes its GoogleTest report to the
# build's test-results folder, where tests/RunTests.sh counts the tests.
# An entry labelled "waits" spends its time waiting, not on a core:
# tests/RunTests.sh runs those beside the others (a program whose every
# test waits, as the game started on an X server of its own does).
# `make test-alone` runs every test in a process of its own instead
# (tests/RunAlone.sh).
function(lumo_gtest_runs target)
  cmake_parse_arguments(ARG "" "SHARDS" "ALONE;LABELS;PROPERTIES" ${ARGN})
  set(shards 1)
  if(ARG_SHARDS)
    set(shards ${ARG_SHARDS})
  endif()
  # The test code itself is mostly assertions, whose sanitized and optimised
  # code took most of the build; the code under test is what runs long. So
  # the sanitizer build compiles the tests unoptimised, with the address
  # checks made through calls: the same checks, far less code to compile.
  # The null and alignment checks of every pointer use are left out of the
  # test programs' own code, where the test framework's templates made them
  # a third of the build; the libraries under test keep them (an inline
  # function of a library header compiled into a test may run unchecked
  # there), and a null pointer used still stops the test with the address
  # sanitizer's report.
  if(LUMO_SANITIZE)
    target_compile_options(${target} PRIVATE -O0 --param=asan-instrumentation-with-call-threshold=0
      -fno-sanitize=null,alignment)
  endif()
  set(environment "YOB_HEADLESS=1;SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
  set(results ${CMAKE_BINARY_DIR}/test-results)
  set(rest "*")
  if(ARG_ALONE)
    list(JOIN ARG_ALONE ":" alone)
    set(rest "*-${alone}")
    foreach(test IN LISTS ARG_ALONE)
      string(MAKE_C_IDENTIFIER "${target}_${test}" report)
      add_test(NAME ${target}:${test}
        COMMAND ${target} --gtest_filter=${test} --gtest_output=xml:${results}/${report}.xml)
      set_tests_properties(${target}:${test} PROPERTIES ENVIRONMENT "${environment}" COST 1000
                           LABELS "${ARG_LABELS}" ${ARG_PROPERTIES})
    endforeach()
  endif()
  foreach(index RANGE 1 ${shards})
    math(EXPR shardIndex "${index} - 1")
    set(name ${target}.${index}of${shards})
    add_test(NAME ${name}
      COMMAND ${target} --gtest_shuffle --gtest_filter=${rest} --gtest_output=xml:${results}/${name}.xml)
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "${environment};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${shardIndex}"
      COST 100 LABELS "${ARG_LABELS}" ${ARG_PROPERTIES})
  endforeach()
  # Listed in GoogleTestPrograms.txt for tests/RunAlone.sh.
  set_property(GLOBAL APPEND PROPERTY LUMO_TEST_PROGRAMS "$<TARGET_FILE:${target}>")
endfunction()

# Writes the build's GoogleTest programs, one path a line, to
# GoogleTestPrograms.txt in the build folder.
function(lumo_write_test_program_list)
  get_property(programs GLOBAL PROPERTY LUMO_TEST_PROGRAMS)
  list(JOIN programs "\n" content)
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/GoogleTestPrograms.txt CONTENT "${content}\n")
endfunction()
