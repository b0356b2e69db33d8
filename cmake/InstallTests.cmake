# add_install_test(<name> COMPONENT <component> SOURCE <file> COMPILER <path>
#                  [PKG <module>] [LINK <args...>] [EXPECT_FILES <paths...>]
#                  [EXPECT_SONAME <file>=<soname>])
#
# A CTest test, Install.<name>, that stages the install of one component
# (DESTDIR) and builds and runs SOURCE against it alone
# (tests/support/CheckStagedInstall.cmake). In LINK and EXPECT_FILES,
# {libdir} stands for the staged library folder. Under ORELANE_SANITIZE the
# program gets the sanitizer flags the installed code was built with.
include(GNUInstallDirs)

function(add_install_test name)
  cmake_parse_arguments(I "" "COMPONENT;SOURCE;COMPILER;PKG;EXPECT_SONAME" "LINK;EXPECT_FILES"
                        ${ARGN})
  set(flags)
  if(ORELANE_SANITIZE)
    set(flags -fsanitize=address,undefined -fno-omit-frame-pointer)
  endif()
  add_test(NAME Install.${name}
    COMMAND ${CMAKE_COMMAND}
      -DBUILD_DIR=${PROJECT_BINARY_DIR}
      -DPREFIX=${CMAKE_INSTALL_PREFIX}
      -DLIBDIR=${CMAKE_INSTALL_LIBDIR}
      -DSTAGE=${CMAKE_CURRENT_BINARY_DIR}/stage-${name}
      -DCOMPONENT=${I_COMPONENT}
      -DCOMPILER=${I_COMPILER}
      -DSOURCE=${CMAKE_CURRENT_SOURCE_DIR}/${I_SOURCE}
      -DPKG=${I_PKG}
      "-DFLAGS=${flags}"
      "-DLINK=${I_LINK}"
      "-DEXPECT_FILES=${I_EXPECT_FILES}"
      -DEXPECT_SONAME=${I_EXPECT_SONAME}
      -P ${PROJECT_SOURCE_DIR}/tests/support/CheckStagedInstall.cmake)
  set_tests_properties(Install.${name} PROPERTIES LABELS unit TIMEOUT 120
    ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/support/lsan.supp:print_suppressions=0")
endfunction()
