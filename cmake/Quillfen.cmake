# Project-wide settings that every target takes through quillfen_target().

# Every machine must compute the same pixels: no contraction into fused
# multiply-adds and no fast-math reassociation.
add_compile_options(-ffp-contract=off -fno-fast-math)

# Programs that use only the Qt-free parts of a module (quillfen-cli) do not
# then depend on the Qt libraries at run time.
add_link_options(LINKER:--as-needed)

if(QUILLFEN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()

if(QUILLFEN_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# Every library is instrumented for coverage-guided fuzzing; only the fuzz
# programs link libFuzzer's main.
if(QUILLFEN_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()

# Warnings stay private to each target so that users of a library do not
# inherit them.
function(quillfen_target target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wold-style-cast -Wdouble-promotion)
endfunction()

# A module library: quillfen_<name> with the alias quillfen::<name>.
function(quillfen_library name)
  add_library(quillfen_${name} STATIC ${ARGN})
  add_library(quillfen::${name} ALIAS quillfen_${name})
  target_include_directories(quillfen_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  quillfen_target(quillfen_${name})
endfunction()

# quillfen_window_resource(<target> <text file> <name>): compiles a window
# resource's text form at build time and links it into <target> as
# quillfen::resources::<name> (a std::string_view over the component stream).
function(quillfen_window_resource target text name)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${name}Resource.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND quillfen-rescomp compile ${CMAKE_CURRENT_SOURCE_DIR}/${text} ${output} ${name}
    DEPENDS quillfen-rescomp ${CMAKE_CURRENT_SOURCE_DIR}/${text}
    COMMENT "Compiling window resource ${text}")
  target_sources(${target} PRIVATE ${output})
endfunction()

# quillfen_man_page(<page> <section>): installs a manual page kept as roff
# source beside the CMakeLists, with its version filled in and compressed as
# Debian's manual pages are (gzip -n: the same bytes on every build).
function(quillfen_man_page page section)
  set(roff ${CMAKE_CURRENT_BINARY_DIR}/${page}.${section})
  configure_file(${page}.${section} ${roff} @ONLY)
  add_custom_command(
    OUTPUT ${roff}.gz
    COMMAND gzip -9nc ${roff} > ${roff}.gz
    DEPENDS ${roff}
    COMMENT "Compressing manual page ${page}(${section})")
  add_custom_target(${page}-man-page ALL DEPENDS ${roff}.gz)
  include(GNUInstallDirs)
  install(FILES ${roff}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endfunction()
