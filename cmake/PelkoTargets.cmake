# Shared settings for every library and test executable of the project.

set(PELKO_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Woverloaded-virtual -Wcast-qual -Wformat=2 -Wimplicit-fallthrough)

# The sanitizer build is the test build: line tables are enough for the
# sanitizers' reports and cost far less to write and link than full debug data.
if(PELKO_SANITIZE AND CMAKE_BUILD_TYPE STREQUAL "Debug")
  string(REPLACE "-g" "-g1" CMAKE_CXX_FLAGS_DEBUG "${CMAKE_CXX_FLAGS_DEBUG}")
endif()

# mold links the test programs many times faster than the default linker.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=mold" PELKO_HAVE_MOLD)
if(PELKO_HAVE_MOLD)
  add_link_options(-fuse-ld=mold)
endif()

function(pelko_apply_options target)
  target_compile_options(${target} PRIVATE ${PELKO_WARNINGS})
  if(PELKO_SANITIZE)
    # float-cast-overflow is not part of GCC's "undefined" group: without it a
    # NaN or out-of-range float converted to an integer passes unnoticed.
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined,float-cast-overflow
                           -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined,float-cast-overflow)
  endif()
endfunction()

# A library made of every source in the folder's area sub-folders (values/, streams/ ...).
function(pelko_library name)
  # Matched relative to the folder, so a checkout under a folder named tests
  # still finds its sources.
  file(GLOB sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*/*.cpp)
  list(FILTER sources EXCLUDE REGEX "^(tests|bench|fuzz)/") # benchmarks and fuzz targets are programs of their own
  add_library(${name} STATIC ${sources})
  # Compiled in units of several sources that share their headers' inline code.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  pelko_apply_options(${name})
endfunction()

# How long each test may run before CTest ends it as hung, in seconds: a few
# times its time with the sanitizers on loaded cores, so a hang fails within
# minutes and names its test. Tests not named below take the default; the
# others take minutes (with ctest -j 4 beside other builds, at a load of 15
# to 19 on fifteen cores: controller_room_tests 469 s,
# controller_program_tests 341 s, model_program_tests 173 s, run_unit_script
# 101 s, orvale2_transports_tests 94 s, model_presets_tests 94 s,
# run_unit_ctrl_c 90 s, unit_key_lines 81 s, run_unit_stop 55 s; every other
# test under 50 s, but controller_modes_tests, whose threads contend for the
# mode's locks, took from 31 s to 230 s).
set(PELKO_TEST_TIMEOUT 600)
# ThreadSanitizer runs the tests several times slower than the sanitizers of
# the CI build (controller_modes_tests, 16 s there, took 962 s), so its build
# (tools/tsan.sh) multiplies every time-out.
set(PELKO_TEST_TIMEOUT_SCALE 1 CACHE STRING "Every test's time-out multiplied by this")
set(PELKO_TEST_TIMEOUTS
    controller_room_tests=1800
    controller_program_tests=1200
    controller_modes_tests=1200
    model_program_tests=900
    model_presets_tests=900
    orvale2_transports_tests=900
    run_unit_script=1200
    unit_key_lines=1800
    run_unit_ctrl_c=1200
    run_unit_stop=1200
    run_unit_end=1200)

# Gives every test of the calling folder that has no time-out yet its own
# from the table above. Run at the end of the folder (deferred), so that it
# finds every test the folder adds, whichever command added it.
function(pelko_test_timeouts)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test ${tests})
    get_test_property(${test} TIMEOUT given)
    if(given)
      continue()
    endif()
    # A shard of a program (pelko_shard_test) takes the program's time-out.
    string(REGEX REPLACE "_shard[0-9]+$" "" program ${test})
    set(timeout ${PELKO_TEST_TIMEOUT})
    foreach(entry ${PELKO_TEST_TIMEOUTS})
      if(entry MATCHES "^${program}=([0-9]+)$")
        set(timeout ${CMAKE_MATCH_1})
      endif()
    endforeach()
    math(EXPR timeout "${timeout} * ${PELKO_TEST_TIMEOUT_SCALE}")
    set_tests_properties(${test} PROPERTIES TIMEOUT ${timeout})
  endforeach()
endfunction()

# Every folder that adds tests calls this once.
macro(pelko_defer_test_timeouts)
  get_property(deferred DIRECTORY PROPERTY PELKO_TEST_TIMEOUTS_DEFERRED)
  if(NOT deferred)
    set_property(DIRECTORY PROPERTY PELKO_TEST_TIMEOUTS_DEFERRED ON)
    cmake_language(DEFER CALL pelko_test_timeouts)
  endif()
endmacro()

# One test executable per folder under tests/ (tests/values -> <prefix>_values_tests).
function(pelko_tests prefix library)
  if(NOT PELKO_TESTS)
    return()
  endif()
  pelko_defer_test_timeouts()
  # Sources under tests/support/ are rigs that several test areas share.
  file(GLOB support_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/support/*.cpp)
  if(support_sources)
    add_library(${prefix}_test_support STATIC ${support_sources})
    target_link_libraries(${prefix}_test_support PUBLIC ${library} GTest::gtest GTest::gmock)
    target_compile_definitions(${prefix}_test_support PUBLIC
      PELKO_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
    pelko_apply_options(${prefix}_test_support)
  endif()
  file(GLOB areas LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/tests/*)
  foreach(area ${areas})
    get_filename_component(area_name ${area} NAME)
    if(NOT IS_DIRECTORY ${area} OR area_name STREQUAL "data" OR area_name STREQUAL "support")
      continue()
    endif()
    file(GLOB test_sources CONFIGURE_DEPENDS ${area}/*.cpp)
    if(NOT test_sources)
      continue()
    endif()
    set(exe ${prefix}_${area_name}_tests)
    add_executable(${exe} ${test_sources})
    # Each test program compiles as one unit: the test files of an area share
    # their heavy headers and inline code, which would otherwise be compiled
    # and instrumented again for every file.
    set_target_properties(${exe} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
    # Every test file is an included file there, so GCC would take a fixture
    # in a file's anonymous namespace for one declared in a header.
    target_compile_options(${exe} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    target_link_libraries(${exe} PRIVATE ${library} GTest::gtest_main GTest::gmock)
    # Tests that read the repository's own data files find them from here, not
    # from __FILE__, which a compiler cache may make relative.
    target_compile_definitions(${exe} PRIVATE PELKO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    if(support_sources)
      target_link_libraries(${exe} PRIVATE ${prefix}_test_support)
    else()
      target_compile_definitions(${exe} PRIVATE
        PELKO_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
    endif()
    pelko_apply_options(${exe})
    if(PELKO_SANITIZE)
      # The system's code, every library and the programs the tests start, is
      # checked by both sanitizers with line tables; the test files themselves
      # by AddressSanitizer alone and without line tables, which takes a third
      # off the test build's compile time (gtest's messages carry their own
      # file and line).
      target_compile_options(${exe} PRIVATE -fno-sanitize=undefined,float-cast-overflow -g0)
    endif()
    # googletest's TYPED_TEST_SUITE leaves its optional name generator empty
    # (after the warnings, as -Wpedantic would turn it back on).
    target_compile_options(${exe} PRIVATE $<$<CXX_COMPILER_ID:Clang>:-Wno-gnu-zero-variadic-macro-arguments>)
    add_test(NAME ${exe} COMMAND ${exe})
  endforeach()
endfunction()

# A slow test program of the current folder run as `count` CTest tests, each
# a googletest shard of its cases (the program's own test runs shard 0): its
# cases each start programs of their own, so the shards share nothing, and
# they keep both cores of CI busy to the end of the suite instead of one
# program ending it alone. `seconds` is about how long the whole program runs
# in CI; as each shard's cost it puts the shards first in a run that has no
# timings of its own yet (a fresh clone). The shards take the program's
# time-out (pelko_test_timeouts).
function(pelko_shard_test exe count seconds)
  math(EXPR last "${count} - 1")
  math(EXPR cost "${seconds} / ${count}")
  foreach(index RANGE 0 ${last})
    set(test ${exe}_shard${index})
    if(index EQUAL 0)
      set(test ${exe})
    else()
      add_test(NAME ${test} COMMAND ${exe})
    endif()
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT GTEST_TOTAL_SHARDS=${count} GTEST_SHARD_INDEX=${index})
    set_tests_properties(${test} PROPERTIES COST ${cost})
  endforeach()
endfunction()
