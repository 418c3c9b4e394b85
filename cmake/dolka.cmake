# Helpers shared by every folder's CMakeLists.txt.
#
#   dolka_library(<name> [DEPS <targets>...])
#       One library from every .cpp/.h of the folder and its subfolders,
#       except tests/ and programs/.
#   dolka_tests(<name> [DEPS <targets>...])
#       One GoogleTest executable <name>_tests from tests/*.cpp, registered
#       with CTest; runs headless with its own settings root and data folder
#       (see testsupport/).
#   dolka_program(<program key> SOURCE <main.cpp> DEPS <targets>...)
#       A program of the system, named by its program key, installed into the
#       program folder.
#
# The target `installed` builds what the install step copies (the programs
# and the files beside them) and nothing else: no test programs.

add_custom_target(installed)

# Control tables are written with designated initializers that leave the
# members with defaults out, so a missing initializer is no warning here.
set(DOLKA_WARNINGS -Wall -Wextra -Wno-missing-field-initializers)

function(dolka_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  list(FILTER sources EXCLUDE REGEX "/(tests|programs|tools)/")
  list(FILTER sources INCLUDE REGEX "\\.cpp$|\\.h$")
  set(cpp ${sources})
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  if(cpp)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    target_compile_options(${name} PRIVATE ${DOLKA_WARNINGS})
  else()
    # A folder with no sources yet still gives the layers above a target.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

function(dolka_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/tests/*.h")
  if(NOT sources)
    return()
  endif()
  add_executable(${name}_tests ${sources})
  target_link_libraries(${name}_tests PRIVATE ${ARG_DEPS} testsupport)
  target_compile_options(${name}_tests PRIVATE ${DOLKA_WARNINGS})
  add_test(NAME ${name} COMMAND ${name}_tests)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;DOLKA_BUILD_DIR=${PROJECT_BINARY_DIR};DOLKA_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    TIMEOUT 900)
endfunction()

function(dolka_program key)
  cmake_parse_arguments(ARG "" "SOURCE" "DEPS" ${ARGN})
  add_executable(${key} ${ARG_SOURCE})
  target_link_libraries(${key} PRIVATE ${ARG_DEPS})
  set_target_properties(${key} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/programs")
  install(TARGETS ${key} RUNTIME DESTINATION ${DOLKA_PROGRAM_DIR})
  add_dependencies(installed ${key})
endfunction()
