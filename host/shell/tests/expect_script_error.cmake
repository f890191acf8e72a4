# Runs PROGRAM on SCRIPT and expects a non-zero exit with the error naming line 3.
execute_process(COMMAND ${PROGRAM} run ${SCRIPT} RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_QUIET)
if(status EQUAL 0)
  message(FATAL_ERROR "plugin-host succeeded on a failing script")
endif()
if(NOT errors MATCHES "unknown-command.script:3: unknown command \"bogus\"")
  message(FATAL_ERROR "unexpected error text: ${errors}")
endif()
