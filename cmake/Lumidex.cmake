# Helpers shared by the folders' CMakeLists.

# lumidex_add_library(<target> [WIDGETS|GUI] SOURCES ... [LIBS ...])
# A static subsystem library. Without WIDGETS it cannot use QtWidgets: the
# target never sees those headers, so a core library cannot drift into the GUI.
# An empty source list gives an interface target, so dependents can name a
# library before its folder has code.
# The library is built in unity batches (LUMIDEX_UNITY_BUILD): its sources
# are compiled a few at a time as one translation unit, which parses the
# headers they share once. A source whose file-scope names (an anonymous
# namespace's, a static function's) are also a sibling's is listed in the
# folder's LUMIDEX_UNITY_SKIP (paths relative to the folder's CMakeLists)
# and compiled on its own.
option(LUMIDEX_UNITY_BUILD "Compile the libraries in unity batches" ON)
set(LUMIDEX_UNITY_BATCH 8 CACHE STRING "Sources per unity batch")
function(lumidex_unity_build target)
  if(NOT LUMIDEX_UNITY_BUILD)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${LUMIDEX_UNITY_BATCH})
  get_target_property(sources ${target} SOURCES)
  foreach(src IN LISTS sources)
    get_filename_component(abs ${src} ABSOLUTE)
    file(RELATIVE_PATH rel ${CMAKE_CURRENT_SOURCE_DIR} ${abs})
    if(rel IN_LIST LUMIDEX_UNITY_SKIP)
      set_source_files_properties(${src} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

function(lumidex_add_library target)
  cmake_parse_arguments(ARG "WIDGETS;GUI" "" "SOURCES;LIBS" ${ARGN})
  set(qt Qt5::Core)
  if(ARG_WIDGETS)
    list(APPEND qt Qt5::Gui Qt5::Widgets)
  elseif(ARG_GUI)
    list(APPEND qt Qt5::Gui)
  endif()
  if(ARG_SOURCES)
    add_library(${target} STATIC ${ARG_SOURCES})
    lumidex_unity_build(${target})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${qt} ${ARG_LIBS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${qt} ${ARG_LIBS})
  endif()
endfunction()

# lumidex_subsystem(<name> [CORE_GUI] [CORE_LIBS ...] [UI_LIBS ...])
# The two libraries of a subsystem folder: lumidex_<name> from core/ (no
# widgets; QtGui only with CORE_GUI) and lumidex_<name>_ui from ui/ (widgets,
# forms and resources), which links the core one.
function(lumidex_subsystem name)
  cmake_parse_arguments(ARG "CORE_GUI" "" "CORE_LIBS;UI_LIBS" ${ARGN})
  file(GLOB core_sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/core/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/core/*.h)
  file(GLOB ui_sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.h
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.qrc)
  if(ARG_CORE_GUI)
    lumidex_add_library(lumidex_${name} GUI SOURCES ${core_sources} LIBS ${ARG_CORE_LIBS})
  else()
    lumidex_add_library(lumidex_${name} SOURCES ${core_sources} LIBS ${ARG_CORE_LIBS})
  endif()
  lumidex_add_library(lumidex_${name}_ui WIDGETS SOURCES ${ui_sources} LIBS lumidex_${name} ${ARG_UI_LIBS})
endfunction()

# lumidex_display_test(<name>): the suite needs a real X server. CTest
# hands each such suite a display of its own for its run (the resource
# "display": build/<flavour>/displays.json names the one of $DISPLAY;
# scripts/test.sh starts several servers and names them), so that a suite's
# screenshots show its windows only while other display suites run beside it.
function(lumidex_display_test name)
  set_tests_properties(${name} PROPERTIES LABELS "xvfb" RESOURCE_GROUPS "display:1")
endfunction()

# The build options of the test executables and of the precompiled Qt
# headers they share (tests/CMakeLists.txt): the same for all, as one
# precompiled header serves every executable only where the flags and the Qt
# modules agree. The suites' own code is built without optimisation: it
# only drives the libraries, which keep the flavour's optimisation, and it
# is the larger part of the build.
function(lumidex_test_target_options target)
  target_compile_options(${target} PRIVATE -O0)
  target_link_libraries(${target} PRIVATE Qt5::Widgets Qt5::Network Qt5::Test)
  target_compile_definitions(${target} PRIVATE
    LUMIDEX_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
    LUMIDEX_SCREENS_DIR="${CMAKE_BINARY_DIR}/screens"
    LUMIDEX_TEST_PLUGIN_DIR="${LUMIDEX_BIN_DIR}/testplugins")
  if(NOT target STREQUAL "lumidex_test_pch")
    target_precompile_headers(${target} REUSE_FROM lumidex_test_pch)
  endif()
endfunction()

# lumidex_add_test(<name> SOURCES ... LIBS ... [XVFB] [TIMEOUT s] [DEPENDS target...])
# A Qt Test suite registered with CTest as <name>. The suites of one folder
# share one executable, tests_<folder> (tests/protocol/i2c gives
# tests_protocol_i2c), which runs the suite named on its command line (see
# tests/support/TestSuites.h); the suite's file ends with LUMIDEX_TEST_MAIN or
# one of its kin. Tests run on the offscreen platform; XVFB ones need a real
# X server (scripts/test.sh starts them). DEPENDS names what the suite loads
# at run time (the stand-in, plug-ins), built before it.
function(lumidex_add_test name)
  cmake_parse_arguments(ARG "XVFB" "TIMEOUT" "SOURCES;LIBS;DEPENDS" ${ARGN})
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" folder "${folder}")
  set(group tests_${folder})
  if(NOT TARGET ${group})
    add_executable(${group} ${CMAKE_SOURCE_DIR}/tests/support/TestSuiteMain.cpp
                            ${CMAKE_CURRENT_BINARY_DIR}/${group}_suites.cpp)
    target_include_directories(${group} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests/support
                                                ${CMAKE_CURRENT_SOURCE_DIR})
    lumidex_test_target_options(${group})
    # The table of the folder's suites is written once the folder's
    # CMakeLists has listed them all (a deferred call reads its arguments
    # when it runs, hence the evaluated code).
    cmake_language(EVAL CODE "cmake_language(DEFER CALL lumidex_write_suite_table [[${group}]])")
  endif()
  target_sources(${group} PRIVATE ${ARG_SOURCES})
  target_link_libraries(${group} PRIVATE ${ARG_LIBS})
  if(ARG_DEPENDS)
    add_dependencies(${group} ${ARG_DEPENDS})
  endif()
  set_property(TARGET ${group} APPEND PROPERTY LUMIDEX_SUITES ${name})

  add_test(NAME ${name} COMMAND ${group} ${name})
  set(env "LUMIDEX_TEST=1")
  if(ARG_XVFB)
    # Each X server serves one suite at a time, so that a suite's
    # screenshots show its own windows only; scripts/test.sh starts a few
    # and hands them out (see lumidex_display_tests).
    lumidex_display_test(${name})
  else()
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  if(LUMIDEX_SANITIZE)
    list(APPEND env "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:detect_odr_violation=0"
                    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  # Qt Test's own watchdog ends a test function after five minutes; the
  # test's time limit is the one that holds, also for the slow sanitizer
  # flavour, so the watchdog gets the same.
  list(APPEND env "QTEST_FUNCTION_TIMEOUT=${ARG_TIMEOUT}000")
  # A longer time limit marks a longer suite: CTest starts those first, so
  # that the run does not end on one of them alone (once it has run, CTest
  # weighs the times it measured instead).
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${ARG_TIMEOUT} COST ${ARG_TIMEOUT})
endfunction()

# The table of a test executable's suites (tests/support/TestSuiteTable.h).
function(lumidex_write_suite_table group)
  get_target_property(suites ${group} LUMIDEX_SUITES)
  set(declarations "")
  set(rows "")
  foreach(suite IN LISTS suites)
    string(APPEND declarations "int lumidexTestSuite_${suite}(int argc, char **argv);\n")
    string(APPEND rows "        {\"${suite}\", &lumidexTestSuite_${suite}},\n")
  endforeach()
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${group}_suites.cpp CONTENT
"// Generated by lumidex_add_test: the suites of ${group}.
#include \"TestSuiteTable.h\"

${declarations}
const std::vector<TestSuiteTable::Entry> &TestSuiteTable::Entries()
{
    static const std::vector<Entry> entries{
${rows}    };
    return entries;
}
" @ONLY)
endfunction()

# lumidex_add_bench(<name> SOURCES ... LIBS ...): built with the project into
# build/<flavour>/bench, run by hand, never registered with CTest.
function(lumidex_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE Qt5::Core ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# lumidex_add_artwork(<target> <name> <drawing source>)
# Pictures drawn at build time: the drawing program (built from the source)
# writes every picture at its resource path below a folder and the resource
# list <name>.qrc beside them; the resource <name> is compiled into target,
# whose users register it with Q_INIT_RESOURCE(<name>). Only the drawing
# program names the files.
function(lumidex_add_artwork target name source)
  set(drawer lumidex_draw_${name})
  add_executable(${drawer} ${source})
  target_include_directories(${drawer} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${drawer} PRIVATE Qt5::Gui)
  set_target_properties(${drawer} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${name})
  set(cpp ${CMAKE_CURRENT_BINARY_DIR}/qrc_${name}.cpp)
  add_custom_command(
    OUTPUT ${cpp}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:${drawer}> ${dir}
    COMMAND Qt5::rcc -name ${name} ${dir}/${name}.qrc -o ${cpp}
    DEPENDS ${drawer}
    COMMENT "Drawing the pictures of ${name}"
    VERBATIM)
  # The resource compiler's file-scope names are the same in every bundle:
  # a target with two bundles compiles each on its own.
  set_source_files_properties(${cpp} PROPERTIES GENERATED ON SKIP_AUTOMOC ON SKIP_AUTOUIC ON
                              SKIP_UNITY_BUILD_INCLUSION ON)
  target_sources(${target} PRIVATE ${cpp})
endfunction()

# lumidex_protocol_module(<bus> [CORE_LIBS ...] [UI_LIBS ...])
# One protocol module in protocol/<bus>/ (or, for the tests' fixtures, in the
# folder of the calling CMakeLists): lumidex_protocol_<bus> from core/ (its
# parameters, filter, statistics and decoder, over the framework's core
# library, and the data files its core/*.qrc lists; QtGui, no widgets) and lumidex_protocol_<bus>_ui from ui/ (its
# settings page, filter panel and registration, over the framework's widget
# library). Nothing of the bus lives outside its folder.
function(lumidex_protocol_module bus)
  cmake_parse_arguments(ARG "" "" "CORE_LIBS;UI_LIBS" ${ARGN})
  file(GLOB core_sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/core/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/core/*.h
    ${CMAKE_CURRENT_SOURCE_DIR}/core/*.qrc)
  file(GLOB ui_sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.h
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.qrc)
  lumidex_add_library(lumidex_protocol_${bus} GUI SOURCES ${core_sources} LIBS lumidex_protocol ${ARG_CORE_LIBS})
  lumidex_add_library(lumidex_protocol_${bus}_ui WIDGETS SOURCES ${ui_sources}
    LIBS lumidex_protocol_${bus} lumidex_protocol_ui ${ARG_UI_LIBS})
endfunction()
