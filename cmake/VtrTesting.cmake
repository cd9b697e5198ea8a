# vtr_add_qtest(<name> SOURCES <files...> LIBS <targets...> [TIMEOUT <s>] [LABELS <l...>])
# One QtTest executable, registered with CTest, widgets offscreen, bounded run time.
function(vtr_add_qtest name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  # Instrumented code runs a few times slower (on two cores no suite takes half its plain bound); the
  # bound is for hangs, not for speed. The sanitizer run tries a failing suite up to three times, so a
  # hang costs three bounds: kept small enough that the run still ends, naming it, well inside CI's time.
  if(VTR_SANITIZE)
    math(EXPR T_TIMEOUT "${T_TIMEOUT} * 3")
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt5::Test ${T_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  # Integration tests start the simulator; building a test builds the peer it talks to.
  if(TARGET vtrsim)
    add_dependencies(${name} vtrsim)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VTRSIM=${CMAKE_BINARY_DIR}/tools/vtrsim/vtrsim;VTR_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  if(T_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()
