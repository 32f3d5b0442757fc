# Warnings and sanitizers for our own targets only. CI (scripts/test) turns warnings into
# errors with SKYLATCH_WERROR=ON; a build by hand only reports them.
option(SKYLATCH_WERROR "Treat warnings in the project's own targets as errors" OFF)
function(skylatch_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual)
  if(SKYLATCH_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# -fsanitize=undefined leaves out float-cast-overflow (GCC, older clang); add it where the
# compiler has it.
include(CheckCXXCompilerFlag)
check_cxx_compiler_flag(-fsanitize=float-cast-overflow SKYLATCH_HAS_FLOAT_CAST_CHECK)
set(SKYLATCH_UB_CHECKS undefined)
if(SKYLATCH_HAS_FLOAT_CAST_CHECK)
  set(SKYLATCH_UB_CHECKS undefined,float-cast-overflow)
endif()

if(SKYLATCH_SANITIZE)
  add_compile_options(-fsanitize=address,${SKYLATCH_UB_CHECKS} -fno-omit-frame-pointer
                      -fno-sanitize-recover=${SKYLATCH_UB_CHECKS})
  add_link_options(-fsanitize=address,${SKYLATCH_UB_CHECKS})
  # Line tables are all a sanitizer report needs; full debug information would make this
  # tree the largest on the disk.
  add_compile_options(-g1 -gz)
endif()

# Programs carry their debug information compressed: each test program links most of the
# game, and uncompressed a build tree holds about 7 GB of duplicated debug sections.
add_link_options("$<$<CONFIG:Debug,RelWithDebInfo>:LINKER:--compress-debug-sections=zlib>")

# skylatch_library(name SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# The include root is the repository root, so headers are named by their folder:
#   #include "platform/engine/game_object.h"
function(skylatch_library name)
  cmake_parse_arguments(A "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  if(A_SOURCES)
    add_library(${name} STATIC ${A_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${A_PUBLIC_LIBS} PRIVATE ${A_PRIVATE_LIBS})
    skylatch_options(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${A_PUBLIC_LIBS})
  endif()
endfunction()

# skylatch_test(name LABEL unit|service|e2e|screen SOURCES ... LIBS ...)
# One GoogleTest binary; each of its cases is its own ctest entry named "name.Suite.Case", so a
# failure names its case. The cases of one binary run one at a time (as they did inside one
# process), from the build folder with SKYLATCH_CONTENT_DIR pointing at content/.
include(GoogleTest)
function(skylatch_test name)
  cmake_parse_arguments(A "" "LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT A_LABEL)
    set(A_LABEL unit)
  endif()
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 300)
  endif()
  add_executable(${name} ${A_SOURCES})
  set_property(GLOBAL APPEND PROPERTY SKYLATCH_TEST_BINARIES ${name})
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE SKYLATCH_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
  skylatch_options(${name})
  # Cases are listed when ctest runs, not at build time (a sanitizer build lists nothing twice).
  gtest_discover_tests(${name} TEST_PREFIX "${name}." TEST_LIST ${name}_CASES
    DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
  # The properties go on in a file of their own: gtest_discover_tests would split the
  # environment list into separate arguments.
  set(env "SKYLATCH_CONTENT_DIR=${PROJECT_SOURCE_DIR}/content;SKYLATCH_BUILD_DIR=${PROJECT_BINARY_DIR}")
  string(APPEND env ";SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
  set(props "${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake")
  file(GENERATE OUTPUT "${props}" CONTENT "if(${name}_CASES)
  set_tests_properties(\${${name}_CASES} PROPERTIES LABELS ${A_LABEL} TIMEOUT ${A_TIMEOUT}
    RESOURCE_LOCK ${name} ENVIRONMENT \"${env}\")
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${props}")
endfunction()

# skylatch_bench(name SOURCES ... LIBS ...): Google Benchmark binaries, never run by ctest.
function(skylatch_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} benchmark::benchmark)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  skylatch_options(${name})
endfunction()

# skylatch_fuzz(name SOURCES ... LIBS ... [CORPUS dir])
# With clang and SKYLATCH_FUZZ the target is a libFuzzer binary. Otherwise it links a small
# driver that feeds it every seed file of the corpus, and ctest runs that as a unit test.
# In a fuzz build every target (so the decoder libraries under test, not only the harness
# files) gets coverage feedback and the memory and undefined-behaviour checks; only the
# harness links libFuzzer's main.
if(SKYLATCH_FUZZ)
  # clang 14 cannot emit the debug information of coroutines (platform/task) under the fuzzer's
  # coverage with the check of indirect calls' function types ("cannot represent a difference
  # across sections"); that one check is left out of the fuzz build, the others stay.
  add_compile_options(-fsanitize=fuzzer-no-link,address,${SKYLATCH_UB_CHECKS} -fno-omit-frame-pointer
                      -fno-sanitize-recover=${SKYLATCH_UB_CHECKS} -fno-sanitize=function)
  add_link_options(-fsanitize=address,${SKYLATCH_UB_CHECKS})
endif()
function(skylatch_fuzz name)
  cmake_parse_arguments(A "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  if(SKYLATCH_FUZZ)
    add_executable(${name} ${A_SOURCES})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    add_executable(${name} ${A_SOURCES} ${PROJECT_SOURCE_DIR}/fuzz/seed_driver.cpp)
    if(SKYLATCH_TESTS AND A_CORPUS)
      add_test(NAME ${name}_seeds COMMAND ${name} ${A_CORPUS})
      set_tests_properties(${name}_seeds PROPERTIES LABELS unit)
    endif()
  endif()
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  skylatch_options(${name})
  set_property(GLOBAL APPEND PROPERTY SKYLATCH_FUZZ_TARGETS ${name})
endfunction()
