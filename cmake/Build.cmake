# Compiler settings shared by every target.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE RelWithDebInfo)
endif()

# SANITIZE: ON for AddressSanitizer and UndefinedBehaviorSanitizer, "thread" for ThreadSanitizer.
set(SANITIZE OFF CACHE STRING "OFF, ON (address and undefined behaviour) or thread")
option(FUZZ "Build the fuzz targets with libFuzzer (clang only)" OFF)

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)

add_compile_options(-Wall -Wextra)

if(SANITIZE STREQUAL "thread")
  set(SANITIZER_FLAGS -fsanitize=thread -fno-omit-frame-pointer)
  add_compile_options(${SANITIZER_FLAGS})
  add_link_options(${SANITIZER_FLAGS})
elseif(SANITIZE)
  # vptr checks are off: typeinfo of classes inside hidden-visibility modules is not shared.
  set(SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize=vptr -fno-sanitize-recover=all
      -fno-omit-frame-pointer)
  add_compile_options(${SANITIZER_FLAGS})
  add_link_options(${SANITIZER_FLAGS})
  # Modules link the sanitizer runtime too (--no-undefined); clang links it only into programs
  # unless it is the shared runtime, which the programs then find by their run path. The runtime
  # must be the first library loaded: the driver would name the C++ library before it for
  # libFuzzer, so the C++ library is named at the end of the link line instead.
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libclang_rt.asan-x86_64.so
      OUTPUT_VARIABLE SANITIZER_RUNTIME OUTPUT_STRIP_TRAILING_WHITESPACE)
    get_filename_component(SANITIZER_RUNTIME_DIR ${SANITIZER_RUNTIME} DIRECTORY)
    add_link_options(-shared-libsan -nostdlib++ -Wl,-rpath,${SANITIZER_RUNTIME_DIR})
    set(CMAKE_CXX_STANDARD_LIBRARIES "${CMAKE_CXX_STANDARD_LIBRARIES} -lstdc++")
  endif()
endif()

if(FUZZ)
  # Every library is instrumented, so the fuzzer sees coverage of the code a harness calls, not
  # only of the harness; the sanitizer runtime gives the hooks to programs without libFuzzer.
  if(NOT SANITIZE OR NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "FUZZ=ON needs clang and SANITIZE=ON (make fuzz)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
include(GoogleTest)
