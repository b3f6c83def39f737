# Run by CPack on the staged package: the program goes from usr/bin to usr/games (Debian's place
# for games) and usr/bin keeps a relative link to it. The program finds its assets from its own
# resolved location, so /usr/games/pellora reads /usr/share/pellora either way.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/pellora")
if(NOT staged)
  # No nested folder when CPack stages without a package directory.
  set(staged "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/pellora")
endif()
foreach(program ${staged})
  get_filename_component(bin ${program} DIRECTORY)
  get_filename_component(prefix ${bin} DIRECTORY)
  file(MAKE_DIRECTORY ${prefix}/games)
  file(RENAME ${program} ${prefix}/games/pellora)
  file(CREATE_LINK ../games/pellora ${program} SYMBOLIC)
endforeach()
