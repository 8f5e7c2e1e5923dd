# The cloud layer's build settings, all of them: what it links and the root
# certificates it embeds. Included once the layer's target exists.

# It speaks HTTPS, uploads gzip streams and reads JSON replies. The shared
# library links these privately; the installed package needs none of them.
# OpenSSL is not linked: it is loaded on the first TLS connection
# (transport/tls_library.h), so only its headers are used here.
find_package(OpenSSL 3 REQUIRED)
find_package(Boost 1.74 REQUIRED)  # Asio and Beast, headers only
find_package(ZLIB REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
target_include_directories(velquora_cloud PUBLIC ${OPENSSL_INCLUDE_DIR})
target_link_libraries(velquora_cloud PUBLIC ${CMAKE_DL_LIBS} Boost::headers ZLIB::ZLIB)
target_link_libraries(velquora_cloud PRIVATE nlohmann_json::nlohmann_json)

# The trusted roots of the cloud layer, generated at build time from the
# public roots of the system's certificate package (not from local additions,
# and never read at run time). A VELQUORA_TEST_CA tree adds its test CA.

set(VELQUORA_ROOTS_DIR "/usr/share/ca-certificates/mozilla" CACHE PATH
    "Folder of the public root certificates embedded in the library")
set(VELQUORA_ROOTS_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/generate_embedded_roots.cmake")

file(GLOB velquora_root_files CONFIGURE_DEPENDS "${VELQUORA_ROOTS_DIR}/*.crt")
set(velquora_roots_source "${PROJECT_BINARY_DIR}/generated/embedded_roots.cpp")
set(velquora_extra_root)
if(VELQUORA_TEST_CA)
  set(velquora_extra_root "${VELQUORA_TEST_CA_DIR}/ca.crt")
endif()
add_custom_command(
  OUTPUT "${velquora_roots_source}"
  COMMAND "${CMAKE_COMMAND}" -DOUTPUT=${velquora_roots_source} -DROOTS_DIR=${VELQUORA_ROOTS_DIR}
          -DEXTRA_ROOT=${velquora_extra_root} -P "${VELQUORA_ROOTS_SCRIPT}"
  DEPENDS ${velquora_root_files} ${velquora_extra_root} "${VELQUORA_ROOTS_SCRIPT}"
  COMMENT "Embedding the trusted root certificates")
target_sources(velquora_cloud PRIVATE "${velquora_roots_source}")
