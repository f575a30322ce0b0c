# telvarix-lookup --import-registry on a copy of the fixture folder numbers/:
# a registry file is taken in and the number lookup finds its rows; a file
# of another shape is refused and changes nothing; a range of a holder the
# program does not know keeps the registry's name and is told. TOOL, DATA
# (the fixture folder), REGISTRY (the registry fixtures) and WORK are given.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(GLOB fixture ${DATA}/*.txt)
file(COPY ${fixture} DESTINATION ${WORK})

function(run status want_out want_err)
    execute_process(COMMAND ${TOOL} --data ${WORK} ${ARGN}
                    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
    if(NOT rc STREQUAL status OR NOT out MATCHES "${want_out}" OR NOT err MATCHES "${want_err}")
        message(FATAL_ERROR "${ARGN}: status ${rc}, want ${status}\n--- stdout\n${out}--- want\n"
                            "${want_out}\n--- stderr\n${err}--- want\n${want_err}")
    endif()
endfunction()

file(READ ${WORK}/mobile.txt before)
run(2 "^$" "«${REGISTRY}/bad.csv»: первая строка — не заголовок реестра нумерации .*; mobile.txt не изменён\n$"
    --import-registry ${REGISTRY}/bad.csv 2026-08-19)
run(2 "^$" "«завтра» — не дата" --import-registry ${REGISTRY}/good.csv завтра)
run(2 "^$" "«${WORK}/missing.csv» — не обычный файл или не открывается; mobile.txt не изменён"
    --import-registry ${WORK}/missing.csv)
file(READ ${WORK}/mobile.txt after)
if(NOT after STREQUAL before)
    message(FATAL_ERROR "a refused file changed mobile.txt")
endif()

run(0 "^Реестр нумерации на 19.08.2026: 2 диапазонов, 2 после слияния соседних, 9 префиксов.\nЗаписан «${WORK}/mobile.txt»: строк России было 1, стало 10; остальные строки не тронуты.\n$"
    "^$" --import-registry ${REGISTRY}/good.csv 2026-08-19)
run(0 "^Россия\t7\nМосква и Московская область \\[916\\]\nМТС \\(916\\)\nМеждународный формат: \\+7 916 123-45-67\nИз России: 8 916 123-45-67\nТип номера: мобильный\n$" "^$"
    number "8 916 123-45-67")
run(0 "^Россия\t7\nномер не выделен \\(реестр нумерации на 19.08.2026\\) \\(9\\)\nНомер: такого номера в этой стране нет\n$" "^$"
    number "+7 910 123-45-67")
run(0 "Ямайка\t1 876\nDigicel \\(876555\\)\n" "^$" number "+1 876 555 0123")

run(1 "Записан" "ИНН 1234567890 нет в таблице операторов программы; оставлено название из реестра «ООО \"НОВЫЙ ОПЕРАТОР\"» \\(строка 3\\)\n$"
    --import-registry ${REGISTRY}/unknown.csv 19.08.2026)
run(0 "^Россия\t7\nСамарская область \\[9990000\\]\nООО \"НОВЫЙ ОПЕРАТОР\" \\(9990000\\)\nМеждународный формат: \\+7 999 000-01-23\nИз России: 8 999 000-01-23\nТип номера: мобильный\n$" "^$"
    number "+7 999 000 01 23")
