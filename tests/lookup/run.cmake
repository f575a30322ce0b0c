# Runs telvarix-lookup with ARGS (a ;-list) and compares its output and exit
# status with EXPECTED (a file) and STATUS. With LOCALE ("|"-separated
# NAME=VALUE), LC_ALL, LC_COLLATE and LANG are those alone.
set(locale)
if(DEFINED LOCALE)
    string(REPLACE "|" ";" LOCALE "${LOCALE}")
    set(locale ${CMAKE_COMMAND} -E env --unset=LC_ALL --unset=LC_COLLATE --unset=LANG ${LOCALE})
endif()
execute_process(COMMAND ${locale} ${TOOL} --data ${DATA} ${ARGS}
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
