# Shared build settings and helpers for every folder of the tree.

set(TAMBLOR_WARNINGS -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)

if(TAMBLOR_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# lld links the large test programs several times faster than the default linker; without it
# (or with TAMBLOR_LLD=OFF) the toolchain's own linker is used.
option(TAMBLOR_LLD "Link with lld when the compiler can use it" ON)
if(TAMBLOR_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=lld" TAMBLOR_HAVE_LLD)
  if(TAMBLOR_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

find_package(Threads REQUIRED)

# tamblor_library(NAME folder-target SOURCES ... DEPS ...)
# A library of one folder: every .cpp directly in the folder (and sub-folders given in SUBDIRS),
# headers included from the tree root ("engine/Time.h").
function(tamblor_library name)
  cmake_parse_arguments(ARG "" "" "SUBDIRS;DEPS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  foreach(sub IN LISTS ARG_SUBDIRS)
    file(GLOB more CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp")
    list(APPEND sources ${more})
  endforeach()
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ex}")
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${TAMBLOR_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# tamblor_test(NAME SOURCES ... DEPS ...): one GoogleTest binary registered with CTest.
function(tamblor_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  find_package(GTest REQUIRED)
  include(GoogleTest)
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${TAMBLOR_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "TAMBLOR_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# Adds every sub-folder of the current folder that has a CMakeLists.txt and whose
# name is a target-folder that exists in this build (tests/engine needs tamblor_engine, ...).
function(tamblor_add_present_subdirs)
  file(GLOB children RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*")
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/${child}"
       AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt")
      if(TARGET tamblor_${child} OR TARGET ${child} OR child STREQUAL "e2e")
        add_subdirectory(${child})
      endif()
    endif()
  endforeach()
endfunction()

# The sanitizer build is unoptimised, for exact stack traces. The per-pixel art and the hand
# ranking loops are then most of the test time, so these targets are built at -O1 there, which
# keeps every sanitizer check and the frame pointers (traces through them may skip inlined frames).
function(tamblor_optimise_under_sanitizers)
  if(NOT TAMBLOR_SANITIZE)
    return()
  endif()
  foreach(target IN LISTS ARGN)
    if(TARGET ${target})
      target_compile_options(${target} PRIVATE -O1)
    endif()
  endforeach()
endfunction()
