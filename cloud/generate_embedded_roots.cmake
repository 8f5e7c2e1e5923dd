# Writes the library source that holds the trusted root certificates as text.
# Run as a script: cmake -DOUTPUT=<file.cpp> -DROOTS_DIR=<dir of .crt>
#   [-DEXTRA_ROOT=<file.crt>] -P generate_embedded_roots.cmake
# Each certificate is preceded by "# " and its file's name (the authority's
# name with underscores); EXTRA_ROOT (the test CA of a test tree) comes last.

file(GLOB roots "${ROOTS_DIR}/*.crt")
list(SORT roots)
if(NOT roots)
  message(FATAL_ERROR "No root certificates in ${ROOTS_DIR}")
endif()
if(EXTRA_ROOT)
  list(APPEND roots "${EXTRA_ROOT}")
endif()

set(text "// Generated at build time from the public root certificates; do not edit.\n")
string(APPEND text "#include \"cloud/transport/embedded_roots.h\"\n\nnamespace nimbarest {\n\n")
string(APPEND text "const char* const kEmbeddedRoots[] = {\n")
set(count 0)
foreach(root IN LISTS roots)
  get_filename_component(name "${root}" NAME_WE)
  file(READ "${root}" pem)
  string(STRIP "${pem}" pem)
  if(NOT pem MATCHES "^-----BEGIN CERTIFICATE-----")
    message(FATAL_ERROR "${root} is not a PEM certificate")
  endif()
  string(APPEND text "    R\"pem(# ${name}\n${pem}\n)pem\",\n")
  math(EXPR count "${count} + 1")
endforeach()
string(APPEND text "};\n\nconst std::size_t kEmbeddedRootCount = ${count};\n\n}  // namespace nimbarest\n")

# Rewritten only when changed, so an unchanged bundle rebuilds nothing.
set(temporary "${OUTPUT}.new")
file(WRITE "${temporary}" "${text}")
file(COPY_FILE "${temporary}" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${temporary}")
