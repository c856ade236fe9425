# Compiles, fresh: the stand-ins, the app against them, then the test's own
# classes, each with every warning an error. The stand-ins and the app at
# Java 8's language and library, as the app's build compiles it: a java.*
# method newer than that may be missing on an older phone. (-Xlint:-options
# only keeps a newer JDK's notice about that old level from failing it.)
# Variables: JAVAC, SOURCE (tests/android_app), APP (the app's java folder), OUT.
file(REMOVE_RECURSE "${OUT}")
file(GLOB_RECURSE stubs "${SOURCE}/stubs/*.java")
file(GLOB_RECURSE app "${APP}/*.java")
file(GLOB_RECURSE test "${SOURCE}/java/*.java")
if(NOT stubs OR NOT app OR NOT test)
  message(FATAL_ERROR "no sources: stand-ins '${stubs}', app '${app}', test '${test}'")
endif()

function(compile what classpath)
  if(classpath)
    set(cp -cp "${classpath}")
  endif()
  execute_process(
    COMMAND "${JAVAC}" -Xlint:all -Werror ${ARGN} ${cp} -d "${OUT}/${what}" ${${what}}
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "javac failed on the ${what} classes")
  endif()
endfunction()

compile(stubs "" --release 8 -Xlint:-options)
compile(app "${OUT}/stubs" --release 8 -Xlint:-options)
compile(test "${OUT}/stubs:${OUT}/app")
