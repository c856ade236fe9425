# Runs the Java host test in a JVM with -Xcheck:jni and fails on any JNI
# warning. Variables: JAVA, CLASSPATH, LIBRARY, PROBE, AD_UNIT, MODE,
# EGL_SURFACE and ASSETS (the gl mode), FILES_DIR and SCRIPT (the save and
# restore modes) and EXPECT_WARNING (the leak check: a
# warning is required instead).
execute_process(
  COMMAND "${JAVA}" -Xcheck:jni -Djava.awt.headless=true
          "-Ddetective.library=${LIBRARY}" "-Ddetective.probe=${PROBE}" "-Ddetective.adUnit=${AD_UNIT}"
          "-Ddetective.eglSurface=${EGL_SURFACE}" "-Ddetective.assets=${ASSETS}"
          "-Ddetective.filesDir=${FILES_DIR}" "-Ddetective.script=${SCRIPT}"
          -cp "${CLASSPATH}" com.detective.game.jvmtest.HostTest "${MODE}"
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  RESULT_VARIABLE rc
  TIMEOUT 120)
set(all "${out}\n${err}")
string(REGEX MATCHALL "(^|\n)WARNING[^\n]*" warnings "${all}")
string(REGEX MATCHALL "(^|\n)[^\n]*(FATAL ERROR in native method|JNI error)[^\n]*" fatal "${all}")
message("${out}")
message("${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the Java host test (${MODE}) failed: exit ${rc}")
endif()
if(fatal)
  message(FATAL_ERROR "JNI errors: ${fatal}")
endif()
if(EXPECT_WARNING)
  if(NOT warnings)
    message(FATAL_ERROR "a local-reference leak went unreported: the JNI check would miss one")
  endif()
elseif(warnings)
  message(FATAL_ERROR "JNI warnings: ${warnings}")
endif()
