# cmake -DFUZZER=<binary> -DCORPUS=<committed corpus> -DWORK=<scratch folder> -DSECONDS=<n>
#       -P RunFuzzer.cmake
# Fuzzes a fresh copy of the corpus for a bounded time; any crash, leak or timeout fails.
foreach(variable FUZZER CORPUS WORK SECONDS)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "RunFuzzer.cmake needs -D${variable}=...")
    endif()
endforeach()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/artifacts)
file(COPY ${CORPUS}/ DESTINATION ${WORK}/corpus)

execute_process(
    COMMAND ${FUZZER} ${WORK}/corpus
        -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048 -max_len=256
        -print_final_stats=1 -artifact_prefix=${WORK}/artifacts/
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)

# libFuzzer's progress lines are long; keep the last part, where the stats and any crash are.
string(LENGTH "${output}" length)
if(length GREATER 6000)
    math(EXPR from "${length} - 6000")
    string(SUBSTRING "${output}" ${from} -1 output)
endif()
message("${output}")
if(NOT result EQUAL 0)
    message(FATAL_ERROR "fuzz_channel_text failed (${result}); the input is in ${WORK}/artifacts")
endif()
