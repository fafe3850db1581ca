# SPDX-License-Identifier: MIT
# The Windows programs' resources: the application icon rendered from the project's one SVG
# (rsvg-convert, then ico-pack built with the host's compiler), the manifest (common controls 6,
# per-monitor DPI awareness) and a version resource.
enable_language(RC)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(VORLISK_HOST_CXX NAMES c++ g++ clang++ REQUIRED NO_CMAKE_FIND_ROOT_PATH)

set(VORLISK_ICO_PACK ${CMAKE_BINARY_DIR}/host/ico-pack)
add_custom_command(OUTPUT ${VORLISK_ICO_PACK}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/host
  COMMAND ${VORLISK_HOST_CXX} -std=c++17 -O1 -o ${VORLISK_ICO_PACK}
          ${CMAKE_SOURCE_DIR}/tools/ico_pack/ico_pack.cpp
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/ico_pack/ico_pack.cpp
  COMMENT "Building the host tool ico-pack")

set(VORLISK_ICON_SVG ${CMAKE_SOURCE_DIR}/data/icons/net.vorlisk.Vorlisk.svg)
set(VORLISK_ICO ${CMAKE_BINARY_DIR}/resources/vorlisk.ico)
set(icon_pngs)
foreach(size 16 24 32 48 64 256)
  set(png ${CMAKE_BINARY_DIR}/resources/icon-${size}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/resources
    COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${VORLISK_ICON_SVG}
    DEPENDS ${VORLISK_ICON_SVG}
    COMMENT "Rendering the ${size} px Windows icon")
  list(APPEND icon_pngs ${png})
endforeach()
add_custom_command(OUTPUT ${VORLISK_ICO}
  COMMAND ${VORLISK_ICO_PACK} ${VORLISK_ICO} ${icon_pngs}
  DEPENDS ${VORLISK_ICO_PACK} ${icon_pngs}
  COMMENT "Packing vorlisk.ico")
add_custom_target(vorlisk_icon DEPENDS ${VORLISK_ICO})

# vorlisk_add_windows_resources(target "description"): icon 128, manifest and version.
function(vorlisk_add_windows_resources target description)
  set(VORLISK_RC_PROGRAM ${target})
  set(VORLISK_RC_DESCRIPTION ${description})
  set(VORLISK_RC_ICON ${VORLISK_ICO})
  set(VORLISK_RC_MANIFEST ${CMAKE_SOURCE_DIR}/winapp/resources/vorlisk.manifest)
  set(rc ${CMAKE_BINARY_DIR}/resources/${target}.rc)
  configure_file(${CMAKE_SOURCE_DIR}/winapp/resources/program.rc.in ${rc} @ONLY)
  set_source_files_properties(${rc} TARGET_DIRECTORY ${target} PROPERTIES
    OBJECT_DEPENDS "${VORLISK_ICO};${VORLISK_RC_MANIFEST}")
  target_sources(${target} PRIVATE ${rc})
  add_dependencies(${target} vorlisk_icon)
endfunction()
