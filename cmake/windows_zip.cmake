# SPDX-License-Identifier: MIT
# `cmake --build build-windows --target windows_zip` (make windows-zip): the three programs with
# the Windows quick start, the Windows guide and LICENSE (with Windows line ends, so Notepad
# shows them) in build-windows/vorlisk-VERSION-windows-x64.zip, under one folder, stripped of
# their debugging symbols. The Linux README is not packed: it speaks of make and apt-get.
set(VORLISK_ZIP_NAME vorlisk-${PROJECT_VERSION}-windows-x64)
set(VORLISK_ZIP_STAGE ${CMAKE_BINARY_DIR}/zip-stage)
set(VORLISK_ZIP_FOLDER ${VORLISK_ZIP_STAGE}/${VORLISK_ZIP_NAME})
set(VORLISK_ZIP_PROGRAMS vorlisk vorlisk-cli vorlisk-devsim)
set(stripped)
foreach(program IN LISTS VORLISK_ZIP_PROGRAMS)
  list(APPEND stripped ${VORLISK_ZIP_FOLDER}/${program}.exe)
endforeach()
add_custom_target(windows_zip
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${VORLISK_ZIP_STAGE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VORLISK_ZIP_FOLDER}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:vorlisk> $<TARGET_FILE:vorlisk-cli>
          $<TARGET_FILE:vorlisk-devsim> ${VORLISK_ZIP_FOLDER}
  COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_SOURCE_DIR}/packaging/windows/QUICKSTART.txt
          -DOUT=${VORLISK_ZIP_FOLDER}/QUICKSTART.txt -P ${CMAKE_SOURCE_DIR}/cmake/crlf_copy.cmake
  COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_SOURCE_DIR}/LICENSE
          -DOUT=${VORLISK_ZIP_FOLDER}/LICENSE.txt -P ${CMAKE_SOURCE_DIR}/cmake/crlf_copy.cmake
  COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_SOURCE_DIR}/docs/windows-guide.txt
          -DOUT=${VORLISK_ZIP_FOLDER}/GUIDE.txt -P ${CMAKE_SOURCE_DIR}/cmake/crlf_copy.cmake
  COMMAND ${CMAKE_STRIP} ${stripped}
  COMMAND ${CMAKE_COMMAND} -E chdir ${VORLISK_ZIP_STAGE}
          ${CMAKE_COMMAND} -E tar cf ${CMAKE_BINARY_DIR}/${VORLISK_ZIP_NAME}.zip --format=zip
          ${VORLISK_ZIP_NAME}
  DEPENDS ${VORLISK_ZIP_PROGRAMS}
  COMMENT "Packing ${VORLISK_ZIP_NAME}.zip"
  VERBATIM)
