# telvarix-lookup where /proc is not mounted (some sandboxes and chroots), so
# that the executable's folder cannot be told, started in a working folder
# that holds data files: it reads none of them, and says why. The run hides
# /proc in a mount namespace of its own; where no namespace can be made
# (no privilege for one) the test is skipped, and so it is for a sanitized
# build, whose run-time needs /proc. TOOL, DATA (data files for the working
# folder), WORK (a folder of the test's own) and SANITIZED (-1 for a build
# without a sanitizer) are given.
if(DEFINED SANITIZED AND NOT SANITIZED EQUAL -1)
    message("SKIP: a sanitizer's run-time needs /proc")
    return()
endif()
set(hide_proc unshare --mount --fork sh -c "mount -t tmpfs none /proc && exec \"$0\" \"$@\"")
execute_process(COMMAND ${hide_proc} sh -c "! test -e /proc/self/exe"
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
if(NOT rc STREQUAL 0)
    message("SKIP: no mount namespace can be made here to hide /proc")
    return()
endif()

file(REMOVE_RECURSE ${WORK})
file(GLOB files ${DATA}/*.txt)
file(COPY ${files} DESTINATION ${WORK})
set(why "telvarix-lookup: не удалось узнать папку программы (/proc/self/exe не читается); файлы данных искать негде.\n")

function(expect what want_err)
    execute_process(COMMAND ${hide_proc} ${TOOL} ${ARGN} WORKING_DIRECTORY ${WORK}
                    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
    if(NOT rc STREQUAL 1 OR NOT out STREQUAL "" OR NOT err STREQUAL want_err)
        message(FATAL_ERROR "${what}: status ${rc}, want 1\n--- stdout\n${out}--- stderr\n${err}"
                            "--- want stderr\n${want_err}")
    endif()
endfunction()

expect("a tab reads no file of the working folder"
       "${why}Не могу открыть файл со списком операторов мобильной связи\n\
Не могу построить дерево кодов операторов мобильной связи\n"
       mobile)
expect("a number reads none of the four"
       "${why}Не могу открыть файл со списком стран\n\
Не могу открыть файл со списком операторов мобильной связи\n\
Не могу открыть файл со списком городов\n\
Не могу открыть файл со списком знакомых\n"
       number "+7 846 212-34-56")
file(REMOVE_RECURSE ${WORK})
