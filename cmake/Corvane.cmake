# Modules: one folder of sources = one OBJECT library. Executables link the
# object files of every module they need directly, so static initialisers
# (class registrations, named pools, typed traits) are never dropped the way
# unreferenced members of a static archive would be.
#
# Layers, lowest first; a module may use modules of its own layer or lower ones.
set(CORVANE_LAYER_RANKS platform=0 generic=1 services=2 database=2 vhcomps=3 editor=4)

function(_corvane_layer_rank layer out)
  foreach(pair ${CORVANE_LAYER_RANKS})
    string(REPLACE "=" ";" kv ${pair})
    list(GET kv 0 k)
    list(GET kv 1 v)
    if(k STREQUAL layer)
      set(${out} ${v} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "unknown layer ${layer}")
endfunction()

# corvane_module(<name> [DEPS modules...] [LIBS external libraries...])
# Sources: *.cpp of the current folder; tests: tests/*.cpp (one test binary).
function(corvane_module name)
  cmake_parse_arguments(M "" "" "DEPS;LIBS" ${ARGN})
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX REPLACE "/.*" "" layer ${rel})
  _corvane_layer_rank(${layer} rank)
  foreach(dep ${M_DEPS})
    get_property(dep_rank GLOBAL PROPERTY CORVANE_RANK_${dep})
    get_property(dep_layer GLOBAL PROPERTY CORVANE_LAYER_${dep})
    if("${dep_rank}" STREQUAL "")
      message(FATAL_ERROR "${name}: unknown module ${dep} (define it first)")
    endif()
    if(NOT dep_layer STREQUAL layer AND NOT dep_rank LESS rank)
      message(FATAL_ERROR "${name} (${layer}) may not use ${dep} (${dep_layer}): calls go downward only")
    endif()
  endforeach()

  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    # A service whose first sources have not been written yet.
    set(srcs ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    if(NOT EXISTS ${srcs})  # rewriting it would relink everything on each configure
      file(WRITE ${srcs} "// no sources yet\n")
    endif()
  endif()
  add_library(${name} OBJECT ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${M_DEPS} ${M_LIBS})
  set_property(GLOBAL PROPERTY CORVANE_RANK_${name} ${rank})
  set_property(GLOBAL PROPERTY CORVANE_LAYER_${name} ${layer})
  set_property(GLOBAL PROPERTY CORVANE_DEPS_${name} ${M_DEPS})
  set_property(GLOBAL APPEND PROPERTY CORVANE_MODULES_${layer} ${name})

  file(GLOB tsrcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(tsrcs AND BUILD_TESTING)
    add_executable(${name}_tests ${tsrcs})
    corvane_link_modules(${name}_tests ${name})
    target_link_libraries(${name}_tests PRIVATE GTest::gmock GTest::gtest_main)
    target_compile_definitions(${name}_tests PRIVATE
      CORVANE_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
    gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "CORVANE_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  endif()
endfunction()

function(_corvane_closure out)
  set(result)
  set(todo ${ARGN})
  while(todo)
    list(POP_FRONT todo m)
    if(NOT m IN_LIST result)
      list(APPEND result ${m})
      get_property(deps GLOBAL PROPERTY CORVANE_DEPS_${m})
      list(APPEND todo ${deps})
    endif()
  endwhile()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Links <target> with the objects of the given modules and everything below them.
function(corvane_link_modules target)
  _corvane_closure(all ${ARGN})
  target_link_libraries(${target} PRIVATE ${all})
endfunction()

# Every module of a layer (for programs that take the whole layer).
function(corvane_layer_modules layer out)
  get_property(mods GLOBAL PROPERTY CORVANE_MODULES_${layer})
  set(${out} ${mods} PARENT_SCOPE)
endfunction()
