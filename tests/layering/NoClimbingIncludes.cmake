# Fails when a source of src/, harness/, tests/, tools/ or bench/ includes a
# file by a path that starts by leaving its folder ("../"), which would reach
# a header past the floors' include folders.
set(offenders)
foreach(folder src harness tests tools bench)
  file(GLOB_RECURSE sources ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  foreach(source ${sources})
    file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]\\.\\./")
    if(lines)
      file(RELATIVE_PATH shown ${ROOT} ${source})
      list(APPEND offenders "${shown}: ${lines}")
    endif()
  endforeach()
endforeach()
if(offenders)
  list(JOIN offenders "\n  " text)
  message(FATAL_ERROR "includes that climb out of their folder:\n  ${text}")
endif()
