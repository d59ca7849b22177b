# Run by CPack on the staged package: the Debian package uses Debian's own
# DejaVu fonts (fonts-dejavu-core) by path instead of shipping them twice, as
# a build with VELQUOR_SYSTEM_FONTS does. An installation by cmake --install
# keeps its own copies unless built with that option.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(data ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/share/games/velquor)
if(NOT EXISTS ${data}/config/fonts.xml)
  message(FATAL_ERROR "No config/fonts.xml in ${data}")
endif()
file(REMOVE_RECURSE ${data}/fonts)
file(COPY_FILE ${CPACK_VELQUOR_SYSTEM_FONTS_XML} ${data}/config/fonts.xml)
