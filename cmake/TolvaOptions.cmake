# Compiler flags shared by the library, its tests, benchmarks and fuzzers.
set(TOLVA_WARNINGS -Wall -Wextra)

if(TOLVA_SANITIZE AND TOLVA_TSAN)
  message(FATAL_ERROR "TOLVA_SANITIZE and TOLVA_TSAN cannot be combined")
endif()
if(TOLVA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(TOLVA_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
if(TOLVA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TOLVA_FUZZ needs clang (CC=clang-14 CXX=clang++-14)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# GCC marks inline and template statics STB_GNU_UNIQUE, which keeps a shared
# object loaded after its last dlclose; clang never does.
set(TOLVA_NO_GNU_UNIQUE "")
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(TOLVA_NO_GNU_UNIQUE -fno-gnu-unique)
endif()

function(tolva_apply_warnings target)
  target_compile_options(${target} PRIVATE ${TOLVA_WARNINGS})
endfunction()
