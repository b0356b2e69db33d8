# add_present_subdirectories([dir ...])
# Adds each named subdirectory that has a CMakeLists.txt; with no names, every
# immediate subdirectory that has one, in sorted order. Lets areas land one
# at a time without editing their parents.
function(add_present_subdirectories)
  set(dirs ${ARGN})
  if(NOT dirs)
    file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(SORT children)
    set(dirs ${children})
  endif()
  foreach(dir IN LISTS dirs)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
