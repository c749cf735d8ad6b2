# Builds one SQLite database from its SQL text; the result replaces the old
# file only when the whole script ran without error.
file(REMOVE "${OUT}.tmp")
execute_process(COMMAND "${SQLITE3}" -bail "${OUT}.tmp"
    INPUT_FILE "${IN}" RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    file(REMOVE "${OUT}.tmp")
    message(FATAL_ERROR "Building ${OUT} from ${IN} failed: ${errors}")
endif()
file(RENAME "${OUT}.tmp" "${OUT}")
