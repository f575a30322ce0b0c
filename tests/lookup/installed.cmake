# telvarix-lookup installed as <prefix>/bin/telvarix-lookup with the shipped
# files in <prefix>/share/telvarix/: it reads the shipped files, the user's
# own copy in $XDG_DATA_HOME/telvarix/ in their place, and with --data DIR
# the folder DIR alone. TOOL, DATA (the shipped files), EXPECTED (their town
# view) and WORK (a folder of the test's own) are given.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/prefix/bin ${WORK}/prefix/share/telvarix ${WORK}/xdg/telvarix)
file(COPY ${TOOL} DESTINATION ${WORK}/prefix/bin)
get_filename_component(tool_name ${TOOL} NAME)
set(installed ${WORK}/prefix/bin/${tool_name})
file(GLOB shipped ${DATA}/*.txt)
file(COPY ${shipped} DESTINATION ${WORK}/prefix/share/telvarix)
file(READ ${EXPECTED} shipped_view)

# A user's town.txt of one line (code page 1251 bytes of "Край#Район#Город#1").
string(ASCII 202 240 224 233 35 208 224 233 238 237 35 195 238 240 238 228 35 49 10 user_town)
set(user_view "Край\n  Район\n    Город [1]\n")

function(expect what want)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK}/xdg HOME=${WORK}/home
                            ${installed} ${ARGN}
                    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
    if(NOT rc STREQUAL 0 OR NOT out STREQUAL want)
        message(FATAL_ERROR "${what}: status ${rc}\n--- got\n${out}--- want\n${want}--- stderr\n${err}")
    endif()
endfunction()

expect("shipped files without a copy of the user's" "${shipped_view}" town)
file(WRITE ${WORK}/xdg/telvarix/town.txt "${user_town}")
expect("the user's copy in place of the shipped file" "${user_view}" town)
expect("--data reads its folder alone" "${shipped_view}" --data ${WORK}/prefix/share/telvarix town)
file(REMOVE_RECURSE ${WORK})
