# gzip -9n of one file, as Debian wants documentation and manual pages:
# no name or time stamp inside, so the same input gives the same output.
#   cmake -DIN=<file> -DOUT=<file.gz> -P gzip.cmake
find_program(GZIP gzip REQUIRED)
execute_process(
    COMMAND "${GZIP}" -9n -c "${IN}"
    OUTPUT_FILE "${OUT}"
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    file(REMOVE "${OUT}")
    message(FATAL_ERROR "gzip ${IN} failed: ${result}")
endif()
