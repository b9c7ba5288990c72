# TALLIBAR_PCH precompiles the standard library headers nearly every source includes already,
# with GoogleTest's for the test programs and test libraries, once per kind of source (a donor
# target each: the libraries and programs, and the test code with its own optimisation); every
# other target of three or more sources reuses its kind's header. A source that forgets one of
# those headers is not caught, but nearly every source reaches them through our own headers
# anyway. Our own headers stay out, and so do Qt's and the standard headers only some sources
# include: a header forced into every source would hide a missing include of it.
# Measured with g++ 12 on a cold build file by file (CI's plain run): a source alone takes about
# a quarter less processor time, the whole build about a tenth less (the header is loaded by
# every source, about 65 MB, 94 MB with GoogleTest's).
# On in every build, batched or not, so what builds in one kind of build builds in the other.
option(TALLIBAR_PCH "Precompile the shared headers" ON)

# TALLIBAR_UNITY compiles the sources of every library and program of three or more sources in
# batches of TALLIBAR_UNITY_BATCH files, each batch as one translation unit: the headers every
# file of a folder includes (the standard library, GoogleTest, Qt, our own) are read and their
# templates instantiated once per batch rather than once per file. It roughly halves the CPU
# time of a cold build (the Makefile's commands build with it); everyday builds leave it off, so
# an edit recompiles one file. CI builds both ways: its sanitizer run in batches (every library
# and the test programs it runs), its plain run (`make test UNITY_SCOPE=tests`) with the test
# code in batches and every file of the program's libraries on its own.
# A batch is the files of one target in the order they are listed (for globbed folders, by
# name), so a file may only clash with another file of its own target: two definitions of one
# name at file scope (in an anonymous namespace, `static`, or a macro defined and not undefined)
# give "redefinition of ..." in build/<folder>/CMakeFiles/<target>.dir/Unity/unity_N_cxx.cxx,
# whose #include lines name the files of that batch. Adding a file moves the later files into
# other batches, so a clash may first show when someone else's file is added. Fix it by
# renaming the helper when that is trivial (or putting it in a named namespace), else leave the
# file out of the batches in its folder's CMakeLists.txt:
#   set_source_files_properties(that_file.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# (compiled alone then, as without this option). `cmake -DTALLIBAR_UNITY=OFF` builds the plain way.
# A batch also hides a missing include: a file that uses a name whose header only an earlier
# file of its batch includes builds in the batch and fails without batches (CI's plain run
# builds the program's libraries without them to catch that; a test file is caught by the one
# who writes it, in an everyday build).
# TALLIBAR_UNITY_TARGETS lists the targets batched: those checked to build and pass so. Add a
# target once `cmake -DTALLIBAR_UNITY=ON` builds it cleanly and its tests pass. Test files share
# helper names at file scope (an anonymous `Fixture`, `Doc`, `Selected` in many files), which one
# batch sees as redefinitions, so each test file of a batched test program keeps its code in a
# namespace named after the file; scripts/wrap-test-namespace.py puts a file's code there.
option(TALLIBAR_UNITY "Compile the sources of each target in batches (unity build)" OFF)
set(TALLIBAR_UNITY_BATCH 12 CACHE STRING "Sources per unity batch")
# TALLIBAR_UNITY_SCOPE "tests" batches only the test code (the test programs and the test
# libraries, every target made under tests/) and compiles the program's own libraries file by
# file: CI's plain run builds so, checking every file of the program on its own at about two
# thirds of the processor time of a build without batches (test sources are the larger half of
# the tree, and each of them reads GoogleTest's and often Qt's headers).
set(TALLIBAR_UNITY_SCOPE "all" CACHE STRING "What the unity batches cover: all, or tests")
set_property(CACHE TALLIBAR_UNITY_SCOPE PROPERTY STRINGS all tests)
set(TALLIBAR_UNITY_TARGETS controls data fw_core fw_graphics fw_system fw_widgets grid grid_common image net richtext_document richtext_editor spell zip zip_ui test_richtext_document test_grid test_richtext_editor test_data test_image test_spell test_zip test_zip_ui test_framework_core test_framework_system test_framework_graphics test_framework_widgets test_controls test_net test_net_interop)
# The window libraries, the test support library and the window libraries' test programs.
list(APPEND TALLIBAR_UNITY_TARGETS gradebook exams reports lessons shell test_support test_gradebook test_exams test_reports test_lessons test_shell test_saves)
# The program entry's tests and the roads.
list(APPEND TALLIBAR_UNITY_TARGETS test_app test_app_roads)

set(_tallibar_pch_common
  <algorithm> <array> <functional> <map> <memory> <mutex> <optional> <string> <tuple>
  <unordered_map> <vector>)

# The donors: one source each, compiled with the flags of a library (position-independent) and
# of the test code (its own optimisation, GoogleTest's definitions), as a precompiled header
# serves only sources compiled like the one that made it.
function(tallibar_pch_donors)
  set(_dir ${CMAKE_BINARY_DIR}/pch_donor)
  file(WRITE ${_dir}/donor.cpp.in "int main() { return 0; }\n")
  configure_file(${_dir}/donor.cpp.in ${_dir}/donor.cpp COPYONLY)
  add_library(tallibar_pch_library STATIC ${_dir}/donor.cpp)
  target_include_directories(tallibar_pch_library PRIVATE ${TALLIBAR_SRC})
  target_precompile_headers(tallibar_pch_library PRIVATE ${_tallibar_pch_common})
  add_library(tallibar_pch_test STATIC ${_dir}/donor.cpp)
  target_include_directories(tallibar_pch_test PRIVATE ${TALLIBAR_SRC})
  target_precompile_headers(tallibar_pch_test PRIVATE ${_tallibar_pch_common} <gtest/gtest.h>)
  if(GTest_FOUND)
    target_link_libraries(tallibar_pch_test PRIVATE GTest::gtest)
  endif()
  if(TALLIBAR_TEST_OPTIMIZE)
    target_compile_options(tallibar_pch_test PRIVATE ${TALLIBAR_TEST_OPTIMIZE})
  endif()
  # Qt asks for position-independent code in programs too (-fPIC); every program is given it
  # (below), so the libraries' header serves programs with and without Qt. The donors define
  # no macro of Qt's: a precompiled header is refused where a macro it was made with is missing.
  foreach(_t tallibar_pch_library tallibar_pch_test)
    set_target_properties(${_t} PROPERTIES EXCLUDE_FROM_ALL ON POSITION_INDEPENDENT_CODE ON)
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

# Gives every C++ library and program of the tree its unity batches and precompiled header
# (as the options ask); called once, after
# every folder is added.
function(tallibar_fast_build)
  if(NOT TALLIBAR_PCH AND NOT TALLIBAR_UNITY)
    return()
  endif()
  if(TALLIBAR_PCH)
    tallibar_pch_donors()
  endif()
  _tallibar_targets_under(${CMAKE_SOURCE_DIR} _all)
  foreach(_t IN LISTS _all)
    get_target_property(_type ${_t} TYPE)
    if(NOT _type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$" OR _t MATCHES "^tallibar_pch_")
      continue()
    endif()
    get_target_property(_srcs ${_t} SOURCES)
    list(FILTER _srcs INCLUDE REGEX "\\.cpp$")
    list(LENGTH _srcs _count)
    # A target of one or two sources gains nothing from a shared header or a batch.
    if(_count LESS 3)
      continue()
    endif()
    get_target_property(_dir ${_t} SOURCE_DIR)
    string(FIND "${_dir}/" "${CMAKE_SOURCE_DIR}/tests/" _in_tests)
    if(TALLIBAR_UNITY AND _t IN_LIST TALLIBAR_UNITY_TARGETS
       AND (TALLIBAR_UNITY_SCOPE STREQUAL "all" OR _in_tests EQUAL 0))
      set_target_properties(${_t} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH
        UNITY_BUILD_BATCH_SIZE ${TALLIBAR_UNITY_BATCH})
      # In a batch every file is an included one, so a class of a file's own namespace that
      # derives from a helper of its anonymous namespace draws a warning meant for headers.
      target_compile_options(${_t} PRIVATE -Wno-subobject-linkage)
    endif()
    if(NOT TALLIBAR_PCH)
      continue()
    endif()
    get_target_property(_own_pch ${_t} PRECOMPILE_HEADERS)
    if(_own_pch)
      continue()
    endif()
    # The test code (the test programs and their libraries) takes the test donor's header.
    # Other code compiled like the test code but without GoogleTest (the fuzz replays) matches
    # neither donor and goes without.
    get_target_property(_options ${_t} COMPILE_OPTIONS)
    if(TALLIBAR_TEST_OPTIMIZE)
      list(GET TALLIBAR_TEST_OPTIMIZE 0 _test_option)
    endif()
    if(_in_tests EQUAL 0)
      set(_donor tallibar_pch_test)
    elseif(TALLIBAR_TEST_OPTIMIZE AND _options AND "${_test_option}" IN_LIST _options)
      continue()
    else()
      set(_donor tallibar_pch_library)
    endif()
    target_precompile_headers(${_t} REUSE_FROM ${_donor})
    if(_type STREQUAL "EXECUTABLE")
      target_compile_options(${_t} PRIVATE -fPIC)
    endif()
  endforeach()
endfunction()
