# Regenerates the powers-of-ten table with its script and checks that the
# committed table is what the script writes.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
execute_process(COMMAND "${PYTHON}" "${SOURCE_DIR}/scripts/gen_pow10_table.py" "${WORK_DIR}/pow10_table.cpp"
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "scripts/gen_pow10_table.py failed")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK_DIR}/pow10_table.cpp"
                        "${SOURCE_DIR}/core/pow10_table.cpp" RESULT_VARIABLE differs)
file(REMOVE_RECURSE "${WORK_DIR}")
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "core/pow10_table.cpp is not what scripts/gen_pow10_table.py writes")
endif()
