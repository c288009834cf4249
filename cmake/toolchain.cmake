# The compiler, its flags, and what keeps builds fast: ccache, mold, thin archives and precompiled headers.

if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR CMAKE_CXX_COMPILER_VERSION VERSION_LESS 19)
  message(FATAL_ERROR "Nectra needs clang 19 or later (g++ 12 destroys temporaries twice in co_yield expressions). "
                      "Run scripts/setup, then configure with a preset: cmake --preset release")
endif()

set(nectra_flags -std=c++20 -fPIE -pthread -D_GLIBCXX_ASSERTIONS -DGLM_FORCE_CTOR_INIT ${NECTRA_FLAGS})
add_compile_options(${nectra_flags} -Wall -Wextra -Wno-missing-field-initializers -Werror)
# This standard library's stable_sort calls a function that it has itself deprecated.
add_compile_options(-Wno-deprecated-declarations)
add_link_options(-pthread -fuse-ld=mold -Wl,--gc-sections,--as-needed ${NECTRA_FLAGS})
set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_FINISH "")

# Paths are hashed relative to the checkout, so that all checkouts share one cache. A header written while a file that
# includes it compiles keeps that object out of the cache, since its headers may not be the ones it was compiled with.
find_program(CCACHE ccache)
if(CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
      CCACHE_SLOPPINESS=pch_defines,time_macros ${CCACHE})
endif()

# nectra_precompiled_header(<name> <system header>...)
# CMake's own precompiled headers hold the path of the build folder, which would defeat the shared cache. These are
# made of system headers alone, so their bytes are the same in every checkout.
function(nectra_precompiled_header name)
  list(TRANSFORM ARGN PREPEND "-include;" OUTPUT_VARIABLE includes)
  add_custom_command(
    OUTPUT ${name}.pch
    COMMAND ${CMAKE_CXX_COMPILER} ${nectra_flags} -fpch-instantiate-templates -Xclang -fno-pch-timestamp ${includes}
            -x c++-header /usr/include/stdc-predef.h -MD -MF ${CMAKE_BINARY_DIR}/${name}.d
            -o ${CMAKE_BINARY_DIR}/${name}.pch
    DEPFILE ${CMAKE_BINARY_DIR}/${name}.d
    WORKING_DIRECTORY /
    COMMENT "Precompiling the ${name} headers")
  add_custom_target(${name}_pch DEPENDS ${name}.pch)
endfunction()

function(nectra_use_precompiled_header target name)
  target_compile_options(${target} PRIVATE "SHELL:-include-pch ${name}.pch")
  add_dependencies(${target} ${name}_pch)
endfunction()

set(standard_headers algorithm any array atomic chrono cmath condition_variable coroutine deque filesystem functional
    map memory mutex optional ranges set span string string_view thread typeindex unordered_map unordered_set variant
    vector boost/describe/enum.hpp boost/describe/enumerators.hpp boost/mp11/algorithm.hpp fmt/core.h glm/glm.hpp
    glm/gtc/quaternion.hpp)
nectra_precompiled_header(standard ${standard_headers})
nectra_precompiled_header(testing ${standard_headers} gtest/gtest.h gmock/gmock.h)
