# Shared helpers for the layer libraries and their tests.

# Warnings for every target of ours; with QV_WERROR (CI builds so) every warning stops the build.
option(QV_WERROR "Treat warnings as errors" OFF)
function(qv_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
  if(QV_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# qv_add_library(NAME SOURCES ... LIBS ...)
# A layer library; its folder's parent is on the include path, so code includes "engine/text.h".
function(qv_add_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_LIBS})
  qv_warnings(${name})
endfunction()

# qv_add_test(NAME SOURCES ... LIBS ... [QT])
# A GoogleTest executable registered with CTest. QT tests get a QApplication (offscreen platform)
# created before the tests run, and the shared fakes of tests/support.
function(qv_add_test name)
  cmake_parse_arguments(A "QT" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  qv_warnings(${name})
  if(A_QT)
    target_link_libraries(${name} PRIVATE ${A_LIBS} qv_testsupport GTest::gtest)
  else()
    target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gtest_main)
  endif()
  target_compile_definitions(${name} PRIVATE QV_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;QV_BIN_DIR=${CMAKE_BINARY_DIR}/bin"
    TIMEOUT 900)
endfunction()

# qv_layer(NAME LIBS ... [QT_TESTS])
# The library of one layer folder: every .cpp of the folder; its tests are every .cpp of tests/
# in one executable NAME_tests. Folders start empty and join the build with their first source.
function(qv_layer name)
  cmake_parse_arguments(A "QT_TESTS" "" "LIBS;TEST_LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB resources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  if(NOT sources)
    return()
  endif()
  qv_add_library(${name} SOURCES ${sources} ${resources} LIBS ${A_LIBS})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(tests)
    if(A_QT_TESTS)
      qv_add_test(${name}_tests SOURCES ${tests} LIBS ${name} ${A_TEST_LIBS} QT)
    else()
      qv_add_test(${name}_tests SOURCES ${tests} LIBS ${name} ${A_TEST_LIBS})
    endif()
  endif()
endfunction()
