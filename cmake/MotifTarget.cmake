# Motif as a target that depends on the X toolkit, so that every link line
# names libXm before libXt: Motif's VendorShell must take the place of the
# toolkit's, and the dynamic linker takes the first definition it meets.
# (Listing the library file by path lets CMake place it after libXt when
# several targets name both.)
find_package(Motif REQUIRED)
find_package(X11 REQUIRED)
if(NOT TARGET Motif::Xm)
  add_library(Motif::Xm UNKNOWN IMPORTED GLOBAL)
  set_target_properties(Motif::Xm PROPERTIES
    IMPORTED_LOCATION "${MOTIF_LIBRARIES}"
    INTERFACE_INCLUDE_DIRECTORIES "${MOTIF_INCLUDE_DIR}"
    INTERFACE_LINK_LIBRARIES "X11::Xt;X11::X11")
endif()
