# pip install --no-build-isolation of a fresh copy of the package's sources into TARGET, offline.
#   cmake -DPYTHON=... -DSOURCE=<python/> -DWORK=<copy> -DTARGET=<site-packages> -P PipInstall.cmake
file(REMOVE_RECURSE "${WORK}" "${TARGET}")
file(COPY "${SOURCE}/" DESTINATION "${WORK}" PATTERN "__pycache__" EXCLUDE
    PATTERN "build" EXCLUDE PATTERN "*.egg-info" EXCLUDE)
execute_process(
    COMMAND "${PYTHON}" -m pip install --no-build-isolation --no-deps --no-index
        --disable-pip-version-check --no-warn-script-location --target "${TARGET}" "${WORK}"
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "pip install failed (${result})")
endif()
