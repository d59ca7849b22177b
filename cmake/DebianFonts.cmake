# Run by CPack on the staged package: the Debian package uses Debian's own
# copies of the DejaVu fonts (fonts-dejavu-core) instead of shipping them twice.
# An installation by cmake --install keeps its own copies.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(fonts ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/share/games/velquor/fonts)
foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
  if(NOT EXISTS ${fonts}/${font})
    message(FATAL_ERROR "No ${font} in ${fonts}")
  endif()
  file(REMOVE ${fonts}/${font})
  # Relative, as Debian wants links within /usr.
  file(CREATE_LINK ../../../fonts/truetype/dejavu/${font} ${fonts}/${font} SYMBOLIC)
endforeach()
