# Install rules: the program in bin/, its assets in share/pellora (the program finds them from
# its own folder, so any prefix and DESTDIR staging work), and what a desktop needs to show the
# game: a desktop entry, hicolor icons, AppStream metainfo and a section-6 man page.
include(GNUInstallDirs)

# Everything the program reads at run time lives below this folder of the prefix.
set(PELLORA_DATA_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/pellora)
# Where the project's web pages would be; the metainfo's screenshots are named below it.
set(PELLORA_HOMEPAGE "https://pellora.example" CACHE STRING "Web home of the game (metainfo and package)")

# Folders 755 and data files 644 whatever the umask and the checkout's modes.
set(PELLORA_DIR_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(PELLORA_FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${PELLORA_DIR_PERMISSIONS})

install(TARGETS pellora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The network module, where the installed program looks for it (HttpModule). Not executable, as
# Debian wants shared objects, and out of the linker's own folders (no ldconfig).
install(TARGETS pellora_http LIBRARY DESTINATION ${PELLORA_MODULE_INSTALL_DIR} PERMISSIONS ${PELLORA_FILE_PERMISSIONS})
install(DIRECTORY assets/ DESTINATION ${PELLORA_DATA_INSTALL_DIR}
  FILE_PERMISSIONS ${PELLORA_FILE_PERMISSIONS} DIRECTORY_PERMISSIONS ${PELLORA_DIR_PERMISSIONS})
# Assets made at build time go beside them: the compiled message catalogs (PELLORA_LOCALE_DIR,
# target pellora_catalogs) as share/pellora/locale, where the installed program looks for them.
install(DIRECTORY ${PELLORA_LOCALE_DIR}/ DESTINATION ${PELLORA_DATA_INSTALL_DIR}/locale
  FILE_PERMISSIONS ${PELLORA_FILE_PERMISSIONS} DIRECTORY_PERMISSIONS ${PELLORA_DIR_PERMISSIONS})
# The first start's art, rasterised at build time (target pellora_sprite_seed) as
# share/pellora/sprite-seed.
install(DIRECTORY ${PELLORA_SPRITE_SEED_DIR}/ DESTINATION ${PELLORA_DATA_INSTALL_DIR}/sprite-seed
  FILE_PERMISSIONS ${PELLORA_FILE_PERMISSIONS} DIRECTORY_PERMISSIONS ${PELLORA_DIR_PERMISSIONS}
  FILES_MATCHING PATTERN "*.pixels")

# The files of the desktop integration, some made at build time (target pellora_data).
set(PELLORA_DATA_OUT ${CMAKE_BINARY_DIR}/data)
set(PELLORA_ICON_SVG ${CMAKE_SOURCE_DIR}/data/${PELLORA_APP_ID}.svg)
set(PELLORA_METAINFO ${PELLORA_DATA_OUT}/${PELLORA_APP_ID}.metainfo.xml)
set(PELLORA_DESKTOP ${PELLORA_DATA_OUT}/${PELLORA_APP_ID}.desktop)
# The metainfo's template with the project's values; gettext finds its rules by the file's name.
set(PELLORA_METAINFO_TEMPLATE ${PELLORA_DATA_OUT}/template/${PELLORA_APP_ID}.metainfo.xml)
configure_file(data/${PELLORA_APP_ID}.metainfo.xml.in ${PELLORA_METAINFO_TEMPLATE} @ONLY)
configure_file(data/pellora.6.in ${PELLORA_DATA_OUT}/pellora.6 @ONLY)

find_program(PELLORA_RSVG_CONVERT rsvg-convert)
if(NOT PELLORA_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert (Debian package librsvg2-bin) renders the icons; scripts/deps installs it")
endif()
set(PELLORA_DATA_FILES)
foreach(size 16 22 24 32 48 64 128 256 512)
  set(png ${PELLORA_DATA_OUT}/icons/${size}x${size}/${PELLORA_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PELLORA_DATA_OUT}/icons/${size}x${size}
    COMMAND ${PELLORA_RSVG_CONVERT} --width ${size} --height ${size} --format png --output ${png} ${PELLORA_ICON_SVG}
    DEPENDS ${PELLORA_ICON_SVG} VERBATIM)
  list(APPEND PELLORA_DATA_FILES ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    PERMISSIONS ${PELLORA_FILE_PERMISSIONS})
endforeach()

# Man pages and the changelog are installed compressed, without a time stamp in the gzip header so
# the same sources give the same package.
foreach(file ${PELLORA_DATA_OUT}/pellora.6 ${CMAKE_SOURCE_DIR}/data/changelog)
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${PELLORA_DATA_OUT}/${name}.gz
    COMMAND sh -c "gzip -9 -n -c \"$1\" > \"$2\"" sh ${file} ${PELLORA_DATA_OUT}/${name}.gz
    DEPENDS ${file} VERBATIM)
  list(APPEND PELLORA_DATA_FILES ${PELLORA_DATA_OUT}/${name}.gz)
endforeach()
# The desktop entry's and the metainfo's translations come from the interface's catalogs (po/), so
# each text is translated in one place: msgfmt writes Name[zh_CN], <summary xml:lang="zh_CN"> and
# the rest from po/zh.po. The catalogs' language "zh" is Simplified Chinese, zh_CN to a desktop.
add_custom_command(OUTPUT ${PELLORA_DESKTOP}
  COMMAND ${MSGFMT} --desktop --template=${CMAKE_SOURCE_DIR}/data/${PELLORA_APP_ID}.desktop.in -l zh_CN
    -o ${PELLORA_DESKTOP} ${CMAKE_SOURCE_DIR}/po/zh.po
  DEPENDS ${CMAKE_SOURCE_DIR}/data/${PELLORA_APP_ID}.desktop.in ${CMAKE_SOURCE_DIR}/po/zh.po VERBATIM)
add_custom_command(OUTPUT ${PELLORA_METAINFO}
  COMMAND ${MSGFMT} --xml --template=${PELLORA_METAINFO_TEMPLATE} -l zh_CN -o ${PELLORA_METAINFO}
    ${CMAKE_SOURCE_DIR}/po/zh.po
  DEPENDS ${PELLORA_METAINFO_TEMPLATE} ${CMAKE_SOURCE_DIR}/po/zh.po VERBATIM)
list(APPEND PELLORA_DATA_FILES ${PELLORA_DESKTOP} ${PELLORA_METAINFO})
add_custom_target(pellora_data ALL DEPENDS ${PELLORA_DATA_FILES})
# The tests read the desktop entry and the metainfo as built.
if(TARGET pellora_tests)
  target_compile_definitions(pellora_tests PRIVATE PELLORA_DESKTOP_DATA="${PELLORA_DATA_OUT}")
  add_dependencies(pellora_tests pellora_data)
endif()
# Everything installed beside the program, so that building pellora and pellora_data is enough
# to install or package.
add_dependencies(pellora_data pellora_catalogs)

install(FILES ${PELLORA_DESKTOP} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
  PERMISSIONS ${PELLORA_FILE_PERMISSIONS})
install(FILES ${PELLORA_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo PERMISSIONS ${PELLORA_FILE_PERMISSIONS})
install(FILES ${PELLORA_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  PERMISSIONS ${PELLORA_FILE_PERMISSIONS})
install(FILES ${PELLORA_DATA_OUT}/pellora.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 PERMISSIONS ${PELLORA_FILE_PERMISSIONS})
install(FILES ${PELLORA_DATA_OUT}/changelog.gz data/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR}
  PERMISSIONS ${PELLORA_FILE_PERMISSIONS})
