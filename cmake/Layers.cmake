# The build knows the floors. Each library's headers are reached through an
# include folder of its own in the build tree, holding one link named after
# the library's folder (build/include/world/world -> src/world). A library
# adds its own include folder and gets those of the libraries it links, so a
# source sees the headers of its floor and of the floors below and no others:
# an include that runs up a floor, or from the tests into the tools, names a
# header the compiler cannot find.
function(velquor_expose target name source_dir)
  set(root ${CMAKE_BINARY_DIR}/include/${name})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${source_dir} ${root}/${name} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
endfunction()
