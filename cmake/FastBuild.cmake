# TALLIBAR_PCH precompiles the standard library and GoogleTest headers once for all libraries
# and once for all programs (two donor targets whose precompiled header every other target
# reuses), and Qt's headers once for each framework library that includes them. Our own headers
# stay out: a header forced into every source would hide a missing include.
# Off by default: measured on g++ 12 it does not pay. Most of a source's time goes to
# instantiating templates and generating code, which a precompiled header does not save, while
# loading the ~100 MB header costs each source two to three seconds of system time.
option(TALLIBAR_PCH "Precompile the shared headers" OFF)

set(_tallibar_pch_common
  <algorithm> <array> <cerrno> <chrono> <cmath> <cstdint> <cstdio> <cstdlib> <cstring>
  <filesystem> <functional> <limits> <map> <memory> <mutex> <set> <string> <unordered_map>
  <utility> <vector>)
set(_tallibar_pch_qt <QApplication> <QImage> <QPainter> <QString> <QWidget>)

# The donors: one source each, compiled with the flags of a library (position-independent)
# and of a program (position-independent executable), as a precompiled header serves only
# sources compiled like the one that made it.
function(tallibar_pch_donors)
  set(_dir ${CMAKE_BINARY_DIR}/pch_donor)
  file(WRITE ${_dir}/donor.cpp.in "int main() { return 0; }\n")
  configure_file(${_dir}/donor.cpp.in ${_dir}/donor.cpp COPYONLY)
  add_library(tallibar_pch_library STATIC ${_dir}/donor.cpp)
  target_include_directories(tallibar_pch_library PRIVATE ${TALLIBAR_SRC})
  target_precompile_headers(tallibar_pch_library PRIVATE ${_tallibar_pch_common})
  add_executable(tallibar_pch_program ${_dir}/donor.cpp)
  target_include_directories(tallibar_pch_program PRIVATE ${TALLIBAR_SRC})
  target_precompile_headers(tallibar_pch_program PRIVATE ${_tallibar_pch_common} <gtest/gtest.h> <gmock/gmock.h>)
  if(GTest_FOUND)
    target_link_libraries(tallibar_pch_program PRIVATE GTest::gtest GTest::gmock)
  endif()
  # Qt asks for position-independent code in programs too (-fPIC); every program is given it
  # (below), so one header serves programs with and without Qt. The donor defines no macro
  # of Qt's: a precompiled header is refused where a macro it was made with is missing.
  target_compile_options(tallibar_pch_program PRIVATE -fPIC)
  foreach(_t tallibar_pch_library tallibar_pch_program)
    set_target_properties(${_t} PROPERTIES EXCLUDE_FROM_ALL ON)
  endforeach()
endfunction()

# Every target made under dir and its subfolders.
function(_tallibar_targets_under dir out)
  get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(_sub IN LISTS _subdirs)
    _tallibar_targets_under(${_sub} _more)
    list(APPEND _targets ${_more})
  endforeach()
  set(${out} ${_targets} PARENT_SCOPE)
endfunction()

# Gives every C++ library and program of the tree its precompiled header; called once, after
# every folder is added.
function(tallibar_fast_build)
  if(NOT TALLIBAR_PCH)
    return()
  endif()
  tallibar_pch_donors()
  _tallibar_targets_under(${CMAKE_SOURCE_DIR} _all)
  foreach(_t IN LISTS _all)
    get_target_property(_type ${_t} TYPE)
    if(NOT _type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$" OR _t MATCHES "^tallibar_pch_")
      continue()
    endif()
    get_target_property(_srcs ${_t} SOURCES)
    list(FILTER _srcs INCLUDE REGEX "\\.cpp$")
    list(LENGTH _srcs _count)
    # A target of one or two sources gains nothing from a shared header.
    if(_count LESS 3)
      continue()
    endif()
    get_target_property(_own_pch ${_t} PRECOMPILE_HEADERS)
    if(_own_pch)
      continue()
    endif()
    if(_t MATCHES "^fw_(graphics|widgets|system)$")
      target_precompile_headers(${_t} PRIVATE ${_tallibar_pch_common} ${_tallibar_pch_qt})
    elseif(_type STREQUAL "EXECUTABLE")
      target_precompile_headers(${_t} REUSE_FROM tallibar_pch_program)
      target_compile_options(${_t} PRIVATE -fPIC)
    else()
      target_precompile_headers(${_t} REUSE_FROM tallibar_pch_library)
    endif()
  endforeach()
endfunction()
