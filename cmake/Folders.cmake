# Every library of the tree is one folder whose sources are found by globbing,
# so adding a file needs no edit of a CMakeLists.txt. SHARED makes a shared
# library (the platform libraries, whose state the program, the conversion
# library and its driver share), MODULE one that is only loaded with dlopen;
# the others are static. EXCLUDE names files
# of the folder that belong to a program rather than to the library.
function(orb_add_library name)
  cmake_parse_arguments(ARG "SHARED;MODULE" "" "LINKS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(excluded ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  if(ARG_SHARED)
    add_library(${name} SHARED ${sources})
  elseif(ARG_MODULE)
    add_library(${name} MODULE ${sources})
  else()
    add_library(${name} STATIC ${sources})
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
endfunction()

# The shared folder (corpus, tools) beside the source tree; a worktree
# elsewhere names it in the cache.
set(ORBISECT_SHARED_DIR "${PROJECT_SOURCE_DIR}/../shared" CACHE PATH
    "Folder of the shared corpus and tools")

# One GoogleTest executable per test folder.
function(orb_add_test_folder name folder)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} test_support GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    ORBISECT_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    ORBISECT_SHARED_DIR="${ORBISECT_SHARED_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config")
endfunction()
