cmake_minimum_required(VERSION 3.25)
# cmake -DBUILD_DIR=... -DPREFIX=... -DLIBDIR=... -DSTAGE=... -DCOMPONENT=...
#       -DCOMPILER=... -DSOURCE=...
#       [-DPKG=<pkg-config module>] [-DFLAGS="<flags;...>"] [-DLINK="<args;...>"]
#       [-DEXPECT_FILES="<path;...>"] [-DEXPECT_SONAME=<file>=<soname>] -P CheckStagedInstall.cmake
# (in LINK and EXPECT_FILES, {libdir} stands for the staged library folder)
#
# Installs one component into a fresh staging folder (DESTDIR), then builds
# SOURCE the way a programmer outside this tree would: only the staged
# headers and files, found through pkg-config (with the staging folder as its
# sysroot) or named in LINK, and runs it with
# the staged libraries. Fails on the first step that does not work.
file(REMOVE_RECURSE ${STAGE})
set(ENV{DESTDIR} ${STAGE})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --component ${COMPONENT}
  RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "installing component ${COMPONENT} failed")
endif()
unset(ENV{DESTDIR})

set(root ${STAGE}${PREFIX})
set(libdir ${root}/${LIBDIR})

foreach(file IN LISTS EXPECT_FILES)
  string(REPLACE "{libdir}" "${libdir}" file "${file}")
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "the install has no ${file}")
  endif()
endforeach()
if(EXPECT_SONAME)
  # EXPECT_SONAME: "<library file>=<soname>"
  string(REGEX MATCH "^([^=]*)=(.*)$" _ "${EXPECT_SONAME}")
  set(soname ${CMAKE_MATCH_2})
  execute_process(COMMAND readelf -d ${libdir}/${CMAKE_MATCH_1} OUTPUT_VARIABLE dyn)
  if(NOT dyn MATCHES "SONAME\\)[^\n]*\\[${soname}\\]")
    message(FATAL_ERROR "the installed library's soname is not ${soname}:\n${dyn}")
  endif()
endif()

set(args)
if(NOT PKG)
  # Where the compiler looks by itself for a system-wide install.
  list(APPEND args -I${root}/include)
endif()
if(PKG)
  set(ENV{PKG_CONFIG_SYSROOT_DIR} ${STAGE})
  set(ENV{PKG_CONFIG_LIBDIR} ${libdir}/pkgconfig)
  execute_process(COMMAND pkg-config --cflags --libs ${PKG}
    RESULT_VARIABLE rc OUTPUT_VARIABLE pc OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "pkg-config does not know the installed ${PKG}")
  endif()
  separate_arguments(pc UNIX_COMMAND "${pc}")
  list(APPEND args ${pc})
endif()
foreach(item IN LISTS LINK)
  if(item MATCHES "^-")
    list(APPEND args ${item})
  else()
    string(REPLACE "{libdir}" "${libdir}" item "${item}")
    list(APPEND args ${item})
  endif()
endforeach()

set(program ${STAGE}/user)
execute_process(COMMAND ${COMPILER} ${FLAGS} ${SOURCE} ${args} -o ${program}
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "building against the install failed:\n${err}")
endif()
set(ENV{LD_LIBRARY_PATH} ${libdir})
execute_process(COMMAND ${program} WORKING_DIRECTORY ${STAGE}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the program built against the install failed (${rc}):\n${out}${err}")
endif()
message(STATUS "${out}")
