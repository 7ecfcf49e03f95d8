# Shared build settings and the glob-based target helpers.

set(ZO_SOURCE_ROOT ${CMAKE_SOURCE_DIR})

function(zo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# Precompiled headers: Qt's big headers, once per target.
function(zo_pch target)
  target_precompile_headers(${target} PRIVATE
    <QtCore/QString> <QtCore/QVariant> <QtCore/QList> <QtCore/QHash>
    <QtCore/QDateTime> <QtCore/QObject> <functional> <memory>)
endfunction()

function(zo_pch_widgets target)
  target_precompile_headers(${target} PRIVATE
    <QtCore/QString> <QtCore/QVariant> <QtCore/QList> <QtCore/QHash>
    <QtCore/QDateTime> <QtCore/QObject> <QtWidgets/QWidget> <QtWidgets/QLabel>
    <QtWidgets/QPushButton> <QtGui/QPainter> <functional> <memory>)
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
