# The Python module velquorapy (pybind11). Included by the main build, which
# links it against the shared library it builds, and by python/versions/,
# which builds the same sources for one more interpreter against a finished
# library. The units need no Python; before velquorapy_add_module the caller
# finds Python (Interpreter, Development.Module).

get_filename_component(VELQUORAPY_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

# The catalog with its Russian texts and locale step, and the bounded
# formatting, are the library's own code, which it does not export: the module
# compiles them (with a table for each of its languages) and sees these
# headers of the library's inside, no others.
set(VELQUORAPY_LIBRARY_SOURCES
  ${VELQUORAPY_ROOT}/core/catalog_locale.cpp
  ${VELQUORAPY_ROOT}/core/catalog_texts.cpp
  ${VELQUORAPY_ROOT}/core/format.cpp
  ${VELQUORAPY_ROOT}/core/message_catalog.cpp)
set(VELQUORAPY_LIBRARY_HEADERS core/catalog_locale.h core/format.h core/message_catalog.h)

# The module's plain C++ units, without Python: its tests use them too.
set(VELQUORAPY_UNIT_SOURCES
  ${VELQUORAPY_ROOT}/python/argument_errors.cpp
  ${VELQUORAPY_ROOT}/python/catalog_chinese.cpp
  ${VELQUORAPY_ROOT}/python/catalog_english.cpp
  ${VELQUORAPY_ROOT}/python/math_functions.cpp
  ${VELQUORAPY_ROOT}/python/message_catalog.cpp
  ${VELQUORAPY_ROOT}/python/string_utilities.cpp
  ${VELQUORAPY_ROOT}/python/text_forms.cpp)

# The bindings, split over a few files so that no one file needs too much
# time or memory to compile.
set(VELQUORAPY_BINDING_SOURCES
  ${VELQUORAPY_ROOT}/python/argument_conversion.cpp
  ${VELQUORAPY_ROOT}/python/bind_constraints.cpp
  ${VELQUORAPY_ROOT}/python/bind_expressions.cpp
  ${VELQUORAPY_ROOT}/python/bind_general_operators.cpp
  ${VELQUORAPY_ROOT}/python/bind_linear_operators.cpp
  ${VELQUORAPY_ROOT}/python/bind_math_func.cpp
  ${VELQUORAPY_ROOT}/python/bind_matrix_model.cpp
  ${VELQUORAPY_ROOT}/python/bind_model.cpp
  ${VELQUORAPY_ROOT}/python/bind_model_constraints.cpp
  ${VELQUORAPY_ROOT}/python/bind_model_files.cpp
  ${VELQUORAPY_ROOT}/python/bind_model_general_constraints.cpp
  ${VELQUORAPY_ROOT}/python/bind_model_objective.cpp
  ${VELQUORAPY_ROOT}/python/bind_model_parameters.cpp
  ${VELQUORAPY_ROOT}/python/bind_model_solving.cpp
  ${VELQUORAPY_ROOT}/python/bind_model_variables.cpp
  ${VELQUORAPY_ROOT}/python/bind_quad_operators.cpp
  ${VELQUORAPY_ROOT}/python/bind_results.cpp
  ${VELQUORAPY_ROOT}/python/bind_sum.cpp
  ${VELQUORAPY_ROOT}/python/bind_variable.cpp
  ${VELQUORAPY_ROOT}/python/bind_variable_operators.cpp
  ${VELQUORAPY_ROOT}/python/checked_arguments.cpp
  ${VELQUORAPY_ROOT}/python/enumerations.cpp
  ${VELQUORAPY_ROOT}/python/exception.cpp
  ${VELQUORAPY_ROOT}/python/finite_numbers.cpp
  ${VELQUORAPY_ROOT}/python/model_use.cpp
  ${VELQUORAPY_ROOT}/python/module.cpp
  ${VELQUORAPY_ROOT}/python/variable_lists.cpp)

# Target velquorapy_units: the plain units over the given library target and
# the header-only client API.
# The module's include root holds a link to its own folder and links to the
# library headers above, so that it sees nothing else of the tree but the
# public headers and the client API.
function(velquorapy_add_units library)
  set(root "${PROJECT_BINARY_DIR}/layer-include/python")
  file(MAKE_DIRECTORY "${root}/core")
  file(CREATE_LINK "${VELQUORAPY_ROOT}/python" "${root}/python" SYMBOLIC)
  foreach(header IN LISTS VELQUORAPY_LIBRARY_HEADERS)
    file(CREATE_LINK "${VELQUORAPY_ROOT}/${header}" "${root}/${header}" SYMBOLIC)
  endforeach()
  add_library(velquorapy_units STATIC ${VELQUORAPY_UNIT_SOURCES} ${VELQUORAPY_LIBRARY_SOURCES})
  target_include_directories(velquorapy_units PUBLIC "${root}" ${VELQUORAPY_ROOT}/include
    ${VELQUORAPY_ROOT}/cpp_api)
  target_link_libraries(velquorapy_units PUBLIC ${library})
  set_target_properties(velquorapy_units PROPERTIES POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# Target velquorapy: the extension module over the given library target.
function(velquorapy_add_module library)
  find_package(pybind11 2.10 CONFIG REQUIRED)
  pybind11_add_module(velquorapy MODULE ${VELQUORAPY_BINDING_SOURCES})
  target_link_libraries(velquorapy PRIVATE velquorapy_units ${library})
endfunction()
