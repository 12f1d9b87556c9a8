# Run by CPack on the staged installation before it makes the package: a package without its man
# pages (a build without pandoc) or without its copyright file in Debian's machine-readable
# format is refused instead of made incomplete.
file(GLOB_RECURSE staged_pages RELATIVE "${CPACK_TEMPORARY_INSTALL_DIRECTORY}"
     "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.gz")
foreach(entry IN LISTS CPACK_DOTVEIL_MAN_PAGES)
  separate_arguments(entry)
  list(GET entry 0 page)
  list(GET entry 1 section)
  set(pages ${staged_pages})
  list(FILTER pages INCLUDE REGEX "/man${section}/${page}\\.${section}\\.gz$")
  if(NOT pages)
    message(FATAL_ERROR "the package would lack the man page ${page}(${section}): install pandoc "
                        "and configure the build again")
  endif()
endforeach()

file(GLOB_RECURSE staged_copyright "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/doc/dotveil/copyright")
if(NOT staged_copyright)
  message(FATAL_ERROR "the package would lack its copyright file share/doc/dotveil/copyright")
endif()
list(GET staged_copyright 0 copyright_file)
file(STRINGS "${copyright_file}" copyright_format LIMIT_COUNT 1)
if(NOT copyright_format MATCHES "^Format: https://www\\.debian\\.org/doc/packaging-manuals/copyright-format/1\\.0/$")
  message(FATAL_ERROR "${copyright_file} is not in Debian's machine-readable copyright format 1.0")
endif()
