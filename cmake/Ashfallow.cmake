# House rules for every target of our own: warnings are errors.
function(ashfallow_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
    -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Woverloaded-virtual
    -Wimplicit-fallthrough -Werror)
  # GCC 12 reports std::string concatenation as an overlapping memcpy at -O3
  # (a known false positive of -Wrestrict); keep it a warning there.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-error=restrict)
  endif()
endfunction()

# ashfallow_library(name SOURCES ... DEPS ...): one library per source folder,
# included as <folder>/<header>.h from the project root.
function(ashfallow_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  ashfallow_warnings(${name})
endfunction()

# The game library: every game folder adds its sources to it, and its
# classes call each other directly. It sits on the platform libraries.
function(ashfallow_game_library)
  add_library(game STATIC)
  target_include_directories(game PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(game PUBLIC
    platform_core platform_physics platform_nav platform_map platform_anim platform_audio
    platform_ui platform_render_components platform_relay platform_services pugixml::pugixml
    fmt::fmt)
  ashfallow_warnings(game)
endfunction()

# ashfallow_game_sources(file ...): sources of the calling folder, into `game`.
function(ashfallow_game_sources)
  target_sources(game PRIVATE ${ARGN})
endfunction()

# ashfallow_test(name LABEL label SOURCES ... DEPS ...): a GoogleTest program
# whose cases ctest runs one process each (static state starts fresh).
function(ashfallow_test name)
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} ashfallow_test_support GTest::gmock GTest::gtest_main)
  ashfallow_warnings(${name})
  gtest_discover_tests(${name} PROPERTIES LABELS "${ARG_LABEL}" DISCOVERY_TIMEOUT 60)
endfunction()

# ashfallow_bench(name SOURCES ... DEPS ...): a Google Benchmark program.
function(ashfallow_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  ashfallow_warnings(${name})
  set_property(GLOBAL APPEND PROPERTY ASHFALLOW_BENCHMARKS ${name})
endfunction()
