# Shared precompiled Qt headers. A good part of a translation unit's compile
# time here went into parsing the same Qt headers again; two precompiled
# headers, each built once and reused by every target of its kind, save
# 1-2 s of each. They hold the headers most files use, not whole modules: a
# bigger header costs more to load than it saves.
#  - zef_pch_logic: Qt Core and Sql, for the logic libraries and the tools;
#  - zef_pch_widgets: also Gui and Widgets, for the widget libraries, the
#    tests and the benchmarks.
# The compiler takes a shared header only where every macro it depends on is
# defined alike, so Qt Test's headers (which depend on macros naming each
# test's folder) stay out of it. A target that gets the wrong kind still
# compiles: the header only saves parsing. GCC only: clang and MSVC refuse a
# header made with other macro definitions instead of parsing without it.
option(ZEF_PCH "Compile with shared precompiled Qt headers (GCC)" ON)

set(zef_pch_logic_headers
    <QtCore/QString> <QtCore/QStringList> <QtCore/QList> <QtCore/QVariant> <QtCore/QHash>
    <QtCore/QDateTime> <QtCore/QFile> <QtCore/QDir> <QtCore/QObject>
    <QtSql/QSqlDatabase> <QtSql/QSqlDriver> <QtSql/QSqlError> <QtSql/QSqlQuery> <QtSql/QSqlRecord>)
set(zef_pch_widget_headers
    ${zef_pch_logic_headers}
    <QtGui/QGuiApplication> <QtGui/QKeyEvent> <QtGui/QMouseEvent> <QtGui/QPainter> <QtGui/QScreen>
    <QtWidgets/QApplication> <QtWidgets/QDialog> <QtWidgets/QHBoxLayout> <QtWidgets/QHeaderView>
    <QtWidgets/QLabel> <QtWidgets/QLineEdit> <QtWidgets/QMenu> <QtWidgets/QProgressBar>
    <QtWidgets/QPushButton> <QtWidgets/QTabBar> <QtWidgets/QTableView> <QtWidgets/QToolButton>
    <QtWidgets/QVBoxLayout> <QtWidgets/QWidget>)

# The two donors: a target of one empty source each, built with the flags of
# the targets that reuse its header. GCC refuses a header made with a macro the
# user does not define, so a donor links Qt Core alone (every target does) and
# takes only the include folders of the other modules, not their QT_*_LIB.
function(zef_pch_donor name)
    cmake_parse_arguments(ARG "" "" "MODULES;HEADERS" ${ARGN})
    file(WRITE ${CMAKE_BINARY_DIR}/pch/${name}.cpp "// Holds the precompiled header ${name}.\n")
    add_library(${name} STATIC ${CMAKE_BINARY_DIR}/pch/${name}.cpp)
    set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTORCC OFF)
    target_link_libraries(${name} PRIVATE Qt6::Core)
    foreach(module ${ARG_MODULES})
        target_include_directories(${name} SYSTEM PRIVATE $<TARGET_PROPERTY:${module},INTERFACE_INCLUDE_DIRECTORIES>)
    endforeach()
    target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
endfunction()

# Every compiled target below DIR, recursively.
function(zef_collect_targets dir out)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir ${subdirs})
        zef_collect_targets(${subdir} below)
        list(APPEND targets ${below})
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Gives every C++ target of the project the shared header of its kind: the
# widgets one where the target links Qt Widgets or a widget library, or is a
# test or a benchmark; the logic one otherwise. Called once, after every
# target exists.
function(zef_use_precompiled_headers)
    if(NOT ZEF_PCH OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        return()
    endif()
    zef_collect_targets(${PROJECT_SOURCE_DIR} targets)
    zef_pch_donor(zef_pch_logic MODULES Qt6::Sql HEADERS ${zef_pch_logic_headers})
    zef_pch_donor(zef_pch_widgets MODULES Qt6::Sql Qt6::Gui Qt6::Widgets HEADERS ${zef_pch_widget_headers})
    foreach(target ${targets})
        get_target_property(type ${target} TYPE)
        if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
            continue()
        endif()
        # Loading a precompiled header costs about a second: more than the
        # empty file that AUTOMOC compiles for a target whose classes are
        # moc'ed inside their sources.
        get_target_property(binary_dir ${target} BINARY_DIR)
        set_source_files_properties(${binary_dir}/${target}_autogen/mocs_compilation.cpp TARGET_DIRECTORY ${target}
                                    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
        get_target_property(libraries ${target} LINK_LIBRARIES)
        if(target MATCHES "^(tst_|bench_)" OR "${libraries}" MATCHES "Qt6::Widgets|_widgets(;|$)")
            target_precompile_headers(${target} REUSE_FROM zef_pch_widgets)
        else()
            target_precompile_headers(${target} REUSE_FROM zef_pch_logic)
        endif()
    endforeach()
endfunction()
