# Run by CPack on the staged installation before it makes the package: a package without its man
# pages (a build without pandoc) is refused instead of made incomplete.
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
