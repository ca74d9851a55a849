# Instrumented builds, each in a build directory of its own.
#   PIXARTA_SANITIZE: AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer over the
#     program and its tests; any report ends the process with an error, so the test fails.
#   PIXARTA_FUZZ: the fuzz targets under tests/fuzz, with libFuzzer (clang only); the code under
#     test gets coverage instrumentation so that the fuzzer can find its way into it.
option(PIXARTA_SANITIZE "Build with ASan, UBSan and LSan" OFF)
option(PIXARTA_FUZZ "Build the libFuzzer targets (clang)" OFF)

set(pixarta_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all
    -fno-omit-frame-pointer)

if(PIXARTA_SANITIZE)
  add_compile_options(${pixarta_sanitizers})
  add_link_options(-fsanitize=address,undefined)
endif()

if(PIXARTA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "PIXARTA_FUZZ needs clang: -DCMAKE_CXX_COMPILER=clang++")
  endif()
  add_compile_options(${pixarta_sanitizers} -fsanitize=fuzzer-no-link)
  add_link_options(-fsanitize=address,undefined)
endif()
