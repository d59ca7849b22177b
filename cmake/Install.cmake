# Installation and the Debian package. The game goes to games/ under the
# prefix (Debian's place for games), its data to share/games/velquor/; the
# game finds the data from its own folder, so the tree may be unpacked under
# any prefix.
include(GNUInstallDirs)

set(VELQUOR_INSTALL_GAMEDIR games)
set(VELQUOR_INSTALL_DATADIR ${CMAKE_INSTALL_DATAROOTDIR}/games/velquor)
set(VELQUOR_DIST ${CMAKE_SOURCE_DIR}/dist)

install(TARGETS velquor RUNTIME DESTINATION ${VELQUOR_INSTALL_GAMEDIR})
# Relocations read-only before the game starts, as Debian builds its programs.
target_link_options(velquor PRIVATE -Wl,-z,relro,-z,now)

# The system's DejaVu fonts instead of copies: config/fonts.xml then names
# them by their path (a distribution ships each font once; the game says
# which font file is missing if one is). CPack's DEB always does so.
option(VELQUOR_SYSTEM_FONTS "Use the system's DejaVu fonts by path instead of installing copies" OFF)
set(VELQUOR_SYSTEM_FONT_DIR /usr/share/fonts/truetype/dejavu CACHE PATH "Folder of the system's DejaVu fonts")
set(VELQUOR_FONTS_XML ${CMAKE_SOURCE_DIR}/data/config/fonts.xml)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VELQUOR_FONTS_XML})
file(READ ${VELQUOR_FONTS_XML} velquor_fonts)
string(REGEX MATCHALL "file=\"fonts/[^\"]+\"" velquor_font_files "${velquor_fonts}")
list(REMOVE_DUPLICATES velquor_font_files)
foreach(entry ${velquor_font_files})
  string(REGEX REPLACE "file=\"fonts/([^\"]+)\"" "\\1" font "${entry}")
  if(VELQUOR_SYSTEM_FONTS AND NOT EXISTS ${VELQUOR_SYSTEM_FONT_DIR}/${font})
    message(FATAL_ERROR "VELQUOR_SYSTEM_FONTS: there is no ${VELQUOR_SYSTEM_FONT_DIR}/${font} "
                        "(install fonts-dejavu-core, or set VELQUOR_SYSTEM_FONT_DIR)")
  endif()
endforeach()
string(REPLACE "file=\"fonts/" "file=\"${VELQUOR_SYSTEM_FONT_DIR}/" velquor_fonts "${velquor_fonts}")
set(VELQUOR_SYSTEM_FONTS_XML ${CMAKE_BINARY_DIR}/dist/system-fonts/fonts.xml)
file(CONFIGURE OUTPUT ${VELQUOR_SYSTEM_FONTS_XML} CONTENT "${velquor_fonts}" @ONLY)

# The shipped data, and only that: a checkout's data/ may also hold the
# player's own files (settings, recovery copies).
foreach(sub textures sounds)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/${sub} DESTINATION ${VELQUOR_INSTALL_DATADIR})
endforeach()
if(VELQUOR_SYSTEM_FONTS)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/config DESTINATION ${VELQUOR_INSTALL_DATADIR}
          PATTERN fonts.xml EXCLUDE)
  install(FILES ${VELQUOR_SYSTEM_FONTS_XML} DESTINATION ${VELQUOR_INSTALL_DATADIR}/config)
else()
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/config ${CMAKE_SOURCE_DIR}/data/fonts
          DESTINATION ${VELQUOR_INSTALL_DATADIR})
endif()
# Each level file and its scene (backdrop, music, signs) beside it.
file(GLOB VELQUOR_SHIPPED_LEVELS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/levels/Level*.txt
  ${CMAKE_SOURCE_DIR}/data/levels/Level*.scene)
install(FILES ${VELQUOR_SHIPPED_LEVELS} DESTINATION ${VELQUOR_INSTALL_DATADIR}/levels)
install(FILES ${CMAKE_SOURCE_DIR}/data/LICENSE DESTINATION ${VELQUOR_INSTALL_DATADIR})
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${VELQUOR_INSTALL_DATADIR} RENAME LICENSE-code)

# Desktop integration.
install(FILES ${VELQUOR_DIST}/org.velquor.velquor.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
configure_file(${VELQUOR_DIST}/org.velquor.velquor.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/dist/org.velquor.velquor.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/dist/org.velquor.velquor.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${VELQUOR_DIST}/icons/velquor-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps RENAME velquor.png)
endforeach()
install(FILES ${VELQUOR_DIST}/icons/velquor.svg DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps)

# The manual page and the changelog, compressed as Debian wants them.
configure_file(${VELQUOR_DIST}/velquor.6 ${CMAKE_BINARY_DIR}/dist/velquor.6 @ONLY)
find_program(VELQUOR_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/dist/velquor.6.gz ${CMAKE_BINARY_DIR}/dist/changelog.gz
                   COMMAND ${VELQUOR_GZIP} -9nc ${CMAKE_BINARY_DIR}/dist/velquor.6 > ${CMAKE_BINARY_DIR}/dist/velquor.6.gz
                   COMMAND ${VELQUOR_GZIP} -9nc ${VELQUOR_DIST}/changelog > ${CMAKE_BINARY_DIR}/dist/changelog.gz
                   DEPENDS ${CMAKE_BINARY_DIR}/dist/velquor.6 ${VELQUOR_DIST}/changelog VERBATIM)
add_custom_target(velquor_dist ALL DEPENDS ${CMAKE_BINARY_DIR}/dist/velquor.6.gz ${CMAKE_BINARY_DIR}/dist/changelog.gz)
# Building the game alone (scripts/run) makes every input of the install too.
add_dependencies(velquor velquor_dist)
install(FILES ${CMAKE_BINARY_DIR}/dist/velquor.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${VELQUOR_DIST}/copyright ${CMAKE_BINARY_DIR}/dist/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/velquor)

if(TARGET tests_install)
  add_dependencies(tests_install velquor_dist)
  if(VELQUOR_SYSTEM_FONTS)
    set(system_fonts true)
  else()
    set(system_fonts false)
  endif()
  target_compile_definitions(tests_install PRIVATE VELQUOR_CMAKE_COMMAND="${CMAKE_COMMAND}"
                                                   VELQUOR_BUILD_DIR="${CMAKE_BINARY_DIR}"
                                                   VELQUOR_SYSTEM_FONTS=${system_fonts})
endif()

# cpack -G DEB: velquor_<version>_<arch>.deb with the library dependencies
# worked out by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME velquor)
set(CPACK_PACKAGE_VENDOR "The Velquor developers")
set(CPACK_PACKAGE_CONTACT "The Velquor developers <velquor@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "side-scrolling action game about a brain slug")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "You are a brain slug that leaps onto civilians, takes over their bodies and
the weapons their shirts stand for, and fights hostile agents and a boss
through three levels. A mouse-driven level editor edits every level;
the player's edits are kept in ~/.local/share/velquor.")
set(CPACK_PACKAGE_FILE_NAME velquor)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/DebianFonts.cmake)
set(CPACK_VELQUOR_SYSTEM_FONTS_XML ${VELQUOR_SYSTEM_FONTS_XML})
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                                WORLD_READ WORLD_EXECUTE)
set(CPACK_GENERATOR DEB)
include(CPack)
