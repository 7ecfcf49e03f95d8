# Shared build settings and the glob-based target helpers.

set(ZO_SOURCE_ROOT ${CMAKE_SOURCE_DIR})

function(zo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter -Winvalid-pch)
endfunction()

# Precompiled headers: each set is compiled once, by a small object library
# of its own, and every target of the set reuses it (REUSE_FROM) instead of
# compiling the same headers again. A reused header is only taken when the
# compile flags match, so every target gets the same warnings and Qt's -fPIC;
# the holder links the fewest Qt modules any user of the set links, since a
# macro the header tests must be defined alike on both sides.
set(ZO_PCH_CORE
  <QtCore/QString> <QtCore/QVariant> <QtCore/QList> <QtCore/QHash>
  <QtCore/QDateTime> <QtCore/QObject> <functional> <memory>)
set(ZO_PCH_WIDGETS ${ZO_PCH_CORE}
  <QtWidgets/QWidget> <QtWidgets/QLabel> <QtWidgets/QPushButton> <QtGui/QPainter>)

# Creates the object library `holder` that compiles the header set `headers`
# against `libs`.
function(zo_pch_holder holder libs headers)
  set(_src ${CMAKE_BINARY_DIR}/pch/${holder}.cpp)
  if(NOT EXISTS ${_src})
    file(WRITE ${_src} "// compiles the shared precompiled header\n")
  endif()
  add_library(${holder} OBJECT ${_src})
  target_link_libraries(${holder} PRIVATE ${libs})
  target_precompile_headers(${holder} PRIVATE ${headers})
  set_target_properties(${holder} PROPERTIES AUTOMOC OFF)
  zo_warnings(${holder})
endfunction()

# The core set has one user, the foundation library, which also builds with
# glib's flags: it keeps a header of its own.
function(zo_pch target)
  target_precompile_headers(${target} PRIVATE ${ZO_PCH_CORE})
endfunction()

function(zo_pch_widgets target)
  if(NOT TARGET zo_pch_widgets)
    zo_pch_holder(zo_pch_widgets "Qt6::Core;Qt6::Network;Qt6::Gui;Qt6::Widgets" "${ZO_PCH_WIDGETS}")
  endif()
  target_precompile_headers(${target} REUSE_FROM zo_pch_widgets)
endfunction()

# Test programs: the widget set and GoogleTest, which nearly every test file
# includes.
function(zo_pch_tests target)
  if(NOT TARGET zo_pch_tests)
    zo_pch_holder(zo_pch_tests "Qt6::Core;Qt6::Network;Qt6::Gui;Qt6::Widgets;GTest::gtest"
      "${ZO_PCH_WIDGETS};<gtest/gtest.h>")
  endif()
  target_precompile_headers(${target} REUSE_FROM zo_pch_tests)
endfunction()

# Sources of a folder, recursively; new files are picked up at the next build.
function(zo_glob_sources out dir)
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS
    ${dir}/*.cpp ${dir}/*.h ${dir}/*.qrc)
  list(FILTER _srcs INCLUDE REGEX "\\.(cpp|h|qrc)$")
  # A library whose folder holds no source yet still needs one to build.
  set(_cpp ${_srcs})
  list(FILTER _cpp INCLUDE REGEX "\\.cpp$")
  if(NOT _cpp)
    string(MAKE_C_IDENTIFIER "${dir}" _id)
    set(_empty ${CMAKE_BINARY_DIR}/empty/${_id}.cpp)
    if(NOT EXISTS ${_empty})
      file(WRITE ${_empty} "// no sources in this folder yet\n")
    endif()
    list(APPEND _srcs ${_empty})
  endif()
  set(${out} ${_srcs} PARENT_SCOPE)
endfunction()

# Unity build: the .cpp files of `target` compile as one translation unit,
# which parses the precompiled header, GoogleTest and the shared fixtures once
# instead of once per file. The unit includes the files by relative paths, so
# it reads the same in every clone and ccache shares it.
# The files of a unit share one scope: names local to a file (anonymous
# namespace, static) must differ between the files of the target.
# The unit also takes the target's moc output, which otherwise compiles on
# its own against the whole precompiled header, mostly to nothing: most test
# and benchmark programs declare no Q_OBJECT.
function(zo_unity target)
  get_target_property(_srcs ${target} SOURCES)
  list(FILTER _srcs INCLUDE REGEX "\\.cpp$")
  list(LENGTH _srcs _n)
  get_target_property(_automoc ${target} AUTOMOC)
  if(_n LESS 2 AND NOT _automoc)
    return()
  endif()
  list(SORT _srcs)
  set(_dir ${CMAKE_BINARY_DIR}/unity)
  set(_unit "// Generated: the sources of ${target} compiled as one unit.\n")
  foreach(_src ${_srcs})
    file(RELATIVE_PATH _rel ${_dir} ${_src})
    string(APPEND _unit "#include \"${_rel}\"\n")
  endforeach()
  if(_automoc)
    set(_mocs ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp)
    file(RELATIVE_PATH _rel ${_dir} ${_mocs})
    string(APPEND _unit "#include \"${_rel}\"\n")
    set_source_files_properties(${_mocs} PROPERTIES HEADER_FILE_ONLY ON)
  endif()
  set(_file ${_dir}/${target}.cpp)
  file(CONFIGURE OUTPUT ${_file} CONTENT "${_unit}" @ONLY)
  set_source_files_properties(${_srcs} PROPERTIES HEADER_FILE_ONLY ON)
  # An included file is no main file to GCC: a test whose fixture sits in an
  # anonymous namespace would warn once per test.
  set_source_files_properties(${_file} PROPERTIES COMPILE_OPTIONS -Wno-subobject-linkage)
  target_sources(${target} PRIVATE ${_file})
endfunction()

# Libraries: the .cpp files under each folder of a library's root, down to
# ZO_UNITY_DEPTH folders (a feature: Profession/Chat with its Cells and
# Screens), compile in units of at most ZO_UNITY_BATCH files, so the headers
# a feature shares are parsed and their templates generated once per unit
# rather than once per file: about two thirds of a unit's cost is that shared
# part. Units stay per feature and no larger than a two-core machine keeps
# busy: an edit recompiles a unit of neighbours only, and a new file moves
# the files of its own feature only. The units name the files by relative
# paths, like the test units, so ccache shares them between clones.
# A name local to a file is seen by the files after it in its unit: a file
# that defines a macro at file scope without undefining it, and one of two
# files of a feature that define the same file-local name, are listed in
# ZO_UNITY_ALONE and compile on their own (tools/unity-clashes.py finds them;
# tools/unity-calls.py checks that no call changed).
set(ZO_UNITY_BATCH 32)
set(ZO_UNITY_DEPTH 2)
set(ZO_UNITY_ALONE
  # macros at file scope, or headers that leave macros behind: glib
  platform/foundation/Keychain.cpp
  zo8/classes/Profession/Public/PelmoQRCodeTool.cpp
  # local names that another file of the folder defines too
  zo8/classes/Profession/Discuss/DiscussMessageHandle.cpp
  zo8/classes/Profession/Contact/ContactSync.cpp)
option(ZO_UNITY_LIBS "Compile the libraries' files in units per feature folder" ON)

function(zo_unity_folders target root)
  if(NOT ZO_UNITY_LIBS)
    return()
  endif()
  get_target_property(_srcs ${target} SOURCES)
  list(FILTER _srcs INCLUDE REGEX "\\.cpp$")
  set(_dir ${CMAKE_BINARY_DIR}/unity)
  set(_ids "")
  foreach(_src ${_srcs})
    file(RELATIVE_PATH _rel ${CMAKE_SOURCE_DIR} ${_src})
    file(RELATIVE_PATH _gen ${CMAKE_BINARY_DIR} ${_src})
    if(_rel IN_LIST ZO_UNITY_ALONE OR NOT _gen MATCHES "^\\.\\./")
      continue()
    endif()
    file(RELATIVE_PATH _below ${root} ${_src})
    string(REPLACE "/" ";" _parts "${_below}")
    list(REMOVE_AT _parts -1)
    list(LENGTH _parts _depth)
    if(_depth GREATER ZO_UNITY_DEPTH)
      list(SUBLIST _parts 0 ${ZO_UNITY_DEPTH} _parts)
    endif()
    file(RELATIVE_PATH _group ${CMAKE_SOURCE_DIR} ${root})
    foreach(_part ${_parts})
      string(APPEND _group "/${_part}")
    endforeach()
    string(MAKE_C_IDENTIFIER "${_group}" _id)
    list(APPEND _ids ${_id})
    list(APPEND _files_${_id} ${_src})
  endforeach()
  list(REMOVE_DUPLICATES _ids)
  foreach(_id ${_ids})
    set(_files ${_files_${_id}})
    list(LENGTH _files _n)
    if(_n LESS 2)
      continue()
    endif()
    list(SORT _files)
    # Units of nearly equal size.
    math(EXPR _units "(${_n} + ${ZO_UNITY_BATCH} - 1) / ${ZO_UNITY_BATCH}")
    math(EXPR _per "(${_n} + ${_units} - 1) / ${_units}")
    set(_k 0)
    set(_unit "")
    set(_in 0)
    set(_done 0)
    foreach(_src ${_files})
      file(RELATIVE_PATH _rel ${_dir} ${_src})
      string(APPEND _unit "#include \"${_rel}\"\n")
      math(EXPR _in "${_in} + 1")
      math(EXPR _done "${_done} + 1")
      if(_in EQUAL _per OR _done EQUAL _n)
        set(_file ${_dir}/${target}_${_id}_${_k}.cpp)
        file(CONFIGURE OUTPUT ${_file}
          CONTENT "// Generated: sources of ${target} compiled as one unit.\n${_unit}" @ONLY)
        target_sources(${target} PRIVATE ${_file})
        set_source_files_properties(${_file} PROPERTIES COMPILE_OPTIONS -Wno-subobject-linkage)
        math(EXPR _k "${_k} + 1")
        set(_unit "")
        set(_in 0)
      endif()
    endforeach()
    set_source_files_properties(${_files} PROPERTIES HEADER_FILE_ONLY ON)
  endforeach()
endfunction()
