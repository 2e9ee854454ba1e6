# Runs tamblor-tool rank and money on known hands and amounts and compares every output line.
# cmake -DTOOL=<tamblor-tool> -DDATA=<folder with the inputs and expected outputs> -P ToolTest.cmake

function(expect_output what expected_file rc expected_rc)
  file(READ "${DATA}/${expected_file}" expected)
  if(NOT "${ARGN}" STREQUAL expected)
    message(FATAL_ERROR "${what}: output differs from ${expected_file}\n--- got\n${ARGN}\n--- expected\n${expected}")
  endif()
  if(NOT rc EQUAL expected_rc)
    message(FATAL_ERROR "${what}: exit status ${rc}, expected ${expected_rc}")
  endif()
endfunction()

# Every line of hands.txt is one hand; the last few are malformed, so the exit status is 1.
execute_process(COMMAND "${TOOL}" rank INPUT_FILE "${DATA}/hands.txt"
                OUTPUT_VARIABLE out RESULT_VARIABLE rc)
expect_output("rank" hands.expected "${rc}" 1 "${out}")

execute_process(COMMAND "${TOOL}" rank "SA/SK/SQ/SJ/S10/H2/C3" "DQ/CA"
                OUTPUT_VARIABLE out RESULT_VARIABLE rc)
expect_output("rank with arguments" hands-args.expected "${rc}" 0 "${out}")

execute_process(COMMAND "${TOOL}" money 0 999 1000 1999 25500 999999 1000000 1234567890
                        10000000000 18446744073709551615 18446744073709551616 -1 1,000 12a
                OUTPUT_VARIABLE out RESULT_VARIABLE rc)
expect_output("money" money.expected "${rc}" 1 "${out}")
