# Uncompresses IN (gzip) to OUT: the data tests read the numbering registry's
# copy of tools/data/ as the ministry published it.
find_program(GZIP gzip REQUIRED)
execute_process(COMMAND ${GZIP} -dc ${IN} OUTPUT_FILE ${OUT}.part RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    file(REMOVE ${OUT}.part)
    message(FATAL_ERROR "gzip -dc ${IN} failed: ${rc}")
endif()
file(RENAME ${OUT}.part ${OUT})
