# VELQUORA_TEST_CA: a test variant of the library that also trusts a test
# certification authority made in this build tree, so that tests can run a
# stand-in of the calculation service on 127.0.0.1. The installed library
# never trusts it; this tree has no install rule for it.
#
# Made once per build tree, under test-ca/:
#   ca.crt, ca.key              the test CA (P-256, SHA-256), trusted by this tree
#   server.crt, server.key      for IP:127.0.0.1 and DNS:localhost
#   other-host.crt/.key         from the test CA, for another host name only
#   foreign-ca.crt/.key         a second CA, trusted nowhere
#   foreign.crt, foreign.key    from the second CA, for 127.0.0.1 and localhost

option(VELQUORA_TEST_CA "Trust a test certification authority made in the build tree (tests only)" OFF)

set(VELQUORA_TEST_CA_DIR "${PROJECT_BINARY_DIR}/test-ca")

function(velquora_openssl)
  execute_process(COMMAND "${VELQUORA_OPENSSL}" ${ARGN}
                  WORKING_DIRECTORY "${VELQUORA_TEST_CA_DIR}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "openssl ${ARGN} failed: ${out}")
  endif()
endfunction()

function(velquora_make_key name)
  velquora_openssl(genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out ${name}.key)
  file(CHMOD "${VELQUORA_TEST_CA_DIR}/${name}.key" PERMISSIONS OWNER_READ OWNER_WRITE)
endfunction()

function(velquora_make_ca name subject)
  velquora_make_key(${name})
  velquora_openssl(req -x509 -new -sha256 -days 3650 -key ${name}.key -out ${name}.crt
                   -subj "/CN=${subject}"
                   -addext "basicConstraints=critical,CA:TRUE"
                   -addext "keyUsage=critical,keyCertSign,cRLSign")
endfunction()

# A server certificate for `alt_names` (subjectAltName syntax), signed by `ca`.
function(velquora_make_server name ca alt_names)
  velquora_make_key(${name})
  velquora_openssl(req -new -sha256 -key ${name}.key -out ${name}.csr -subj "/CN=${name}")
  file(WRITE "${VELQUORA_TEST_CA_DIR}/${name}.ext"
       "basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=serverAuth\nsubjectAltName=${alt_names}\n")
  velquora_openssl(x509 -req -sha256 -days 3650 -in ${name}.csr -CA ${ca}.crt -CAkey ${ca}.key
                   -CAcreateserial -extfile ${name}.ext -out ${name}.crt)
  file(REMOVE "${VELQUORA_TEST_CA_DIR}/${name}.csr" "${VELQUORA_TEST_CA_DIR}/${name}.ext")
endfunction()

if(VELQUORA_TEST_CA AND NOT EXISTS "${VELQUORA_TEST_CA_DIR}/foreign.crt")
  find_program(VELQUORA_OPENSSL openssl REQUIRED)
  file(REMOVE_RECURSE "${VELQUORA_TEST_CA_DIR}")
  file(MAKE_DIRECTORY "${VELQUORA_TEST_CA_DIR}")
  velquora_make_ca(ca "Velquora test CA")
  velquora_make_server(server ca "IP:127.0.0.1,DNS:localhost")
  velquora_make_server(other-host ca "DNS:other-host.test")
  velquora_make_ca(foreign-ca "Velquora foreign test CA")
  velquora_make_server(foreign foreign-ca "IP:127.0.0.1,DNS:localhost")
  message(STATUS "Test certification authority made in ${VELQUORA_TEST_CA_DIR}")
endif()
