# The Debian package (scripts/package runs cpack -G DEB in build/): the two
# programs stripped, their run-time libraries found by dpkg-shlibdeps, and
# the files a Debian package must carry.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillfen)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Seed 1e41b86e maintainers <maintainers@users.noreply.c-seed-1e41b86e.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "resize PNG images for the Android screen densities")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Give it one PNG image, the width the image should have on a screen (in
inches, centimeters or dp) and an Android project: it works out the image's
pixel size at each screen density, from ldpi to xxxhdpi, resamples the image
with its transparency to each size and writes each copy into the project's
drawable or mipmap density folders.

The package holds the window (quillfen) and the command quillfen-cli, which
makes the same copies for many sources at once, for scripts and build
pipelines.")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded when the first SVG is read, not linked, so dpkg-shlibdeps cannot see
# it; 2.52 gives the intrinsic size in pixels. Likewise libjpeg and libwebp,
# loaded when a run first reads JPEG or reads or writes WebP. Merged with
# what it finds.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "librsvg2-2 (>= 2.52), libjpeg62-turbo (>= 1:1.3.1), libwebp7 (>= 1.2.4), libwebpdemux2 (>= 1.2.4)")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The same modes whatever the packager's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# A native package's changelog and its copyright file.
include(GNUInstallDirs)
set(docdir ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME})
execute_process(COMMAND date -R -u -d ${QUILLFEN_RELEASE_DATE}
                OUTPUT_VARIABLE QUILLFEN_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
set(changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog)
configure_file(cmake/package/changelog.in ${changelog} @ONLY)
add_custom_command(
  OUTPUT ${changelog}.gz
  COMMAND gzip -9nc ${changelog} > ${changelog}.gz
  DEPENDS ${changelog})
add_custom_target(package-changelog ALL DEPENDS ${changelog}.gz)
install(FILES ${changelog}.gz cmake/package/copyright DESTINATION ${docdir})

include(CPack)
