# Runs telvarix-lookup with ARGS (a ;-list) and compares its output and exit
# status with EXPECTED (a file) and STATUS.
execute_process(COMMAND ${TOOL} --data ${DATA} ${ARGS}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
file(READ ${EXPECTED} want)
if(NOT out STREQUAL want)
    message(FATAL_ERROR "output differs\n--- got\n${out}--- want\n${want}--- stderr\n${err}")
endif()
if(NOT rc STREQUAL STATUS)
    message(FATAL_ERROR "exit status ${rc}, want ${STATUS}; stderr: ${err}")
endif()
if(DEFINED STDERR)
    file(READ ${STDERR} wanterr)
    if(NOT err STREQUAL wanterr)
        message(FATAL_ERROR "stderr differs\n--- got\n${err}--- want\n${wanterr}")
    endif()
endif()
