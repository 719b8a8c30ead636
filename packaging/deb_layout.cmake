# Run by CPack on the staged files before the package is made: Debian wants the manual
# pages and the changelog compressed (gzip -9n, so the package is reproducible) and a
# copyright file beside the README. A game's program lives in /usr/games; a link in
# /usr/bin keeps it on the path of root and of every shell.
set(root "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(doc "${root}/share/doc/${CPACK_PACKAGE_NAME}")

function(compress file)
  execute_process(COMMAND gzip -9nf "${file}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot compress ${file}")
  endif()
endfunction()

file(GLOB pages "${root}/share/man/man*/*")
foreach(page ${pages})
  if(NOT page MATCHES "\\.gz$")
    compress("${page}")
  endif()
endforeach()

file(COPY "${CMAKE_CURRENT_LIST_DIR}/copyright" DESTINATION "${doc}")
configure_file("${CMAKE_CURRENT_LIST_DIR}/changelog.in" "${doc}/changelog" @ONLY)
compress("${doc}/changelog")

file(MAKE_DIRECTORY "${root}/games")
file(RENAME "${root}/bin/${CPACK_PACKAGE_NAME}" "${root}/games/${CPACK_PACKAGE_NAME}")
file(CREATE_LINK "../games/${CPACK_PACKAGE_NAME}" "${root}/bin/${CPACK_PACKAGE_NAME}" SYMBOLIC)
