# SPDX-License-Identifier: MIT
# The release's date, from the sign-off of the newest entry of packaging/changelog.in:
# VORLISK_RELEASE_DATE (2026-12-22) for the AppStream release, VORLISK_RELEASE_EPOCH (seconds)
# for the manual pages, so that a rebuild renders the same pages.
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/changelog.in signoff REGEX "^ -- " LIMIT_COUNT 1)
string(REGEX REPLACE "^ -- [^>]*>  " "" stamp "${signoff}")
foreach(format_and_variable "%F;VORLISK_RELEASE_DATE" "%s;VORLISK_RELEASE_EPOCH")
  list(GET format_and_variable 0 format)
  list(GET format_and_variable 1 variable)
  execute_process(COMMAND date -u -d "${stamp}" +${format} OUTPUT_VARIABLE ${variable}
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endforeach()
