# The four kinds of target in this project. Each takes
#   SOURCES  its .cpp and .ui files, and the headers that hold Q_OBJECT
#   LINK     the libraries it uses
#   QT       to run moc and uic on the sources

include(GoogleTest)

function(_tarnel_configure name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "QT" "" "SOURCES;LINK")
  target_sources(${name} PRIVATE ${arg_SOURCES})
  target_link_libraries(${name} PUBLIC ${arg_LINK})
  if(arg_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON AUTOUIC ON AUTORCC ON)
  endif()
endfunction()

function(tarnel_library name)
  add_library(${name} STATIC)
  _tarnel_configure(${name} ${ARGN})
endfunction()

# A program in bin/, installed with the product.
function(tarnel_program name)
  add_executable(${name})
  _tarnel_configure(${name} ${ARGN})
  install(TARGETS ${name} RUNTIME DESTINATION bin)
endfunction()

# A GoogleTest program in test/. `ctest -L NAME` runs its tests, each in a process of its own.
# MAIN names a library with another main() than GoogleTest's; NEEDS names the programs and
# plug-ins that the tests start or load.
function(tarnel_test name)
  cmake_parse_arguments(PARSE_ARGV 1 test "" "MAIN" "NEEDS")
  if(NOT test_MAIN)
    set(test_MAIN GTest::gmock_main)
  endif()
  add_executable(${name})
  _tarnel_configure(${name} ${test_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PUBLIC test_support ${test_MAIN})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/test)
  if(test_NEEDS)
    add_dependencies(${name} ${test_NEEDS})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                       PROPERTIES LABELS ${name})
endfunction()

# A benchmark program in bench/; scripts/bench runs every one whose name ends in _bench.
function(tarnel_bench name)
  cmake_parse_arguments(PARSE_ARGV 1 bench "" "" "NEEDS")
  add_executable(${name})
  _tarnel_configure(${name} ${bench_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PUBLIC bench_ratio)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
  if(bench_NEEDS)
    add_dependencies(${name} ${bench_NEEDS})
  endif()
endfunction()
