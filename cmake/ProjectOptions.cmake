# Compiler flags shared by every target of the project.

add_compile_options(-Wall -Wextra)

if(ORELANE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Headers are included from the project root ("lib/dv/misc/DvBase.h",
# "platform/base/ByteOrder.h") so a reader sees where a name lives.
include_directories(${PROJECT_SOURCE_DIR})
