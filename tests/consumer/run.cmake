# Run by ctest: installs the library's build tree BUILD_DIR into a scratch
# prefix under WORK_DIR, checks what was installed, then builds and runs the
# consumer of SOURCE_DIR: the C++ programs (the interfaces, the client API)
# through find_package, the C program (C99, pedantic) through
# `pkg-config --cflags --libs velquora`. Each writes a model and reads it back.
cmake_minimum_required(VERSION 3.21)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "Failed (${status}): ${command}")
  endif()
endfunction()

set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

# The SONAME link is what programs load, so it must be installed.
file(GLOB soname_link ${prefix}/lib*/libvelquora_cpp.so.1)
if(NOT soname_link)
  message(FATAL_ERROR "No libvelquora_cpp.so.1 under ${prefix}")
endif()

# Public headers only: the library's and the client API's, all under
# include/velquora; then the program, which must find the installed library.
file(GLOB_RECURSE headers RELATIVE ${prefix}/include ${prefix}/include/*)
foreach(header velquora/velquora.h velquora/velquora_c.h velquora/client/client.h)
  if(NOT header IN_LIST headers)
    message(FATAL_ERROR "${header} is not installed")
  endif()
endforeach()
list(FILTER headers EXCLUDE REGEX "^velquora/")
if(headers)
  message(FATAL_ERROR "Installed outside include/velquora: ${headers}")
endif()
run(${prefix}/bin/velquora_obfuscator --help)

run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/cmake-build -DCMAKE_PREFIX_PATH=${prefix})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/cmake-build)
run(${WORK_DIR}/cmake-build/consumer ${WORK_DIR}/model.mps)
run(${WORK_DIR}/cmake-build/consumer_client ${WORK_DIR}/client.lp)

find_program(PKG_CONFIG pkg-config REQUIRED)
file(GLOB pc_folder ${prefix}/lib*/pkgconfig)
set(ENV{PKG_CONFIG_PATH} ${pc_folder})
execute_process(COMMAND ${PKG_CONFIG} --cflags --libs velquora
  OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "pkg-config does not know velquora in ${pc_folder}")
endif()
separate_arguments(flags UNIX_COMMAND "${flags}")
run(${C_COMPILER} -std=c99 -pedantic -Wall -Wextra -Werror ${SOURCE_DIR}/consumer.c ${flags}
    -o ${WORK_DIR}/consumer_c)
get_filename_component(libdir ${soname_link} DIRECTORY)
set(ENV{LD_LIBRARY_PATH} ${libdir})
run(${WORK_DIR}/consumer_c ${WORK_DIR}/model.lp)
