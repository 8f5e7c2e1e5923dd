# The library's layers: each one OBJECT library, compiled from its folders,
# that links the layers it may use. A layer sees the headers of itself and of
# those layers only (one include root per layer, a link to its folder in the
# build tree), so an include that goes up or sideways does not resolve and
# the build fails. Included by the main build and by the fuzz build.

get_filename_component(VELQUORA_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

# Bottom up: each layer's folders, then the layers it uses.
# model and cloud stand side by side: neither sees the other.
set(VELQUORA_LAYERS core files model cloud model_c_api solving library)
set(velquora_core_folders core core/options)
set(velquora_core_uses)
set(velquora_files_folders files files/lp files/lp/matrix_form files/mps files/names files/text)
set(velquora_files_uses core)
set(velquora_cloud_folders cloud cloud/transport cloud/service)
set(velquora_cloud_uses core files)
set(velquora_model_folders model)
set(velquora_model_uses core files)
set(velquora_model_c_api_folders model/c_api)
set(velquora_model_c_api_uses core model)
set(velquora_solving_folders solving)
set(velquora_solving_uses core files cloud model)
set(velquora_library_folders library)
set(velquora_library_uses core files cloud model)

# The service host is not public; the default must never resolve.
set(VELQUORA_DEFAULT_SERVICE_ADDRESS "https://calc.velquora.invalid/api/v1/calculations/"
    CACHE STRING "Default address of the remote calculation service")

find_package(Threads REQUIRED)

# Builds the named layers, lower ones first: target velquora_<layer> each.
function(velquora_add_layers)
  foreach(layer IN LISTS ARGN)
    set(sources)
    foreach(folder IN LISTS velquora_${layer}_folders)
      file(GLOB found CONFIGURE_DEPENDS "${VELQUORA_ROOT}/${folder}/*.cpp")
      list(APPEND sources ${found})
    endforeach()
    add_library(velquora_${layer} OBJECT ${sources})

    # The layer's own include root: its top folder and nothing else.
    list(GET velquora_${layer}_folders 0 folder)
    string(REGEX REPLACE "/.*" "" top "${folder}")
    set(root "${PROJECT_BINARY_DIR}/layer-include/${layer}")
    file(MAKE_DIRECTORY "${root}")
    file(CREATE_LINK "${VELQUORA_ROOT}/${top}" "${root}/${top}" SYMBOLIC)
    target_include_directories(velquora_${layer} PUBLIC "${root}" "${VELQUORA_ROOT}/include")

    target_link_libraries(velquora_${layer} PUBLIC Threads::Threads)
    foreach(used IN LISTS velquora_${layer}_uses)
      if(NOT TARGET velquora_${used})
        message(FATAL_ERROR "Layer ${layer} uses ${used}, which is not built")
      endif()
      target_link_libraries(velquora_${layer} PUBLIC velquora_${used})
    endforeach()
    target_compile_definitions(velquora_${layer} PRIVATE VELQUORA_BUILDING_LIBRARY)
    set_target_properties(velquora_${layer} PROPERTIES
      POSITION_INDEPENDENT_CODE ON
      C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  endforeach()
  if(TARGET velquora_core)
    target_compile_definitions(velquora_core PRIVATE
      VELQUORA_DEFAULT_SERVICE_ADDRESS="${VELQUORA_DEFAULT_SERVICE_ADDRESS}")
  endif()
endfunction()

# The objects of the named layers and the usage of all of them, for the
# programs that reach the library's internals (tests, benchmarks, fuzz
# targets): they include headers by their path from the repository root.
function(velquora_add_objects target)
  add_library(${target} INTERFACE)
  foreach(layer IN LISTS ARGN)
    target_link_libraries(${target} INTERFACE velquora_${layer} $<TARGET_OBJECTS:velquora_${layer}>)
  endforeach()
  target_include_directories(${target} INTERFACE "${VELQUORA_ROOT}" "${VELQUORA_ROOT}/include")
endfunction()

# Every source file under the layers' folders must belong to a layer, so that
# none is left out of the library unnoticed.
function(velquora_check_layer_sources)
  set(listed)
  set(tops)
  foreach(layer IN LISTS VELQUORA_LAYERS)
    foreach(folder IN LISTS velquora_${layer}_folders)
      file(GLOB found "${VELQUORA_ROOT}/${folder}/*.cpp")
      list(APPEND listed ${found})
      string(REGEX REPLACE "/.*" "" top "${folder}")
      list(APPEND tops "${VELQUORA_ROOT}/${top}/*.cpp")
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES tops)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${tops})
  list(REMOVE_ITEM all ${listed})
  if(all)
    message(FATAL_ERROR "Sources in no layer's folders: ${all}")
  endif()
endfunction()
