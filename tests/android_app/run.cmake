# Runs one mode of the app's Java test in a JVM with -Xcheck:jni, the test's
# recording library first on java.library.path as libdetective.so; fails on
# an exit other than 0, no PASS line, or any JNI warning or error.
# Variables: JAVA, CLASSPATH, LIBRARY_DIR, ASSETS, FILES_DIR, MODE, and
# optionally SDK (the API level the stand-ins answer) and END_BY.
if(NOT SDK)
  set(SDK 35)
endif()
execute_process(
  COMMAND "${JAVA}" -Xcheck:jni -Djava.awt.headless=true "-Djava.library.path=${LIBRARY_DIR}"
          "-Dandroid.sdkInt=${SDK}" "-Ddetective.endBy=${END_BY}"
          "-Ddetective.assets=${ASSETS}" "-Ddetective.filesDir=${FILES_DIR}"
          -cp "${CLASSPATH}" com.detective.game.apptest.AppTest "${MODE}"
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  RESULT_VARIABLE rc
  TIMEOUT 150)
message("${out}")
message("${err}")
set(all "${out}\n${err}")
string(REGEX MATCHALL "(^|\n)WARNING[^\n]*" warnings "${all}")
string(REGEX MATCHALL "(^|\n)[^\n]*(FATAL ERROR in native method|JNI error)[^\n]*" fatal "${all}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the app's Java test (${MODE}) failed: exit ${rc}")
endif()
if(NOT out MATCHES "(^|\n)PASS ${MODE}\n")
  message(FATAL_ERROR "the app's Java test (${MODE}) did not say PASS")
endif()
if(fatal OR warnings)
  message(FATAL_ERROR "JNI errors or warnings: ${fatal} ${warnings}")
endif()
