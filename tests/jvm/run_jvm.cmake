# Runs the Java host test in a JVM with -Xcheck:jni and fails on any JNI
# warning. Variables: JAVA, CLASSPATH, LIBRARY, PROBE, AD_UNIT, MODE,
# EGL_SURFACE and ASSETS (the gl and android modes), ASSET_DOUBLE (the
# android mode), FILES_DIR and SCRIPT (the save, restore and android modes),
# EXPECT_WARNING (the leak check: a warning is required instead), and
# EXPECT_STDERR and FORBID_STDERR (regular expressions stderr must match, and
# must not).
execute_process(
  COMMAND "${JAVA}" -Xcheck:jni -Djava.awt.headless=true
          "-Ddetective.library=${LIBRARY}" "-Ddetective.probe=${PROBE}" "-Ddetective.adUnit=${AD_UNIT}"
          "-Ddetective.eglSurface=${EGL_SURFACE}" "-Ddetective.assets=${ASSETS}"
          "-Ddetective.filesDir=${FILES_DIR}" "-Ddetective.script=${SCRIPT}"
          "-Ddetective.assetDouble=${ASSET_DOUBLE}"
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
if(EXPECT_STDERR AND NOT err MATCHES "${EXPECT_STDERR}")
  message(FATAL_ERROR "stderr has no line like: ${EXPECT_STDERR}")
endif()
if(FORBID_STDERR AND err MATCHES "${FORBID_STDERR}")
  string(REGEX MATCH "[^\n]*(${FORBID_STDERR})[^\n]*" line "${err}")
  message(FATAL_ERROR "stderr says what it must not: ${line}")
endif()
if(EXPECT_WARNING)
  if(NOT warnings)
    message(FATAL_ERROR "a local-reference leak went unreported: the JNI check would miss one")
  endif()
elseif(warnings)
  message(FATAL_ERROR "JNI warnings: ${warnings}")
endif()
