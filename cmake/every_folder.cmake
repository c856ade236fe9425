# add_every_folder(): adds each folder below the current one that has a
# CMakeLists.txt of its own, in name order (the hosts, the areas of tests and
# of benchmarks: one more is one more folder).
function(add_every_folder)
  file(GLOB folders LIST_DIRECTORIES true "${CMAKE_CURRENT_SOURCE_DIR}/*")
  list(SORT folders)
  foreach(folder ${folders})
    if(IS_DIRECTORY "${folder}" AND EXISTS "${folder}/CMakeLists.txt")
      add_subdirectory("${folder}")
    endif()
  endforeach()
endfunction()
