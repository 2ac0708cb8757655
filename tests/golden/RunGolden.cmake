# Runs one example script headless and compares what it prints with its golden file.
#   cmake -DAPP=... -DSCRIPT=... -DGOLDEN=... -DWORK=... [-DLAUNCHER=...] -P RunGolden.cmake
# LAUNCHER (a command line) starts the app, e.g. under qemu-user in a cross build.
# Lines of the golden file that start with "#" are comments and are not compared.
separate_arguments(launcher UNIX_COMMAND "${LAUNCHER}")
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${launcher} ${APP} --script ${SCRIPT} --headless --data-dir ${WORK}/data
                WORKING_DIRECTORY ${WORK}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} exited with ${rc}:\n${err}")
endif()
file(READ ${GOLDEN} golden)
string(REGEX REPLACE "(^|\n)#[^\n]*" "" golden "${golden}")
string(REGEX REPLACE "^\n+" "" golden "${golden}")
if(NOT out STREQUAL golden)
  file(WRITE ${WORK}/actual.out "${out}")
  message(FATAL_ERROR "${SCRIPT}: output differs from ${GOLDEN}; got ${WORK}/actual.out:\n${out}")
endif()
