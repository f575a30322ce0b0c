# Gives a help file compiled by chmcmd the standard header. chmcmd writes the
# header's first GUID, {7C01FD10-7BAA-11D0-9E0C-00A0C922E6EC}, twice; the
# format has {7C01FD11-...} second, and readers that check the header refuse
# the file. The two differ only in their first byte, at offset 0x28.
# Usage: cmake -DCHM=<file.chm> -P standard-header.cmake
set(first_guid "10fd017caa7bd0119e0c00a0c922e6ec")
set(second_guid "11fd017caa7bd0119e0c00a0c922e6ec")

function(read_header signature_var first_var second_var)
    file(READ "${CHM}" header LIMIT 56 HEX)
    string(LENGTH "${header}" length)
    if(NOT length EQUAL 112)
        message(FATAL_ERROR "${CHM}: too short for a compiled help file")
    endif()
    string(SUBSTRING "${header}" 0 8 signature)
    string(SUBSTRING "${header}" 48 32 first)
    string(SUBSTRING "${header}" 80 32 second)
    set(${signature_var} "${signature}" PARENT_SCOPE)
    set(${first_var} "${first}" PARENT_SCOPE)
    set(${second_var} "${second}" PARENT_SCOPE)
endfunction()

read_header(signature first second)
if(NOT signature STREQUAL "49545346" OR NOT first STREQUAL first_guid)
    message(FATAL_ERROR "${CHM}: not a compiled help file")
endif()
if(second STREQUAL second_guid)
    return()
endif()
if(NOT second STREQUAL first_guid)
    message(FATAL_ERROR "${CHM}: unknown second GUID ${second}")
endif()

# The one byte, 0x11, written in place.
get_filename_component(folder "${CHM}" DIRECTORY)
set(byte_file "${folder}/standard-header.byte")
string(ASCII 17 byte)
file(WRITE "${byte_file}" "${byte}")
execute_process(COMMAND dd "of=${CHM}" bs=1 seek=40 count=1 conv=notrunc status=none
    INPUT_FILE "${byte_file}" RESULT_VARIABLE failed)
file(REMOVE "${byte_file}")
read_header(signature first second)
if(failed OR NOT second STREQUAL second_guid)
    message(FATAL_ERROR "${CHM}: the header's second GUID could not be set")
endif()
