# The translations: each po/LANG.po compiled to locale/LANG/LC_MESSAGES/
# velquor.mo in the build folder, beside the game, where the game looks first
# (so a build tree runs translated); installed to share/locale, where the
# game finds them from its data (share/games/velquor/../../locale).
find_program(VELQUOR_MSGFMT msgfmt REQUIRED)
file(GLOB VELQUOR_PO_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/po/*.po)
set(VELQUOR_LOCALE_BUILD_DIR ${CMAKE_BINARY_DIR}/locale)
set(VELQUOR_MO_FILES)
foreach(po ${VELQUOR_PO_FILES})
  get_filename_component(lang ${po} NAME_WE)
  set(mo ${VELQUOR_LOCALE_BUILD_DIR}/${lang}/LC_MESSAGES/velquor.mo)
  add_custom_command(OUTPUT ${mo}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${VELQUOR_LOCALE_BUILD_DIR}/${lang}/LC_MESSAGES
                     COMMAND ${VELQUOR_MSGFMT} --check -o ${mo} ${po}
                     DEPENDS ${po} VERBATIM)
  list(APPEND VELQUOR_MO_FILES ${mo})
  install(FILES ${mo} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${lang}/LC_MESSAGES)
endforeach()
add_custom_target(velquor_translations ALL DEPENDS ${VELQUOR_MO_FILES})
# The game finds the catalogues beside itself in the build folder, wherever
# its target is declared; building the game alone builds them too.
set_target_properties(velquor PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
add_dependencies(velquor velquor_translations)
if(TARGET velquor_test_support)
  target_compile_definitions(velquor_test_support PUBLIC VELQUOR_LOCALE_DIR="${VELQUOR_LOCALE_BUILD_DIR}")
  add_dependencies(velquor_test_support velquor_translations)
endif()
