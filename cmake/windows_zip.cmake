# SPDX-License-Identifier: MIT
# `cmake --build build-windows --target windows_zip` (make windows-zip): the two programs with
# README and LICENSE in build-windows/vorlisk-VERSION-windows-x64.zip, under one folder, stripped
# of their debugging symbols.
set(VORLISK_ZIP_NAME vorlisk-${PROJECT_VERSION}-windows-x64)
set(VORLISK_ZIP_STAGE ${CMAKE_BINARY_DIR}/zip-stage)
add_custom_target(windows_zip
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${VORLISK_ZIP_STAGE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VORLISK_ZIP_STAGE}/${VORLISK_ZIP_NAME}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:vorlisk-cli> $<TARGET_FILE:vorlisk-devsim>
          ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE
          ${VORLISK_ZIP_STAGE}/${VORLISK_ZIP_NAME}
  COMMAND ${CMAKE_STRIP} ${VORLISK_ZIP_STAGE}/${VORLISK_ZIP_NAME}/vorlisk-cli.exe
          ${VORLISK_ZIP_STAGE}/${VORLISK_ZIP_NAME}/vorlisk-devsim.exe
  COMMAND ${CMAKE_COMMAND} -E chdir ${VORLISK_ZIP_STAGE}
          ${CMAKE_COMMAND} -E tar cf ${CMAKE_BINARY_DIR}/${VORLISK_ZIP_NAME}.zip --format=zip
          ${VORLISK_ZIP_NAME}
  DEPENDS vorlisk-cli vorlisk-devsim
  COMMENT "Packing ${VORLISK_ZIP_NAME}.zip"
  VERBATIM)
