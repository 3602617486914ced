# Project-wide settings that every target takes through quillfen_target().

# Every machine must compute the same pixels: no contraction into fused
# multiply-adds and no fast-math reassociation.
add_compile_options(-ffp-contract=off -fno-fast-math)

if(QUILLFEN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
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
